#pragma once

#include <QVariant>

namespace zelvio::util {

// Field values to numbers. A null variant (an SQL NULL, an unset field) is 0. Numbers pass through,
// Money, Quantity and Rate values too (for code that still works in double); texts are read as
// display texts. Anything else throws ConversionError.
double VarToDouble(const QVariant &AValue);

// As VarToDouble but whole: a fractional number is rounded (halves away from zero), a text must be a
// whole number ("12", " -3 "); "12,5" or "abc" throw ConversionError, as does a value beyond the
// range of a 32-bit integer.
int VarToInt(const QVariant &AValue);

// Whether a variant, or a field of type `typeId`, holds a Money, Quantity or Rate value.
bool isFixedPointType(int typeId);
inline bool isFixedPoint(const QVariant &value) { return isFixedPointType(value.metaType().id()); }

} // namespace zelvio::util
