#pragma once

#include "util/fixed_point.h"

#include <QString>

namespace zelvio::counter {

// Display text with thousands separators and between `minDecimals` and `maxDecimals` decimals
// (rounded to `maxDecimals`, trailing zeros dropped down to `minDecimals`): the list formats
// ",0.###" (0, 3), ",0.00###" (2, 5), ",0" (0, 0) and ",0.00" (2, 2). Quantities pass through Money
// unchanged (three places fit in four).
QString formatNumber(util::Money value, int minDecimals, int maxDecimals);

// Price × quantity exactly, then cut (not rounded) to whole kuruş: the amount of one addition as its
// label shows it. Seven places hold every product of a four-place price and a three-place quantity.
util::Money amountCutToKurus(util::Money price, util::Quantity quantity);

} // namespace zelvio::counter
