#pragma once

#include "util/fixed_point.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace zelvio::datastore {
class Connection;
}

namespace zelvio::products {

// The rules of the product card that need no window: what its lists offer, what the barcode box does
// with a typed code, the next article code, the sale price from the margin and the save checks.

// Units ("olcu_birim") or brands ("markalar") in table order: those "Kullanımda", plus the one the
// product already has, so that a unit or brand taken out of use stays on the products that carry it.
QStringList unitNames(datastore::Connection &c, const QString &productsOwn);
QStringList brandNames(datastore::Connection &c, const QString &productsOwn);

// One entry of the VAT list: "KDV %20 (%20)", carrying the rate.
struct VatEntry {
    QString text;
    int rate = 0;
};
// Every VAT row, newest first.
std::vector<VatEntry> vatEntries(datastore::Connection &c);
QString vatEntryText(int rate, const QString &description);

// The next in-store article code: the highest article code (kind "ARTİKEL") plus one, or 000001 when
// there is none, left-padded with zeros to six digits (a longer number stays as it is). The server
// computes it, so two tills asking at once see the same stored codes.
QString nextArticleCode(datastore::Connection &c);
QString padArticleCode(const QString &code);

// What leaving the barcode box makes of the typed text.
struct BarcodeDetection {
    // The scale-barcode definition of the code's prefix asks for more characters than the code has:
    // the card says so and keeps the focus in the box; nothing else changes.
    bool tooShortForScale = false;
    QString kind;    // the detected kind, "NONPLU" for a weighed product's short code, empty if none
    QString barcode; // the text the box should show
};

// `text` as typed and `kind` as the kind box holds it. The kind is detected (article codes are
// padded); a code of a detected kind whose first two characters are a scale prefix (20 … 29) with a
// definition in nonplu_setup is cut to the definition's short-code length and becomes "NONPLU".
// A padded "000000" is not shown (the text stays as typed).
BarcodeDetection detectBarcode(datastore::Connection &c, const QString &text, const QString &kind);

// Whether a new product's code of this kind is one the barcode service knows (retail codes that
// are not the shop's own EAN-8).
bool lookupApplies(const QString &kind, const QString &barcode);

// "Sale price from the margin": a refusal text, or empty when the price can be computed.
QString marginRefusal(util::Rate marginPercent, util::Money purchasePrice);
// purchase × (1 + margin / 100), then × (1 + VAT / 100) when the VAT rate is above 0, computed
// exactly and rounded once to kuruş, as the box shows and stores prices.
util::Money marginPrice(util::Money purchasePrice, util::Rate marginPercent, int vatRate);

// The save checks of the card, top down as the boxes are laid out: an empty text when the product may
// be saved. A name of blanks is no name.
QString nameRefusal(const QString &name);
QString priceRefusal(util::Money purchasePrice, util::Money salePrice);

// A new photo key for a product: "p" and the decimal digits of a fresh GUID.
QString newPhotoKey();

} // namespace zelvio::products
