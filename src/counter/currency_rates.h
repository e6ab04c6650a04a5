#pragma once

#include <QString>

namespace zelvio::counter {

// The selling rates (Turkish lira per unit) the counter converts its total with. The currency
// window implements this; until it exists every rate is 1, as the window itself starts.
class CurrencyRates {
public:
    virtual ~CurrencyRates() = default;
    virtual double dollar() const { return 1.0; }
    virtual double euro() const { return 1.0; }
    virtual double sterling() const { return 1.0; }
    // The rates' date as the currency window shows it; empty until rates were fetched.
    virtual QString dateText() const { return {}; }
};

} // namespace zelvio::counter
