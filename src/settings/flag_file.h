#pragma once

#include "settings/flag_item.h"
#include "settings/flag_list.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zelvio::settings {

// "Parametreler.dat": one Windows-1254 line per flag-list item, CR LF after each, in the check list's
// own layout: "@", enabled digit, blank, tick digit, blank, image index (3 digits or "---"), blank,
// disabled-image index, blank, caption. The older "&" layout (enabled digit, blank, tick digit,
// blank, caption) is still read; any other line is a plain enabled, unticked item.
QList<FlagItem> parseFlagFile(const QByteArray &bytes);
QByteArray formatFlagFile(const QList<FlagItem> &items);

enum class FlagFileOutcome {
    Missing,   // no file: the list keeps what it has
    Loaded,    // the file's states are in the list
    Discarded, // written for other captions: deleted, the list keeps what it has
};

// Reads the flag file into `flags` when it belongs to this program's captions. A file written by a
// build with other captions is deleted rather than misread; the defaults then stand until the next
// save.
FlagFileOutcome loadFlagFile(const QString &path, FlagList &flags);

// Overwrites the file with the list. Throws util::FileError when it cannot be written.
void saveFlagFile(const QString &path, const FlagList &flags);

} // namespace zelvio::settings
