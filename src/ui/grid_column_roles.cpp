/*
 * Stateless helpers that turn a column description, a format or an index into the values a Qt item
 * model hands to its view.
 */
#include "ui/grid_column_roles.h"

namespace zelvio::ui {

QVariant cellAlignment(ColumnFormat format)
{
    return isNumericFormat(format) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                   : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
}

QVariant columnHeaderData(const GridColumn &column, int role)
{
    if (role == Qt::DisplayRole)
        return column.caption.isEmpty() ? column.field : column.caption;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    // An invalid QVariant tells Qt there is no value for this role, so the header uses its own
    // default.
    return {};
}

Qt::ItemFlags readOnlyCellFlags(const QModelIndex &index)
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace zelvio::ui
