#pragma once

#include "counter/basket.h"
#include "counter/nonplu_source.h"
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
// when one is pending, else the quantity). True when confirmed, with the typed value (a quantity's
// three places fit Money's four).
class QuantityPriceDialog {
public:
    virtual ~QuantityPriceDialog() = default;
    virtual bool ask(const QString &code, util::Money price, util::Quantity quantity, util::Money *value) = 0;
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

    void setSounds(CounterSounds *sounds) { m_sounds = sounds; }
    void setQuantityPriceDialog(QuantityPriceDialog *dialog) { m_dialog = dialog; }
    void setNotFoundNotice(NotFoundNotice *notice) { m_notice = notice; }
    // Whether the scale is in use, and how to read its weight at the moment of Enter.
    void setScale(bool inUse, std::function<util::Quantity()> weight);

    // The scale-barcode definitions the entry decodes with (kept in memory).
    NonPluDefinitions &nonPluDefinitions() { return m_definitions; }

    PendingEntry &pending() { return m_pending; }
    const PendingEntry &pending() const { return m_pending; }

    // Multiply key; true when the field became the pending quantity (the window empties it).
    bool multiplyKey(const QString &fieldText);
    void escapeKey();
    void deleteKey();
    EnterOutcome enter(const QString &fieldText);

    // Starts the next sale: basket and pending values.
    void SatisTemizle() { m_basket.SatisTemizle(m_pending); }

private:
    EnterOutcome enterCode(const QString &fieldText);

    Basket &m_basket;
    const settings::FlagList &m_flags;
    Prompter &m_prompter;
    ProductLookup m_lookup;
    NonPluDefinitions m_definitions;
    CounterSounds *m_sounds = nullptr;
    QuantityPriceDialog *m_dialog = nullptr;
    NotFoundNotice *m_notice = nullptr;
    bool m_scaleInUse = false;
    std::function<util::Quantity()> m_scaleWeight;
    PendingEntry m_pending;
};

} // namespace zelvio::counter
