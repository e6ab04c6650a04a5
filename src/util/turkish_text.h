#pragma once

#include <QByteArray>
#include <QString>

namespace zelvio::util {

// Turkish upper case: "i" becomes "İ" and "ı" becomes "I" ("istanbul ılık" gives "İSTANBUL ILIK").
// User names are stored and compared in this form.
QString UpperCaseEx(const QString &text);

// `Text` without its first "&", so a product name such as "Ekmek & Su" shows as a button caption
// without turning a letter into a hotkey.
QString StripHotkeyChange(const QString &Text);

// An 8-bit text in the Windows code page `codePage` (1254, 1252, 65001 for UTF-8, 0 for the program's
// own 1254 …) as Unicode with precomposed characters. An empty input gives an empty result; an unknown
// code page throws ConversionError.
QString StringToWideString(const QByteArray &text, int codePage);

} // namespace zelvio::util
