/*
 * Converts doubles and texts into Decimal values and rounds them. The results are normalised, so a
 * value has one form: 2.50 is held as units 25 with 1 decimal. parse only rewrites the Turkish
 * forms and leaves the reading to parseDb.
 */
#include "util/decimal.h"

namespace zelvio::util {

namespace fd = fixed_detail;

std::optional<Decimal> Decimal::fromDouble(double v)
{
    // The most places first: a large value keeps its 15 digits with fewer places.
    for (int places = kMaxDecimals; places >= 0; --places) {
        if (const auto units = fd::fromDouble(v, places))
            return Decimal{*units, places}.normalised();
    }
    return std::nullopt;
}

std::optional<Decimal> Decimal::parseDb(QStringView text)
{
    const QStringView t = text.trimmed();
    const qsizetype point = t.indexOf(u'.');
    // "1234.5" has one character after the point, so it is read with 1 decimal as units 12345.
    const int decimals = point < 0 ? 0 : int(qMin<qsizetype>(t.size() - point - 1, kMaxDecimals));
    const auto units = fd::parseDb(t, decimals);
    if (!units)
        return std::nullopt;
    return Decimal{*units, decimals}.normalised();
}

std::optional<Decimal> Decimal::parse(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (t.contains(u',')) {
        // Display form: dots group thousands, the comma marks the decimals.
        t.remove(u'.');
        // "1.234,50" has become "1234.50" here, the form parseDb reads.
        t.replace(u',', u'.');
    } else if (t.count(u'.') > 1 || (t.count(u'.') == 1 && t.size() - t.indexOf(u'.') - 1 == 3)) {
        t.remove(u'.');
    }
    return parseDb(t);
}

double Decimal::toDouble() const { return double(units) / double(fd::pow10(decimals)); }

Decimal Decimal::normalised() const
{
    Decimal d = *this;
    // Zero loses all its decimals too, so 0.00 equals 0.
    while (d.decimals > 0 && d.units % 10 == 0) {
        d.units /= 10;
        --d.decimals;
    }
    return d;
}

Decimal Decimal::rounded(int places) const
{
    places = qBound(0, places, kMaxDecimals);
    if (decimals <= places)
        return *this;
    // 1.96 to one place is 196 / 10, rounded to 20 tenths, which normalises to 2.
    return Decimal{std::int64_t(fd::divideRounded(units, fd::pow10(decimals - places))), places}.normalised();
}

} // namespace zelvio::util
