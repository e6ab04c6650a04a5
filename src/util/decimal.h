#pragma once

#include "util/fixed_point.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace zelvio::util {

// An exact number whose places are known only at run time: a database number, a literal in a report
// expression, a sum of amounts with different places. It is a Fixed whose places travel with it:
// the same units, the same texts and the same rounding rule (halves away from zero), so a report's
// sums, a receipt and an export round a value alike.
struct Decimal {
    static constexpr int kMaxDecimals = 8;
    std::int64_t units = 0;
    int decimals = 0;

    template <int D>
    static Decimal of(Fixed<D> value)
    {
        return Decimal{value.units(), D}.normalised();
    }
    // This value at the fixed type's places, rounded by the rule when it has more. Throws
    // std::overflow_error when it does not fit.
    template <int D>
    Fixed<D> to() const
    {
        if (decimals <= D)
            return Fixed<D>::fromUnits(fixed_detail::checkedUnits(fixed_detail::Wide(units) * fixed_detail::pow10(D - decimals)));
        return Fixed<D>::fromUnits(std::int64_t(fixed_detail::divideRounded(units, fixed_detail::pow10(decimals - D))));
    }

    // Through the value's 15 significant digits (as Fixed::fromDouble reads a double), at the most
    // places that fit; nullopt for NaN, infinity and values beyond the range.
    static std::optional<Decimal> fromDouble(double v);
    // The database's form: "1234.5", "-0.0001" (places beyond the eighth rounded by the rule).
    static std::optional<Decimal> parseDb(QStringView text);
    // "1234.5", "-0,25" (either mark), or a display text "1.234,50": the Turkish number forms. A lone
    // point before three digits ("1.234") groups thousands, as a cashier writes them.
    static std::optional<Decimal> parse(const QString &text);

    double toDouble() const;
    Decimal normalised() const; // trailing zeros dropped
    // To `places` decimals (0 … kMaxDecimals), halves away from zero, as Fixed::rounded.
    Decimal rounded(int places) const;

    friend bool operator==(const Decimal &a, const Decimal &b)
    {
        const Decimal x = a.normalised(), y = b.normalised();
        return x.units == y.units && x.decimals == y.decimals;
    }
};

} // namespace zelvio::util
