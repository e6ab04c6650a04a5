#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

namespace zelvio::util {

namespace fixed_detail {

// 128-bit intermediates keep a product of two amounts exact before its one rounding.
__extension__ typedef __int128 Wide;

constexpr std::int64_t pow10(int n)
{
    std::int64_t r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// The one rounding rule of the program's amounts: to the nearest, halves away from zero (as a person
// rounds on paper and as the database's ROUND does for DECIMAL values).
Wide divideRounded(Wide numerator, Wide denominator);
std::int64_t checkedUnits(Wide value); // throws std::overflow_error beyond 64 bits

// Texts of `units` at `decimals` places: database form ("-1234.5", no grouping, trailing zeros
// dropped) and display form ("-1.234,50", grouped, exactly `shown` decimals).
QString dbText(std::int64_t units, int decimals);
QString displayText(std::int64_t units, int decimals, int shown);
// Reads a database number text or a display text into units of `decimals` places (extra decimals
// rounded by the rule). Empty optional when the text is not a number of that form.
std::optional<std::int64_t> parseDb(QStringView text, int decimals);
std::optional<std::int64_t> parseDisplay(QStringView text, int decimals);
std::optional<std::int64_t> fromDouble(double value, int decimals);
[[noreturn]] void notANumber(QStringView text);

} // namespace fixed_detail

// An exact decimal number with `Decimals` places, held as a whole count of its smallest unit. Sums
// are exact; products and quotients round once, to this type's places, halves away from zero.
//
// Money (4 places, as the DECIMAL(18,4) columns), Quantity (3 places, as the stock and movement
// quantities) and Rate (5 places, as the currency rates) are its instances. Nothing here rounds to
// the two places shown on screen: that happens only where a rule says so (display texts, the
// spread discount).
template <int Decimals>
class Fixed {
    static_assert(Decimals >= 0 && Decimals <= 8);

public:
    static constexpr int decimals = Decimals;
    static constexpr std::int64_t scale = fixed_detail::pow10(Decimals);

    constexpr Fixed() = default;

    static constexpr Fixed fromUnits(std::int64_t units)
    {
        Fixed f;
        f.m_units = units;
        return f;
    }
    static Fixed fromInt(std::int64_t whole) { return fromUnits(fixed_detail::checkedUnits(fixed_detail::Wide(whole) * scale)); }
    // A double from older code or a widget: read through its 15 significant digits, so 0.1 is 0,1
    // and not 0,1000000000000000055…; then rounded to this type's places. NaN, infinity and values
    // beyond the range throw ConversionError.
    static Fixed fromDouble(double value)
    {
        const auto u = fixed_detail::fromDouble(value, Decimals);
        if (!u)
            fixed_detail::notANumber(QString::number(value));
        return fromUnits(*u);
    }
    // "1234.5", "-0.0001", "12" (the database's and other systems' form). Throws ConversionError.
    static Fixed parseDb(QStringView text)
    {
        const auto u = fixed_detail::parseDb(text, Decimals);
        if (!u)
            fixed_detail::notANumber(text);
        return fromUnits(*u);
    }
    static std::optional<Fixed> tryParseDb(QStringView text)
    {
        const auto u = fixed_detail::parseDb(text, Decimals);
        return u ? std::optional<Fixed>(fromUnits(*u)) : std::nullopt;
    }
    // "1.234,50", "-3", "0,5", "" (= 0): what the cashier types. Every "." is a thousands separator,
    // "," the decimal mark. Throws ConversionError with the Turkish message for anything else.
    static Fixed parseDisplay(QStringView text)
    {
        const auto u = fixed_detail::parseDisplay(text, Decimals);
        if (!u)
            fixed_detail::notANumber(text);
        return fromUnits(*u);
    }
    // The same value at another number of places (rounded by the rule when it has fewer).
    template <int Other>
    static Fixed from(Fixed<Other> other)
    {
        if constexpr (Other <= Decimals)
            return fromUnits(fixed_detail::checkedUnits(fixed_detail::Wide(other.units()) * fixed_detail::pow10(Decimals - Other)));
        else
            return fromUnits(std::int64_t(fixed_detail::divideRounded(other.units(), fixed_detail::pow10(Other - Decimals))));
    }

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const { return double(m_units) / double(scale); }
    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool isNegative() const { return m_units < 0; }
    Fixed abs() const { return m_units < 0 ? -*this : *this; }

    // Rounded (halves away from zero) or cut toward zero to `places` decimals (0 … Decimals).
    Fixed rounded(int places) const
    {
        const std::int64_t step = fixed_detail::pow10(Decimals - clampPlaces(places));
        return fromUnits(std::int64_t(fixed_detail::divideRounded(m_units, step) * step));
    }
    Fixed truncated(int places) const
    {
        const std::int64_t step = fixed_detail::pow10(Decimals - clampPlaces(places));
        return fromUnits(m_units / step * step);
    }

    QString toDbText() const { return fixed_detail::dbText(m_units, Decimals); }
    // Grouped display text rounded to `shown` decimals: 1234.5 with 2 gives "1.234,50".
    QString toDisplay(int shown = 2) const { return fixed_detail::displayText(m_units, Decimals, shown); }

    Fixed operator-() const { return fromUnits(fixed_detail::checkedUnits(-fixed_detail::Wide(m_units))); }
    Fixed operator+(Fixed o) const { return fromUnits(fixed_detail::checkedUnits(fixed_detail::Wide(m_units) + o.m_units)); }
    Fixed operator-(Fixed o) const { return fromUnits(fixed_detail::checkedUnits(fixed_detail::Wide(m_units) - o.m_units)); }
    Fixed &operator+=(Fixed o) { return *this = *this + o; }
    Fixed &operator-=(Fixed o) { return *this = *this - o; }
    Fixed operator*(std::int64_t n) const { return fromUnits(fixed_detail::checkedUnits(fixed_detail::Wide(m_units) * n)); }

    // The products and quotients below are rounded once, to `places` decimals (0 … this type's
    // places; by default all of them). A rule that shows two decimals asks for 2 here instead of
    // rounding the four-place result again: 0,004950 is 0,00, while 0,0050 would become 0,01.

    // This value times another fixed value.
    template <int Other>
    Fixed times(Fixed<Other> factor, int places = Decimals) const
    {
        return roundedQuotient(fixed_detail::Wide(m_units) * factor.units(), fixed_detail::pow10(Other), places);
    }
    // This value divided by another. Dividing by zero throws std::domain_error: callers refuse a
    // zero rate or count before they get here.
    template <int Other>
    Fixed dividedBy(Fixed<Other> divisor, int places = Decimals) const
    {
        return roundedQuotient(fixed_detail::Wide(m_units) * fixed_detail::pow10(Other), checkDivisor(divisor.units()), places);
    }
    Fixed dividedBy(std::int64_t n, int places = Decimals) const
    {
        return roundedQuotient(m_units, checkDivisor(n), places);
    }
    // `percent` per cent of this value: 200 and 18 give 36.
    template <int Other>
    Fixed percent(Fixed<Other> rate, int places = Decimals) const
    {
        return roundedQuotient(fixed_detail::Wide(m_units) * rate.units(), fixed_detail::Wide(fixed_detail::pow10(Other)) * 100, places);
    }

    friend constexpr bool operator==(Fixed a, Fixed b) { return a.m_units == b.m_units; }
    friend constexpr std::strong_ordering operator<=>(Fixed a, Fixed b) { return a.m_units <=> b.m_units; }

    // The value a variant holds when it holds one of the program's number kinds (this type, another
    // Fixed, an integer, a double through its 15 digits, or a display text); null is 0.
    static Fixed fromVariant(const QVariant &v);

private:
    static int clampPlaces(int places) { return places < 0 ? 0 : (places > Decimals ? Decimals : places); }
    static std::int64_t checkDivisor(std::int64_t d);
    // numerator / denominator in units of this type, rounded once to `places` decimals.
    static Fixed roundedQuotient(fixed_detail::Wide numerator, fixed_detail::Wide denominator, int places)
    {
        const std::int64_t step = fixed_detail::pow10(Decimals - clampPlaces(places));
        return fromUnits(fixed_detail::checkedUnits(fixed_detail::divideRounded(numerator, denominator * step) * step));
    }

    std::int64_t m_units = 0;
};

using Money = Fixed<4>;
using Quantity = Fixed<3>;
using Rate = Fixed<5>;

// Money times a quantity (a line amount), rounded once to Money's places.
inline Money operator*(Money price, Quantity quantity) { return price.times(quantity); }
inline Money operator*(Quantity quantity, Money price) { return price.times(quantity); }

// `total` in `parts` equal shares of whole steps of 10^-`places` (kuruş for 2); the steps left over
// go one each to the first shares, and what is below one step to the first share, so the shares add
// up to `total` exactly. `parts` < 1 gives no shares.
std::vector<Money> spreadEvenly(Money total, int parts, int places = 2);

// Makes Money, Quantity and Rate usable in variants: conversion to double and to text (the database
// form), comparison. Safe to call more than once; the data layer and the program call it at start.
void registerFixedPointTypes();

extern template class Fixed<3>;
extern template class Fixed<4>;
extern template class Fixed<5>;

} // namespace zelvio::util

Q_DECLARE_METATYPE(zelvio::util::Money)
Q_DECLARE_METATYPE(zelvio::util::Quantity)
Q_DECLARE_METATYPE(zelvio::util::Rate)
