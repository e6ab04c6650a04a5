#pragma once

#include <QString>

#include <string>

namespace zelvio::util {

// A finite double as at most 15 significant decimal digits: the precision the program's number texts
// have always used. Cutting and rounding work on these digits, not on the binary value, so 1,005
// rounds to 1,01 and 2,999 cuts to 2,99 exactly as a person would do it on paper.
class DecimalDigits {
public:
    // Throws ConversionError for NaN and infinity, which have no number text.
    static DecimalDigits fromDouble(double value);

    bool isZero() const { return m_digits.empty(); }
    bool isNegative() const { return m_negative; }

    DecimalDigits truncated(int decimals) const; // toward zero
    DecimalDigits rounded(int decimals) const;   // halves away from zero

    // Shortest text with "," as decimal mark, no grouping; exponent form ("1E15", "1,5E-5") from 10^15
    // up and below 0,0001.
    QString generalForm() const;
    bool needsExponentForm() const;
    // Grouped with "." and exactly `decimals` decimals; the value must already have no more decimals.
    QString fixedForm(int decimals) const;

    double toDouble() const;

private:
    DecimalDigits(bool negative, std::string digits, int pointPosition);
    void normalize();
    char digitAt(int index) const;

    bool m_negative = false;
    std::string m_digits; // significant digits, no leading or trailing zeros; empty for zero
    int m_pointPosition = 0; // digits before the decimal point (may be <= 0 or beyond the digits)
};

} // namespace zelvio::util
