/*
 * Holds a decimal number as a sign, a digit string and a point position, and cuts, rounds and
 * prints it on those digits. The value is 0.DIGITS times ten to the point position, so 1234.5 is
 * "12345" with position 4. Construction normalises, so the other methods can rely on digits
 * without outer zeros and on zero being an empty string.
 */
#include "util/decimal_digits.h"

#include "util/errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace zelvio::util {

namespace {
constexpr int significantDigits = 15;
}

DecimalDigits::DecimalDigits(bool negative, std::string digits, int pointPosition)
    : m_negative(negative), m_digits(std::move(digits)), m_pointPosition(pointPosition)
{
    normalize();
}

void DecimalDigits::normalize()
{
    while (!m_digits.empty() && m_digits.back() == '0')
        m_digits.pop_back();
    std::size_t leading = 0;
    while (leading < m_digits.size() && m_digits[leading] == '0')
        ++leading;
    m_digits.erase(0, leading);
    // Each leading zero removed moves the point one place left: "0012" at position 3 becomes "12"
    // at position 1, still 1.2.
    m_pointPosition -= static_cast<int>(leading);
    if (m_digits.empty()) {
        m_negative = false; // no "-0" anywhere
        m_pointPosition = 0;
    }
}

DecimalDigits DecimalDigits::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw ConversionError(QStringLiteral("Sonsuz ya da tanımsız değer sayı metnine çevrilemez."));
    if (value == 0.0)
        return DecimalDigits(false, {}, 0);

    // "d.dddddddddddddde±x": the value already rounded to 15 significant digits.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                         std::chars_format::scientific, significantDigits - 1);
    if (ec != std::errc())
        throw ConversionError(QStringLiteral("Sayı metne çevrilemedi."));
    const std::string text(buffer, end);
    const std::size_t e = text.find('e');
    // Skips the point at index 1: "1.23450000000000e+03" gives the digits 123450000000000 and
    // exponent 3, hence position 4.
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    const int exponent = std::atoi(text.c_str() + e + 1);
    return DecimalDigits(value < 0, std::move(digits), exponent + 1);
}

// Any place outside the stored digits reads as zero, which lets fixedForm pad on both sides.
char DecimalDigits::digitAt(int index) const
{
    return index >= 0 && index < static_cast<int>(m_digits.size()) ? m_digits[static_cast<std::size_t>(index)] : '0';
}

DecimalDigits DecimalDigits::truncated(int decimals) const
{
    // Number of leading digits that survive: 12.345 has position 2, so two decimals keep 4 digits,
    // "1234". A negative count of decimals is treated as 0.
    const int keep = m_pointPosition + std::max(decimals, 0);
    if (keep >= static_cast<int>(m_digits.size()))
        return *this;
    if (keep <= 0)
        return DecimalDigits(false, {}, 0);
    return DecimalDigits(m_negative, m_digits.substr(0, static_cast<std::size_t>(keep)), m_pointPosition);
}

DecimalDigits DecimalDigits::rounded(int decimals) const
{
    const int keep = m_pointPosition + std::max(decimals, 0);
    if (keep >= static_cast<int>(m_digits.size()))
        return *this;
    // Unlike in truncated, keep == 0 goes on, because the first digit can still round up: 0.006 to
    // two decimals becomes 0.01. Below 0 the value is less than a tenth of the last place kept.
    if (keep < 0)
        return DecimalDigits(false, {}, 0);

    std::string kept = m_digits.substr(0, static_cast<std::size_t>(keep));
    int point = m_pointPosition;
    if (m_digits[static_cast<std::size_t>(keep)] >= '5') {
        // Magnitude goes up: halves away from zero for both signs.
        int i = keep - 1;
        // The carry runs left through the nines: 9.995 to two decimals keeps "999", turns it into
        // "000", then gets a leading 1 and a point one place further right, giving 10.
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
            kept[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++kept[static_cast<std::size_t>(i)];
        } else {
            kept.insert(kept.begin(), '1');
            ++point;
        }
    }
    return DecimalDigits(m_negative, std::move(kept), point);
}

bool DecimalDigits::needsExponentForm() const
{
    const int exponent = m_pointPosition - 1;
    // 0.0001 has exponent -4 and is still written out; 0.00001 becomes "1E-5".
    return !isZero() && (exponent >= significantDigits || exponent < -4);
}

QString DecimalDigits::generalForm() const
{
    if (isZero())
        return QStringLiteral("0");
    QString text = m_negative ? QStringLiteral("-") : QString();
    const QString digits = QString::fromLatin1(m_digits.data(), static_cast<qsizetype>(m_digits.size()));
    if (needsExponentForm()) {
        text += digits.left(1);
        if (digits.size() > 1)
            text += QLatin1Char(',') + digits.mid(1);
        text += QLatin1Char('E') + QString::number(m_pointPosition - 1);
    } else if (m_pointPosition <= 0) {
        // 0.05 is "5" at position -1, so one zero goes between the comma and the digits.
        text += QLatin1String("0,") + QString(-m_pointPosition, QLatin1Char('0')) + digits;
    } else if (m_pointPosition >= digits.size()) {
        text += digits + QString(m_pointPosition - digits.size(), QLatin1Char('0'));
    } else {
        text += digits.left(m_pointPosition) + QLatin1Char(',') + digits.mid(m_pointPosition);
    }
    return text;
}

// Digits beyond `decimals` are cut, not rounded; a caller that wants rounding calls rounded first.
QString DecimalDigits::fixedForm(int decimals) const
{
    QString integer = m_pointPosition <= 0 ? QStringLiteral("0") : QString();
    for (int i = 0; i < m_pointPosition; ++i)
        integer += QLatin1Char(digitAt(i));

    QString grouped;
    for (qsizetype i = 0; i < integer.size(); ++i) {
        // A dot goes in wherever a multiple of three digits remains: 1234567 gives "1.234.567".
        if (i > 0 && (integer.size() - i) % 3 == 0)
            grouped += QLatin1Char('.');
        grouped += integer[i];
    }

    QString text = m_negative ? QStringLiteral("-") : QString();
    text += grouped;
    if (decimals > 0) {
        text += QLatin1Char(',');
        for (int i = 0; i < decimals; ++i)
            text += QLatin1Char(digitAt(m_pointPosition + i));
    }
    return text;
}

double DecimalDigits::toDouble() const
{
    if (isZero())
        return 0.0;
    // Spells the stored form directly, for example "0.12345e4"; from_chars reads it regardless of
    // locale.
    const std::string text = (m_negative ? "-0." : "0.") + m_digits + 'e' + std::to_string(m_pointPosition);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace zelvio::util
