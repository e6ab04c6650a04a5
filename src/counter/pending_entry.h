#pragma once

#include "util/fixed_point.h"

#include <QString>

namespace zelvio::counter {

// What the cashier prepared for the next product: a quantity from the prefix, the keypad, the scale
// or a scale barcode, and a unit price from a price-carrying scale barcode. Everything waits here
// until a product is added, so a refused product does not lose the quantity typed for it.
struct PendingEntry {
    util::Quantity UrunAdet; // 0 means one
    util::Money BirimFiyat;  // 0 means the product's sale price
    QString BarkodFind;      // the lookup key, then the found product's stored barcode

    void reset()
    {
        UrunAdet = {};
        BirimFiyat = {};
    }
};

// The three item labels beside the entry field.
struct ItemLabels {
    QString AciklamaLabel; // product name
    QString adetLabel;     // quantity and unit
    QString bFiyatLabel;   // amount of the last addition

    void clear()
    {
        AciklamaLabel.clear();
        adetLabel.clear();
        bFiyatLabel.clear();
    }
    bool operator==(const ItemLabels &) const = default;
};

// The largest quantity prefix: nine digits are more likely a barcode scanned before the multiply
// key than a quantity.
inline constexpr long long kMaxQuantityPrefix = 99'999'999;

// Multiply key with `fieldText` in the entry field. Returns true when the text became the pending
// quantity (the window then empties the field); false leaves everything, field included, as it was.
bool applyQuantityPrefix(const QString &fieldText, PendingEntry &pending, ItemLabels &labels);

// Esc in the entry field (reachable only with an empty basket): a pending quantity above one falls
// back to one.
void cancelQuantityPrefix(PendingEntry &pending, ItemLabels &labels);

// Keypad digit `digit` (0 … 9). The keypad builds the pending quantity digit by digit while the
// quantity label shows exactly what it built so far (the pending quantity's whole part); anything
// else there (a product just added, "3 x" from the multiply key) starts a new number. A first 0 sets
// no leading zero: the label is cleared and the quantity is 0 (one). A number beyond the largest
// quantity starts again at the digit alone.
void keypadDigit(int digit, PendingEntry &pending, ItemLabels &labels);
// Keypad clear: back to one unit.
void keypadClear(PendingEntry &pending, ItemLabels &labels);

} // namespace zelvio::counter
