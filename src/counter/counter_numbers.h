#pragma once

#include <QString>

namespace zelvio::counter {

// Rounded on the value's decimal digits, halves away from zero, so that 3 × 1,236 = 3,708 becomes
// 3,71 the way a cashier would work it out, whatever the binary value underneath.
double roundedTo(double value, int decimals);

// The value as its general form reads back (15 significant digits): adding 0,1 and 0,2 kg must give
// a line of 0,3 kg, not 0,30000000000000004.
double generalValue(double value);

// Display text with thousands separators and between `minDecimals` and `maxDecimals` decimals
// (rounded to `maxDecimals`, trailing zeros dropped down to `minDecimals`): the list formats
// ",0.###" (0, 3), ",0.00###" (2, 5), ",0" (0, 0) and ",0.00" (2, 2).
QString formatNumber(double value, int minDecimals, int maxDecimals);

} // namespace zelvio::counter
