#pragma once

#include <QString>

namespace zelvio::settings {

// Tick state of a flag-list item; the numbers are those written into "Parametreler.dat".
enum class CheckState : int { Unchecked = 0, Checked = 1, Grayed = 2 };

// One item of the settings flag list as the check list holds it.
struct FlagItem {
    QString caption;
    bool enabled = true;
    CheckState state = CheckState::Unchecked;
    int imageIndex = -1;         // -1: none ("---" in the file); the program's items never have one
    int disabledImageIndex = -1;

    // The check list draws items whose caption starts with "//" as group headers; they are never
    // read as flags.
    bool isHeader() const { return caption.startsWith(QLatin1String("//")); }

    bool operator==(const FlagItem &) const = default;
};

} // namespace zelvio::settings
