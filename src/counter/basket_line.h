#pragma once

#include "counter/basket_column.h"
#include "util/fixed_point.h"

#include <QVariant>

#include <array>

namespace zelvio::counter {

// One basket line as its cells. Cells stay variants, as the list holds them: the counter fills
// amounts as Money and the quantity as Quantity, while a line brought back from a held basket may
// carry texts ("1.234,50") or plain numbers; every reader goes through money() and quantity(), which
// take all of them exactly. Columns the counter never fills stay null.
struct BasketLine {
    std::array<QVariant, kBasketColumnCount> cells;

    const QVariant &cell(BasketColumn c) const { return cells[static_cast<std::size_t>(c)]; }
    QVariant &cell(BasketColumn c) { return cells[static_cast<std::size_t>(c)]; }

    // The cell as an amount: null or empty is 0, a text is read as a display text. A text that is
    // not a number throws ConversionError.
    util::Money money(BasketColumn c) const { return util::Money::fromVariant(cell(c)); }
    QString text(BasketColumn c) const { return cell(c).toString(); }

    QString barcode() const { return text(BasketColumn::cBARKOD); }
    util::Quantity quantity() const { return util::Quantity::fromVariant(cell(BasketColumn::cADET)); }
    util::Money unitPrice() const { return money(BasketColumn::cBRFIYAT); }
    util::Money amount() const { return money(BasketColumn::cTUTAR); }
};

} // namespace zelvio::counter
