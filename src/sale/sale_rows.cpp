/*
 * Turns basket lines into sale rows, pairing each line with its discount share by index, so both
 * sequences must keep the same order.
 */
#include "sale/sale_rows.h"

namespace zelvio::sale {

std::vector<SaleRow> saleRows(const QList<counter::BasketLine> &lines, util::Money discount)
{
    using C = counter::BasketColumn;
    const std::vector<util::Money> shares = util::spreadEvenly(discount, int(lines.size()), 2);
    std::vector<SaleRow> rows;
    rows.reserve(size_t(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const counter::BasketLine &line = lines.at(i);
        SaleRow r;
        r.productId = line.cell(C::cURUNID);
        r.barcode = line.barcode();
        r.unit = line.text(C::cBIRIM);
        r.brand = line.text(C::cMARKA);
        // Rounding comes before the integer division, which would otherwise cut the fraction off:
        // a rate of 17.6 becomes 18, not 17.
        r.vatRate = int(util::Money::fromVariant(line.cell(C::cKDVORAN)).rounded(0).units() / util::Money::scale);
        r.unitVat = line.money(C::cLINE_KDV);
        r.quantity = line.quantity();
        r.unitPrice = line.unitPrice();
        r.purchasePrice = line.money(C::cALISFIYAT);
        r.discountShare = shares.at(size_t(i));
        // With 10.00 over three lines the shares are 3.34, 3.33 and 3.33, so a first line of 2.00
        // is stored as -1.34.
        r.amount = line.amount() - r.discountShare;
        rows.push_back(std::move(r));
    }
    return rows;
}

} // namespace zelvio::sale
