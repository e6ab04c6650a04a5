#pragma once

#include "reportengine/data_source.h"

namespace zelvio::datastore {
class Dataset;
class MemTable;
} // namespace zelvio::datastore

namespace zelvio::reportengine {

// A query of the data store as a report source. Opened when the report prepares (left open after);
// its rows are read by index, so its current row stays where the window put it.
class DatasetSource : public DataSource {
public:
    explicit DatasetSource(datastore::Dataset &dataset) : m_dataset(dataset) {}

    void open() override;
    QStringList columns() const override;
    int columnIndex(const QString &name) const override;
    int rowCount() const override;
    QVariant value(int row, int column) const override;

private:
    datastore::Dataset &m_dataset;
};

// A memory table (the receipt lines) as a report source, read in its row order.
class MemTableSource : public DataSource {
public:
    explicit MemTableSource(const datastore::MemTable &table) : m_table(table) {}

    QStringList columns() const override;
    int columnIndex(const QString &name) const override;
    int rowCount() const override;
    QVariant value(int row, int column) const override;

private:
    const datastore::MemTable &m_table;
};

} // namespace zelvio::reportengine
