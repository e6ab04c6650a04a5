/*
 * Looks up columns by name and reads values by row and column number. A DataCursor first turns its
 * position into a source row, through its row list when one is set, then asks the source for the
 * value.
 */
#include "reportengine/data_source.h"

namespace zelvio::reportengine {

int DataSource::columnIndex(const QString &name) const
{
    const QStringList cols = columns();
    for (qsizetype i = 0; i < cols.size(); ++i) {
        if (cols[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QVariant TableSource::value(int row, int column) const
{
    if (row < 0 || row >= int(m_rows.size()) || column < 0)
        return QVariant();
    const auto &r = m_rows[size_t(row)];
    return column < int(r.size()) ? r[size_t(column)] : QVariant();
}

int DataCursor::count() const
{
    if (!m_source)
        return 0;
    return m_rows ? int(m_rows->size()) : m_source->rowCount();
}

int DataCursor::row() const
{
    if (m_pos < 0 || m_pos >= count())
        return -1;
    return m_rows ? (*m_rows)[size_t(m_pos)] : m_pos;
}

QVariant DataCursor::value(int column) const
{
    // Without a source count() is 0, so row() gives -1 and m_source is not dereferenced.
    const int r = row();
    return r < 0 ? QVariant() : m_source->value(r, column);
}

QVariant DataCursor::value(const QString &column) const
{
    return m_source ? value(m_source->columnIndex(column)) : QVariant();
}

} // namespace zelvio::reportengine
