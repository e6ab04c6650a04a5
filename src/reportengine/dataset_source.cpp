/*
 * Lets a report read a datastore dataset or memory table through the DataSource interface, passing
 * the calls on and building the column list from the field names.
 */
#include "reportengine/dataset_source.h"

#include "datastore/dataset.h"
#include "datastore/mem_table.h"

namespace zelvio::reportengine {

void DatasetSource::open()
{
    if (!m_dataset.isOpen())
        m_dataset.open();
}

QStringList DatasetSource::columns() const
{
    QStringList out;
    for (const auto &f : m_dataset.fields())
        out << f.name;
    return out;
}

int DatasetSource::columnIndex(const QString &name) const { return m_dataset.fieldIndex(name); }

// A closed dataset counts as empty, so a cursor over it is at eof at once.
int DatasetSource::rowCount() const { return m_dataset.isOpen() ? m_dataset.recordCount() : 0; }

QVariant DatasetSource::value(int row, int column) const { return m_dataset.value(row, column); }

QStringList MemTableSource::columns() const
{
    QStringList out;
    for (const auto &f : m_table.fields())
        out << f.name;
    return out;
}

int MemTableSource::columnIndex(const QString &name) const { return m_table.fieldIndex(name); }

int MemTableSource::rowCount() const { return m_table.recordCount(); }

QVariant MemTableSource::value(int row, int column) const
{
    if (column < 0 || column >= int(m_table.fields().size()))
        return QVariant();
    // The table is read by field name, so the column number becomes a name first; the check above
    // keeps that lookup in range.
    return m_table.value(row, m_table.fields()[size_t(column)].name);
}

} // namespace zelvio::reportengine
