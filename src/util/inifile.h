#pragma once

#include <QString>

namespace zelvio::util {

// Small Windows-style ini files beside the executable ("Parametreler.ini", "split.ini", layouts …).
// `file` is the full path of the file. The text is Windows-1254 with CR LF line ends, as the files
// have always been; a file that a text editor saved as UTF-8 or UTF-16 with a byte-order mark is read
// as such and stays so when a value is written. Section and key names match case-insensitively.

// The value of `key` in `section`, or "-1" when the file, the section or the key is missing or the
// value is empty: every caller treats "-1" as "not set".
QString load_inifile(const QString &file, const QString &section, const QString &key);

// As above, but a missing file, section or key gives `defaultValue`; an empty result is still "-1".
QString load_inifile(const QString &file, const QString &section, const QString &key,
                     const QString &defaultValue);

// Writes `key`=`value` into `section`, creating the file and the section when missing. Other
// sections, keys, comments and their order are kept. Line breaks inside `value` are written as
// spaces so that a value can never add keys or sections of its own. Throws FileError when the file
// cannot be written.
void save_inifile(const QString &file, const QString &section, const QString &key, const QString &value);

} // namespace zelvio::util
