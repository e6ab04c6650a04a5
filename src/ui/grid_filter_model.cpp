/*
 * Keeps one filter text per source column in two parallel lists: as typed for reading back, in
 * Turkish upper case for matching. Each real change calls invalidateFilter, which makes Qt put the
 * source rows through filterAcceptsRow again.
 */
#include "ui/grid_filter_model.h"

#include "util/turkish_text.h"

namespace zelvio::ui {

void GridFilterModel::setColumnFilter(int column, const QString &text)
{
    if (column < 0)
        return;
    // Both lists grow together, so one size check covers both. A first text for column 3 makes
    // four entries, the other three empty and ignored.
    if (column >= m_filters.size()) {
        m_filters.resize(column + 1);
        m_typed.resize(column + 1);
    }
    if (m_typed[column] == text)
        return;
    m_typed[column] = text;
    m_filters[column] = util::UpperCaseEx(text);
    invalidateFilter();
}

QString GridFilterModel::columnFilter(int column) const
{
    return column >= 0 && column < m_typed.size() ? m_typed[column] : QString();
}

void GridFilterModel::clearFilters()
{
    if (!hasFilters())
        return;
    m_filters.clear();
    m_typed.clear();
    invalidateFilter();
}

bool GridFilterModel::hasFilters() const
{
    for (const QString &f : m_filters) {
        if (!f.isEmpty())
            return true;
    }
    return false;
}

bool GridFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return true;
    const int columns = source->columnCount(sourceParent);
    // A filter beyond the source's last column stays stored but rejects nothing.
    for (qsizetype column = 0; column < m_filters.size() && column < columns; ++column) {
        if (m_filters[column].isEmpty())
            continue;
        const QString cell = source->index(sourceRow, int(column), sourceParent).data(Qt::DisplayRole).toString();
        if (!util::UpperCaseEx(cell).contains(m_filters[column]))
            return false;
    }
    return true;
}

} // namespace zelvio::ui
