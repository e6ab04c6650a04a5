/*
 * Formats amounts for display and computes price times quantity.
 */
#include "counter/counter_numbers.h"

#include "util/number_text.h"

namespace zelvio::counter {

QString formatNumber(util::Money value, int minDecimals, int maxDecimals)
{
    return util::trimDecimalZeros(value.toDisplay(maxDecimals), minDecimals);
}

util::Money amountCutToKurus(util::Money price, util::Quantity quantity)
{
    using Exact = util::Fixed<util::Money::decimals + util::Quantity::decimals>;
    // For example, 1.9999 × 0.333 is exactly 0.6659667 and becomes 0.66, where rounding would give
    // 0.67.
    return util::Money::from(Exact::from(price).times(quantity).truncated(2));
}

} // namespace zelvio::counter
