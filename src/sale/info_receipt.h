#pragma once

#include "counter/basket_line.h"
#include "sale/company_data.h"
#include "util/fixed_point.h"

#include <QList>
#include <QString>

namespace zelvio::datastore {
class MemTable;
}

namespace zelvio::sale {

// What the receipt prints besides its lines.
struct ReceiptValues {
    CompanyData company;
    util::Rate dollar = util::Rate::fromInt(1);
    util::Rate euro = util::Rate::fromInt(1);
    util::Rate sterling = util::Rate::fromInt(1);
    util::Money grandTotal; // after the discount
    util::Money discount;
    QString payment;
};

// Fills the receipt table (Barkod, Tanim, Miktar, BFiyat, Tutar, Birim) from the last basket line to
// the first, as the roll prints them: the newest line on top. Names and units in upper case; the line
// amount is the basket's (quantity × the price as scanned, rounded to kuruş), without the discount
// share, so the printed lines add up to the receipt's total.
void fillReceiptLines(datastore::MemTable &table, const QList<counter::BasketLine> &lines);

} // namespace zelvio::sale
