#pragma once

#include <QString>

namespace zelvio::util {

// A date text in the program's format ("07.05.2023", also "7.5.2023", optionally followed by a time)
// rewritten as year, month and day: "2023.05.07". Throws ConversionError for a text that is not a date.
QString TarihRotate(const QString &Value);

} // namespace zelvio::util
