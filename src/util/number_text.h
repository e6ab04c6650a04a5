#pragma once

#include "util/fixed_point.h"

#include <QString>

namespace zelvio::util {

// Number texts in three forms: display texts typed and read by the user ("1.234,5"), database number
// texts for SQL and files of other systems ("1234.5"), and the general form in between ("1234,5").
// Every reading throws ConversionError for a text that is not a number.

// The value in general form: up to 15 significant digits, "," as decimal mark, no grouping.
QString generalForm(double value);

// Reads a display text: every "." is a thousands separator and is dropped, "," is the decimal mark.
// An empty text is 0. A point typed as decimal mark is therefore lost ("12.5" reads as 125).
double StripThousandSep(const QString &text);

// Display text to database number text: "1.234,50" gives "1234.5".
QString FormatFloat(const QString &value);
// Amount to database number text: 12.5 gives "12.5", 3 gives "3".
QString FormatFloatE(double value);

// `AValue` cut (not rounded) to `aDigit` decimals: 2,999 gives 2,99 and -1,239 gives -1,23.
double NumToNum(double AValue, int aDigit);
// Display text of `AValue` cut to `aDigit` decimals, grouped, with exactly `aDigit` decimals.
QString NumToStr(double AValue, int aDigit);
// Display text rounded to `ADigit` decimals (halves away from zero), grouped.
QString RoundToNearestStr(double aValue, int ADigit);

// Display text rounded to at most `maxDigits` decimals, with thousands separators and without
// trailing zeros (",0.###" style: 1.234,5 and 12, not 1.234,500 and 12,000).
QString RoundToNearestStrTrimmed(double aValue, int maxDigits);

// `text` (a display text) without the trailing zeros of its decimals, keeping at least
// `minDecimals` of them; the comma goes too when none are left.
QString trimDecimalZeros(QString text, int minDecimals = 0);

// The same texts of an exact Money, Quantity or Rate, with every place it holds and nothing more.
template <int Decimals>
QString generalForm(Fixed<Decimals> value)
{
    QString text = value.toDbText();
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}
template <int Decimals>
QString RoundToNearestStrTrimmed(Fixed<Decimals> value, int maxDigits)
{
    return trimDecimalZeros(value.toDisplay(maxDigits));
}

} // namespace zelvio::util
