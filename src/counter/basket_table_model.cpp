/*
 * Presents the basket to Qt's item views without copying its lines. Basket signals drive the
 * model's change notifications, and views then fetch rows, cells and headings straight from the
 * basket and the column table. The basket is held by reference, so it must outlive the use of this
 * model.
 */
#include "counter/basket_table_model.h"

#include "counter/basket.h"
#include "counter/counter_numbers.h"
#include "util/errors.h"

namespace zelvio::counter {

BasketTableModel::BasketTableModel(Basket &basket, QObject *parent)
    : QAbstractTableModel(parent), m_basket(basket)
{
    // Qt needs the begin call before the list changes and the end call after it, so the basket
    // must emit each aboutTo signal before touching its lines and the matching one afterwards.
    // Otherwise views and persistent indexes lose track of the rows.
    connect(&basket, &Basket::aboutToInsertLine, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(&basket, &Basket::lineInserted, this, [this](int) { endInsertRows(); });
    connect(&basket, &Basket::aboutToRemoveLine, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(&basket, &Basket::lineRemoved, this, [this](int) { endRemoveRows(); });
    connect(&basket, &Basket::aboutToResetLines, this, [this] { beginResetModel(); });
    connect(&basket, &Basket::linesReset, this, [this] { endResetModel(); });
    // A changed line reports its whole row, first to last column, since one change can touch
    // several cells.
    connect(&basket, &Basket::lineChanged, this, [this](int row) {
        Q_EMIT dataChanged(index(row, 0), index(row, kBasketColumnCount - 1));
    });
}

int BasketTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_basket.lineCount();
}

int BasketTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kBasketColumnCount;
}

QVariant BasketTableModel::data(const QModelIndex &index, int role) const
{
    // Also checks row and column against the current counts, which keeps the two lookups below in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BasketColumnInfo &info = basketColumns()[static_cast<std::size_t>(index.column())];
    const BasketLine &line = m_basket.line(index.row());
    const QVariant &cell = line.cell(info.column);

    switch (role) {
    case Qt::DisplayRole:
        if (!info.numeric || cell.isNull())
            return cell.isNull() ? QVariant() : QVariant(cell.toString());
        try {
            // Even the quantity goes through Money here: 1.5 in cADET, with 0 to 3 decimals, shows
            // one decimal, while 12.5 in cTUTAR keeps two.
            return formatNumber(line.money(info.column), info.minDecimals, info.maxDecimals);
        } catch (const util::ConversionError &) {
            return cell.toString(); // a text that is no number is shown as it is
        }
    case Qt::EditRole:
        // The raw variant, unrounded and unformatted.
        return cell;
    case Qt::TextAlignmentRole:
        if (info.numeric)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    default:
        return {};
    }
}

QVariant BasketTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kBasketColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    const BasketColumnInfo &info = basketColumns()[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole)
        return QString::fromUtf16(info.caption);
    if (role == ColumnNameRole)
        return QString::fromUtf16(info.name);
    return {};
}

Qt::ItemFlags BasketTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace zelvio::counter
