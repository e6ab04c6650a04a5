/*
 * Presents the import grid as an editable table whose first row assigns fields to columns. Loading
 * a sheet rebuilds the grid inside a model reset, and user edits go through setData, which checks
 * mapping entries and signals the changed cell. Code that writes to the grid directly through
 * grid() has to call gridChanged afterwards, since the view is not told otherwise.
 */
#include "backoffice/ui/import_grid_model.h"

#include "backoffice/stock_import.h"

#include <QBrush>
#include <QColor>
#include <QFont>


namespace zelvio::backoffice {

ImportGridModel::ImportGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void ImportGridModel::setSheet(const platform::SheetCells &sheet)
{
    beginResetModel();
    m_grid = ImportGrid();
    // Must come before the sheet's rows: the mapping row takes index 0, so sheet row 1 lands at
    // index 1 and grid indexes equal sheet row numbers.
    m_grid.appendRow({});
    m_grid.appendRows(sheet);
    // One more than the sheet has: a sheet with columns A to D gives 5, and the extra one is
    // headed E.
    m_columns = sheet.columnCount() + 1;
    endResetModel();
}

void ImportGridModel::clear()
{
    beginResetModel();
    m_grid = ImportGrid();
    m_columns = 0;
    endResetModel();
}

void ImportGridModel::gridChanged()
{
    // An empty table has no valid corner cells to report, so nothing is signalled for it.
    if (rowCount() > 0 && m_columns > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, m_columns - 1));
}

int ImportGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_grid.rowCount()); }

int ImportGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_columns; }

QVariant ImportGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_grid.rowCount()))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // The edit role returns the stored field name, which setData can check against
        // mappableFields; only the display role is turned into a caption.
        const QString text = m_grid.text(index.row(), index.column());
        // The mapping row holds field names; the user reads the card's captions.
        return index.row() == 0 && role == Qt::DisplayRole ? fieldCaption(text) : text;
    }
    if (index.row() == 0) {
        if (role == Qt::BackgroundRole)
            return QBrush(QColor(Qt::yellow));
        if (role == Qt::ForegroundRole)
            return QBrush(QColor(Qt::black));
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
    }
    return {};
}

bool ImportGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= int(m_grid.rowCount()))
        return false;
    QString text = value.toString();
    // The mapping row holds field names only; the drop-down offers nothing else.
    if (index.row() == 0 && !text.isEmpty() && !mappableFields().contains(text))
        return false;
    // An unchanged text counts as accepted but sends no signal, which spares the view a needless
    // repaint.
    if (m_grid.text(index.row(), index.column()) == text)
        return true;
    m_grid.setText(index.row(), index.column(), text);
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags ImportGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant ImportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return columnLetters(section);
    // The section number needs no offset because the mapping row occupies 0; that row gets a blank
    // header.
    return section == 0 ? QString() : QString::number(section);
}

} // namespace zelvio::backoffice
