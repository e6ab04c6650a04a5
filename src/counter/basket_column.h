#pragma once

#include <QString>

#include <array>

namespace zelvio::settings {
class FlagList;
}

namespace zelvio::counter {

// The basket list's columns in display order. The names are those the rest of the program (recording,
// receipt, held basket) refers to, so they are kept exactly.
enum class BasketColumn {
    cBARKOD,
    cURUNADI,
    cMARKA,
    cADET,
    cBIRIM,
    cBRFIYAT,
    cKDVORAN,
    cLINE_INDIRIM,
    cALISFIYAT,
    cTUTAR,
    cURUNID,
    cLINE_KDV,
    cMATRAH,
    sISK,
    cKDVGRUP,
    cBARKODTIP,
    cNPLU,
};

inline constexpr int kBasketColumnCount = 17;

// When the cashier may see a column: some are always on, the technical ones never, the purchase
// price only when the shop chose to show it.
enum class ColumnVisibility { Shown, Hidden, PurchasePriceFlag };

struct BasketColumnInfo {
    BasketColumn column;
    const char16_t *name;
    const char16_t *caption; // empty for columns without a heading
    ColumnVisibility visibility;
    bool numeric;
    int minDecimals; // display format of numeric columns
    int maxDecimals;
};

const std::array<BasketColumnInfo, kBasketColumnCount> &basketColumns();
const BasketColumnInfo &basketColumnInfo(BasketColumn column);
inline int columnIndex(BasketColumn column) { return static_cast<int>(column); }
// Whether the list offers the column to the cashier under the current settings.
bool isColumnShown(BasketColumn column, const settings::FlagList &flags);

} // namespace zelvio::counter
