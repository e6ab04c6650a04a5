/*
 * Converts between doubles and the program's number texts. Reading drops the points, then a scan
 * by hand rebuilds the text in plain ASCII for std::from_chars, so no locale takes part. Writing
 * goes through DecimalDigits, where cutting and rounding work on decimal digits. Database texts
 * are the general form with its comma turned into a point. A text that is not read to its end
 * throws ConversionError.
 */
#include "util/number_text.h"

#include "util/decimal_digits.h"
#include "util/errors.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

namespace zelvio::util {

namespace {

[[noreturn]] void notANumber(const QString &text)
{
    throw ConversionError(QStringLiteral("'%1' geçerli bir sayı değil.").arg(text));
}

// Accepts what a cashier or an older file may hold: spaces around, a sign, digits with an optional
// "," fraction and an optional exponent. Anything else is refused rather than read half-way.
double readGeneralForm(const QString &original, const QString &stripped)
{
    const QString text = stripped.trimmed();
    std::string ascii;
    qsizetype i = 0;
    // Past the end this gives a null QChar, which is no digit, sign or comma, so the scan below
    // needs no bounds checks.
    const auto at = [&](qsizetype k) { return k < text.size() ? text[k] : QChar(); };

    if (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-')) {
        // std::from_chars accepts a leading "-" but no "+", so a plus is skipped without being
        // copied.
        if (at(i) == QLatin1Char('-'))
            ascii += '-';
        ++i;
    }
    int mantissaDigits = 0;
    // isDigit() is true for the digits of other scripts too; the limit of 128 leaves 0 to 9, which
    // fit in a char.
    while (at(i).isDigit() && at(i).unicode() < 128) {
        ascii += static_cast<char>(at(i++).unicode());
        ++mantissaDigits;
    }
    if (at(i) == QLatin1Char(',')) {
        ascii += '.';
        ++i;
        while (at(i).isDigit() && at(i).unicode() < 128) {
            ascii += static_cast<char>(at(i++).unicode());
            ++mantissaDigits;
        }
    }
    // One digit on either side of the comma is enough: ",5" and "5," pass, "," and "-" do not.
    if (mantissaDigits == 0)
        notANumber(original);
    if (at(i) == QLatin1Char('e') || at(i) == QLatin1Char('E')) {
        ascii += 'e';
        ++i;
        if (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-'))
            ascii += static_cast<char>(at(i++).unicode());
        int exponentDigits = 0;
        while (at(i).isDigit() && at(i).unicode() < 128) {
            ascii += static_cast<char>(at(i++).unicode());
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            notANumber(original);
    }
    // Whatever stopped the scan is still there: "12a" ends at the "a", "1,2,3" at its second
    // comma.
    if (i != text.size())
        notANumber(original);

    double value = 0.0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (ec != std::errc() || end != ascii.data() + ascii.size())
        notANumber(original); // out of range of a double, too
    return value + 0.0; // "-0" reads as 0
}

QString toDatabaseText(QString general)
{
    return general.replace(QLatin1Char(','), QLatin1Char('.'));
}

} // namespace

QString generalForm(double value)
{
    return DecimalDigits::fromDouble(value).generalForm();
}

double StripThousandSep(const QString &text)
{
    QString stripped = text;
    stripped.remove(QLatin1Char('.'));
    // Tested after the points are gone, so "." is 0 as well. A text of spaces is not empty here
    // and is refused as having no digits.
    if (stripped.isEmpty())
        return 0.0;
    return readGeneralForm(text, stripped);
}

QString FormatFloat(const QString &value)
{
    return toDatabaseText(generalForm(StripThousandSep(value)));
}

QString FormatFloatE(double value)
{
    return toDatabaseText(generalForm(StripThousandSep(generalForm(value))));
}

double NumToNum(double AValue, int aDigit)
{
    return DecimalDigits::fromDouble(AValue).truncated(aDigit).toDouble();
}

QString NumToStr(double AValue, int aDigit)
{
    // A negative count means no decimals. NumToNum hands its count on unchanged.
    const int decimals = std::max(aDigit, 0);
    return DecimalDigits::fromDouble(AValue).truncated(decimals).fixedForm(decimals);
}

QString RoundToNearestStr(double aValue, int ADigit)
{
    const int decimals = std::max(ADigit, 0);
    return DecimalDigits::fromDouble(aValue).rounded(decimals).fixedForm(decimals);
}

QString RoundToNearestStrTrimmed(double aValue, int maxDigits)
{
    return trimDecimalZeros(RoundToNearestStr(aValue, maxDigits));
}

QString trimDecimalZeros(QString text, int minDecimals)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // Without a comma the zeros belong to the whole number: "1.200" must stay as it is.
    if (comma < 0)
        return text;
    qsizetype keep = text.size();
    // "1.234,500" has its comma at 5, so keep falls from 9 to 7 and leaves "1.234,5"; "12,000"
    // stops right behind the comma.
    while (keep > comma + 1 + minDecimals && text[keep - 1] == QLatin1Char('0'))
        --keep;
    if (keep == comma + 1)
        --keep; // no decimals left: the comma goes as well
    text.truncate(keep);
    return text;
}

} // namespace zelvio::util
