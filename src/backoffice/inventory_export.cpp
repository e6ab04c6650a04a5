/*
 * Turns the counted lines a filter lets through into a table of seven columns, closed by a total
 * row. Each cell carries its display text, and the numeric ones also a double and a count of
 * decimals. The two helpers choose those by grid column number.
 */
#include "backoffice/inventory_export.h"

namespace zelvio::backoffice {

namespace {

int decimalsOf(int column)
{
    switch (column) {
    case 3:
    case 7:
        return 2;
    default:
        return 3;
    }
}

// The default case serves column 7; the caller asks isInventoryNumberColumn first, so text columns
// don't end up here as an amount.
double numberOf(const InventoryLine &line, int column)
{
    switch (column) {
    case 3:
        return line.purchasePrice.toDouble();
    case 4:
        return line.stock.toDouble();
    case 5:
        return line.counted.toDouble();
    case 6:
        return line.difference.toDouble();
    default:
        return line.differenceAmount.toDouble();
    }
}

} // namespace

platform::ExportTable inventoryExportTable(const InventoryCount &count, InventoryFilter filter)
{
    platform::ExportTable table;
    table.title = QString::fromUtf16(kInventoryPrintTitle);
    for (int c = 1; c <= 7; ++c) {
        table.headers << inventoryHeader(c);
        table.rightAligned.push_back(isInventoryNumberColumn(c));
    }
    // shown() yields indices into lines(), not the lines themselves, so both must come from the
    // same unchanged count.
    for (int i : count.shown(filter)) {
        const InventoryLine &line = count.lines()[size_t(i)];
        std::vector<platform::ExportCell> row;
        for (int c = 1; c <= 7; ++c) {
            platform::ExportCell cell{inventoryCellText(line, c), std::nullopt, 0};
            // Spreadsheets get the numbers themselves (file formats hold them as binary floating
            // point; the values have at most four decimals, well within its exact range).
            if (isInventoryNumberColumn(c)) {
                cell.number = numberOf(line, c);
                cell.decimals = decimalsOf(c);
            }
            row.push_back(cell);
        }
        table.rows.push_back(std::move(row));
    }
    // Cells are 0-based while grid columns start at 1: index 5 puts the label under column 6,
    // index 6 the sum under column 7.
    std::vector<platform::ExportCell> totalRow(7);
    totalRow[5].text = QStringLiteral("Fark Tutar :");
    const util::Money total = count.total(filter);
    totalRow[6] = {total.toDisplay(2), total.toDouble(), 2};
    table.rows.push_back(std::move(totalRow));
    return table;
}

} // namespace zelvio::backoffice
