/*
 * Holds one fixed table that describes the basket's columns and answers lookups and visibility
 * questions from it. A column's enum value is also its position in the table, so lookup is plain
 * indexing without a search. The shop's flags are consulted only for a column whose visibility
 * depends on them; the other answers come from the table alone.
 */
#include "counter/basket_column.h"

#include "settings/flag_list.h"

namespace zelvio::counter {

const std::array<BasketColumnInfo, kBasketColumnCount> &basketColumns()
{
    using C = BasketColumn;
    using V = ColumnVisibility;
    // Rows must stand in the order of the BasketColumn enum: cADET is value 3 and must be the
    // fourth row. A column inserted in only one of the two places would give later columns a
    // neighbour's caption and format.
    static const std::array<BasketColumnInfo, kBasketColumnCount> columns{{
        {C::cBARKOD, u"cBARKOD", u"BARKOD NO", V::Hidden, false, 0, 0},
        {C::cURUNADI, u"cURUNADI", u"ÜRÜN ADI", V::Shown, false, 0, 0},
        {C::cMARKA, u"cMARKA", u"MARKA", V::Hidden, false, 0, 0},
        {C::cADET, u"cADET", u"MİK.", V::Shown, true, 0, 3},
        {C::cBIRIM, u"cBIRIM", u"BİRİM", V::Hidden, false, 0, 0},
        {C::cBRFIYAT, u"cBRFIYAT", u"B. FİYAT", V::Shown, true, 2, 5},
        {C::cKDVORAN, u"cKDVORAN", u"KDV", V::Shown, true, 0, 0},
        {C::cLINE_INDIRIM, u"cLINE_INDIRIM", u"LINE_INDIRIM", V::Hidden, true, 2, 2},
        {C::cALISFIYAT, u"cALISFIYAT", u"A. FİYATI", V::PurchasePriceFlag, true, 2, 2},
        {C::cTUTAR, u"cTUTAR", u"TUTAR", V::Shown, true, 2, 2},
        {C::cURUNID, u"cURUNID", u"", V::Hidden, false, 0, 0},
        {C::cLINE_KDV, u"cLINE_KDV", u"LINE_KDV", V::Hidden, true, 2, 2},
        {C::cMATRAH, u"cMATRAH", u"MATRAH", V::Hidden, true, 2, 2},
        {C::sISK, u"sISK", u"", V::Hidden, false, 0, 0},
        {C::cKDVGRUP, u"cKDVGRUP", u"", V::Hidden, false, 0, 0},
        {C::cBARKODTIP, u"cBARKODTIP", u"", V::Hidden, false, 0, 0},
        {C::cNPLU, u"cNPLU", u"", V::Hidden, false, 0, 0},
    }};
    return columns;
}

const BasketColumnInfo &basketColumnInfo(BasketColumn column)
{
    return basketColumns()[static_cast<std::size_t>(column)];
}

bool isColumnShown(BasketColumn column, const settings::FlagList &flags)
{
    switch (basketColumnInfo(column).visibility) {
    case ColumnVisibility::Shown:
        return true;
    case ColumnVisibility::Hidden:
        return false;
    case ColumnVisibility::PurchasePriceFlag:
        return flags.isChecked(settings::flag::ShowPurchasePrice);
    }
    // Reached only by a value outside the enum; such a column stays hidden.
    return false;
}

} // namespace zelvio::counter
