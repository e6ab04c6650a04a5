#pragma once

#include "counter/basket_column.h"

#include <QVariant>

#include <array>

namespace zelvio::counter {

// One basket line as its cells. Cells stay variants, as the list holds them: the counter fills
// numbers, while a line brought back from a held basket may carry texts ("1.234,50"); every reader
// goes through lineNumber(), which accepts both. Columns the counter never fills stay null.
struct BasketLine {
    std::array<QVariant, kBasketColumnCount> cells;

    const QVariant &cell(BasketColumn c) const { return cells[static_cast<std::size_t>(c)]; }
    QVariant &cell(BasketColumn c) { return cells[static_cast<std::size_t>(c)]; }

    // The cell as a number: null or empty is 0, a text is read as a display text. A text that is
    // not a number throws ConversionError.
    double number(BasketColumn c) const;
    QString text(BasketColumn c) const { return cell(c).toString(); }

    QString barcode() const { return text(BasketColumn::cBARKOD); }
    double quantity() const { return number(BasketColumn::cADET); }
    double unitPrice() const { return number(BasketColumn::cBRFIYAT); }
    double amount() const { return number(BasketColumn::cTUTAR); }
};

} // namespace zelvio::counter
