#pragma once

#include "counter/basket_line.h"
#include "util/fixed_point.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace zelvio::sale {

// One islem row of a sale, as taken from its basket line.
struct SaleRow {
    QVariant productId;   // ISLEM_URUNREF: the line's cURUNID
    QString barcode;      // ISLEM_BARKOD: the product's stored barcode
    QString unit;         // ISLEM_BIRIM
    QString brand;        // ISLEM_MARKA
    int vatRate = 0;      // ISLEM_KDVORAN
    util::Money unitVat;  // ISLEM_KDVTUTAR: one unit's VAT (cLINE_KDV)
    util::Quantity quantity;
    util::Money unitPrice;
    util::Money purchasePrice;
    util::Money discountShare; // ISLEM_ISKONTO
    util::Money amount;        // ISLEM_TUTAR: the line's amount less its discount share

    bool operator==(const SaleRow &) const = default;
};

// What is the same on every row of one sale.
struct SaleHeader {
    QString kind;        // "Satış" or "Satış İade"
    QString payment;     // "Nakit Ödeme", "Kredi Kartı", or the last payment text (may be empty)
    QString salesperson; // as chosen; written in Turkish upper case
    QString user;        // the logged-in user's name; written in Turkish upper case

    bool operator==(const SaleHeader &) const = default;
};

// The rows of a basket in basket order. The receipt discount is spread equally in whole kuruş, the
// kuruş left over one each to the first lines, so the rows' amounts add up exactly to what the
// customer paid and their discounts to the discount. A line cheaper than its share gets a negative
// amount: the share is equal, not proportional, as the ledger has always recorded it.
std::vector<SaleRow> saleRows(const QList<counter::BasketLine> &lines, util::Money discount);

} // namespace zelvio::sale
