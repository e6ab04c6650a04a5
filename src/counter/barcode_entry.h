#pragma once

#include "counter/basket.h"
#include "counter/pending_entry.h"
#include "counter/product_lookup.h"

#include <QString>
#include <functional>

namespace zelvio {
class Prompter;
}
namespace zelvio::datastore {
class Connection;
}
namespace zelvio::settings {
class FlagList;
}

namespace zelvio::counter {

class CounterSounds;

// The quantity/price dialog for a weighed short code: shows the code and a value field (the price
// when one is pending, else the quantity). True when confirmed, with the typed value.
class QuantityPriceDialog {
public:
    virtual ~QuantityPriceDialog() = default;
    virtual bool ask(const QString &code, double price, double quantity, double *value) = 0;
};

// The blocking notice for an unknown code.
class NotFoundNotice {
public:
    virtual ~NotFoundNotice() = default;
    virtual void show(const QString &barcode, const QString &message) = 0;
};

// What became of an Enter in the entry field; the window empties the field when told to, refreshes
// the photo panel for `product` (empty for an unknown code) and recomputes the change.
struct EnterOutcome {
    enum class Kind {
        Nothing,         // empty field
        Added,           // new line
        Raised,          // existing line increased
        BasketRefused,   // stock rule or missing price (message shown)
        Passive,         // product closed for sale (message shown)
        NotFound,        // unknown code (notice shown)
        ScaleRefused,    // no weight for a weighed short code (message shown)
        DialogCancelled, // the cashier cancelled the quantity/price dialog
    };
    Kind kind = Kind::Nothing;
    bool clearField = false;
    bool refreshPhoto = false;
    ProductRow product;
};

// The entry field's keys: quantity prefix, Esc, Delete and Enter, on top of the basket. Holds the
// pending quantity and price between keys.
class BarcodeEntry {
public:
    BarcodeEntry(datastore::Connection &connection, Basket &basket, const settings::FlagList &flags,
                 Prompter &prompter);

    void setSounds(CounterSounds *sounds) { sounds_ = sounds; }
    void setQuantityPriceDialog(QuantityPriceDialog *dialog) { dialog_ = dialog; }
    void setNotFoundNotice(NotFoundNotice *notice) { notice_ = notice; }
    // Whether the scale is in use, and how to read its display at the moment of Enter.
    void setScale(bool inUse, std::function<QString()> displayText);

    PendingEntry &pending() { return pending_; }
    const PendingEntry &pending() const { return pending_; }

    // Multiply key; true when the field became the pending quantity (the window empties it).
    bool multiplyKey(const QString &fieldText);
    void escapeKey();
    void deleteKey();
    EnterOutcome enter(const QString &fieldText);

    // Starts the next sale: basket and pending values.
    void SatisTemizle() { basket_.SatisTemizle(pending_); }

private:
    datastore::Connection &connection_;
    Basket &basket_;
    const settings::FlagList &flags_;
    Prompter &prompter_;
    ProductLookup lookup_;
    CounterSounds *sounds_ = nullptr;
    QuantityPriceDialog *dialog_ = nullptr;
    NotFoundNotice *notice_ = nullptr;
    bool scaleInUse_ = false;
    std::function<QString()> scaleText_;
    PendingEntry pending_;
};

} // namespace zelvio::counter
