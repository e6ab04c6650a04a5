#pragma once

#include "ui/grid_column.h"

#include <QModelIndex>
#include <QVariant>

namespace zelvio::ui {

// What the read-only grids over GridColumns answer alike, whether their rows are all in memory or
// read page by page.

// A cell's alignment: numbers to the right, everything else to the left.
QVariant cellAlignment(ColumnFormat format);
// The header of `column` for `role`: its caption (the field name when it has none), centred.
QVariant columnHeaderData(const GridColumn &column, int role);
// Cells are selectable, never editable, and have no children.
Qt::ItemFlags readOnlyCellFlags(const QModelIndex &index);

} // namespace zelvio::ui
