/*
 * Shows a filtered selection of an inventory count's lines without copying them. The model keeps
 * only the positions of the lines that pass the filter, and looks up the line itself whenever a
 * cell is drawn. Those positions are taken in reload, so it has to be called after the count's
 * lines change. The count is held by reference and must outlive the model.
 */
#include "backoffice/ui/inventory_lines_model.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QPalette>

namespace zelvio::backoffice {

namespace {

// Positions in the grid's column order, counted from 0; they have to follow any change in the
// order behind inventoryCellText and inventoryHeader.
constexpr int differenceColumn = 6;
constexpr int countedColumn = 5;

// Works on the formatted text, so it lists the forms a zero takes with no, two or three decimals.
// A value such as "0,50" matches none of them and stays visible.
bool isZeroText(const QString &text)
{
    return text == QLatin1String("0") || text == QLatin1String("0,00") || text == QLatin1String("0,000");
}

} // namespace

InventoryLinesModel::InventoryLinesModel(const InventoryCount &count, QObject *parent)
    : QAbstractTableModel(parent), m_count(count)
{
    reload();
}

void InventoryLinesModel::setFilter(InventoryFilter filter)
{
    m_filter = filter;
    reload();
}

void InventoryLinesModel::reload()
{
    beginResetModel();
    m_shown = m_count.shown(m_filter);
    endResetModel();
}

const InventoryLine &InventoryLinesModel::lineAt(int row) const { return m_count.lines()[size_t(m_shown[size_t(row)])]; }

int InventoryLinesModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_shown.size()); }

int InventoryLinesModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kInventoryColumnCount; }

QVariant InventoryLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_shown.size()))
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        const QString text = inventoryCellText(lineAt(index.row()), column);
        // Only number columns are blanked, so a text cell that happens to read "0" is still shown.
        return isInventoryNumberColumn(column) && isZeroText(text) ? QString() : text;
    }
    case Qt::TextAlignmentRole:
        return isInventoryNumberColumn(column) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                               : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::FontRole:
        if (column == differenceColumn) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ForegroundRole:
        if (column == differenceColumn)
            return QBrush(Qt::red);
        return {};
    case Qt::BackgroundRole:
        if (column == differenceColumn)
            return QApplication::palette().brush(QPalette::Button);
        // Column 0 and the counted quantity get no brush of their own and keep the view's default
        // background.
        if (column >= 1 && column != countedColumn)
            return QBrush(QColor(0xF4, 0xF7, 0xFB));
        return {};
    default:
        return {};
    }
}

QVariant InventoryLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return inventoryHeader(section);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && isInventoryNumberColumn(section))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace zelvio::backoffice
