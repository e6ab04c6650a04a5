#pragma once

#include "util/fixed_point.h"

#include <QString>

namespace zelvio::counter {

// The selling rates (Turkish lira per unit) the counter converts its total with. The currency
// window implements this; until it exists every rate is 1, as the window itself starts.
class CurrencyRates {
public:
    virtual ~CurrencyRates() = default;
    virtual util::Rate dollar() const { return util::Rate::fromInt(1); }
    virtual util::Rate euro() const { return util::Rate::fromInt(1); }
    virtual util::Rate sterling() const { return util::Rate::fromInt(1); }
    // The rates' date as the currency window shows it; empty until rates were fetched.
    virtual QString dateText() const { return {}; }
};

} // namespace zelvio::counter
