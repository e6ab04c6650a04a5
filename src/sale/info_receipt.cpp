#include "sale/info_receipt.h"

#include "datastore/mem_table.h"
#include "util/number_text.h"
#include "util/turkish_text.h"

namespace zelvio::sale {

namespace {

constexpr int kKurus = 2;

} // namespace

void fillReceiptLines(datastore::MemTable &table, const QList<counter::BasketLine> &lines)
{
    using C = counter::BasketColumn;
    table.clear();
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const counter::BasketLine &line = lines.at(i);
        const util::Quantity quantity = line.quantity();
        const util::Money price = line.unitPrice();
        table.appendRow({
            {QStringLiteral("Barkod"), line.barcode()},
            {QStringLiteral("Tanim"), util::UpperCaseEx(line.text(C::cURUNADI))},
            {QStringLiteral("Birim"), util::UpperCaseEx(line.text(C::cBIRIM))},
            {QStringLiteral("Miktar"), util::RoundToNearestStrTrimmed(quantity, 3)},
            {QStringLiteral("BFiyat"), price.toDisplay(kKurus)},
            // The line's amount as the basket holds it, rounded as the total is: the lines add up to TOPLAM.
            {QStringLiteral("Tutar"), line.amount().rounded(kKurus).toDisplay(kKurus)},
        });
    }
}

} // namespace zelvio::sale
