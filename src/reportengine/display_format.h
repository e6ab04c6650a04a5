#pragma once

#include "reportengine/report_template.h"
#include "reportengine/value.h"

namespace zelvio::reportengine {

// A value as a text object prints it. Number patterns: "#,##0.00" groups thousands and shows two
// decimals ("1.234,50"), "0.##" shows up to two ("12,5"), text before and after the digits is kept
// ("#,##0.00 TL"); amounts round halves away from zero, exactly. Date patterns are Qt's
// ("dd.MM.yyyy HH:mm"). A value the pattern does not fit prints as it would without one.
QString formatValue(const Value &value, const DisplayFormat &format);

} // namespace zelvio::reportengine
