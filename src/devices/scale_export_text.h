#pragma once

#include "util/fixed_point.h"

#include <QByteArray>
#include <QString>

namespace zelvio::devices {

// Texts of the scale product files. The files are read by the scale makers' own tools, so their
// layout is a contract: fixed widths, fixed separators and the Turkish ANSI code page.

// `value` rounded to `digits` significant digits (halves away from zero): 12345,67 to six gives
// 12345,7. Values with fewer significant digits are returned unchanged.
util::Money roundToSignificantDigits(util::Money value, int digits);

// The price as the scale files write it: rounded to `digits` significant digits, then written as a
// display number with two decimals ("12.345,70").
QString scalePriceText(util::Money price, int digits);

// A text as stored, for a field of a scale file. A tab or a line break inside it would split a field
// or a record of the file, so control characters become blanks.
QString fieldText(const QString &text);

// A product text for a scale file: Turkish upper case, cut to `maxChars` characters, control
// characters as blanks.
QString scaleText(const QString &text, int maxChars);

// The file's text in the Turkish ANSI code page (Windows-1254); a character the code page lacks
// becomes "?". The text must hold no control characters other than tab, CR and LF.
QByteArray toAnsi(const QString &text);

} // namespace zelvio::devices
