#pragma once

#include "util/fixed_point.h"

#include <QString>

namespace zelvio::counter {

// What the counter tells the customer pole display, occasion by occasion. The implementation decides
// whether the display is in use and reachable, and swallows write failures (it closes its port): a
// broken display must never stop a sale. The default shows nothing, for a shop without a display.
class CustomerDisplay {
public:
    enum class Payment { Cash, Card };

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
    // Totals were recomputed; `total` is the grand total the big caption shows.
    virtual void totalsRecomputed(util::Money total) { (void)total; }
    // The cashier asked to show the total to the customer (F9).
    virtual void showTotal(util::Money total) { (void)total; }
    // Cash (F2) or card (F3) was chosen for a basket of `total`.
    virtual void paymentChosen(Payment payment, util::Money total)
    {
        (void)payment;
        (void)total;
    }
    // The sale was recorded; `change` is what the change window shows (zero without change).
    virtual void saleCompleted(util::Money total, util::Money change)
    {
        (void)total;
        (void)change;
    }
    // The sale screen was reset for the next customer.
    virtual void greetNextCustomer() {}
};

} // namespace zelvio::counter
