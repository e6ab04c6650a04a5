#pragma once

#include "util/fixed_point.h"

#include <QString>

namespace zelvio::counter {

// What the basket tells the customer pole display. The implementation decides whether the display is
// in use and reachable, and swallows write failures (it closes its port): a broken display must
// never stop a sale. The default shows nothing, for a shop without a display.
class CustomerDisplay {
public:
    virtual ~CustomerDisplay() = default;
    // A product went into the basket: its name, the quantity of this addition, the first two letters
    // of its unit and the line's amount after the addition.
    virtual void productAdded(const QString &name, util::Quantity quantity, const QString &unitShort,
                              util::Money lineAmount)
    {
        (void)name;
        (void)quantity;
        (void)unitShort;
        (void)lineAmount;
    }
    // Totals were recomputed; `totalLabel` is the big total text ("1.234,50").
    virtual void totalsRecomputed(const QString &totalLabel) { (void)totalLabel; }
    // The sale screen was reset for the next customer.
    virtual void welcome() {}
};

} // namespace zelvio::counter
