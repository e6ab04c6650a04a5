#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace zelvio::reportengine {

// Rows a report reads, bound to a name ("fr1" … "fr4"). The program's datasets and memory tables
// hold their rows in memory, so a source is a table the report reads by row and column; the layout
// walks it with a DataCursor.
class DataSource {
public:
    virtual ~DataSource() = default;

    // Called before every preparation: a closed query is opened here, as a report opens its own
    // queries. Database errors propagate to the caller's handler.
    virtual void open() {}
    virtual QStringList columns() const = 0;
    // Case-insensitive, -1 when absent.
    virtual int columnIndex(const QString &name) const;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int column) const = 0;
};

// A small table owned by the report: sample data, values a caller assembles, tests.
class TableSource : public DataSource {
public:
    explicit TableSource(QStringList columns = {}) : m_columns(std::move(columns)) {}

    QStringList columns() const override { return m_columns; }
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, int column) const override;

    // Values in column order; missing trailing values are null.
    void addRow(std::vector<QVariant> values) { m_rows.push_back(std::move(values)); }
    void clear() { m_rows.clear(); }

private:
    QStringList m_columns;
    std::vector<std::vector<QVariant>> m_rows;
};

// A forward cursor over a source: first / next / eof / value by column, optionally restricted to
// some of its rows (the detail rows of one master row). Moving it never moves the dataset behind
// it, so a grid showing the same query keeps its current row.
class DataCursor {
public:
    explicit DataCursor(const DataSource *source = nullptr) : m_source(source) {}

    const DataSource *source() const { return m_source; }
    void setRows(const std::vector<int> *rows) { m_rows = rows; m_pos = 0; } // nullptr: all rows
    int count() const;

    void first() { m_pos = 0; }
    void next() { ++m_pos; }
    bool eof() const { return m_pos >= count(); }
    int position() const { return m_pos; }
    void moveTo(int position) { m_pos = position; }
    int row() const; // the source row under the cursor, -1 at eof

    QVariant value(int column) const;
    QVariant value(const QString &column) const;

private:
    const DataSource *m_source = nullptr;
    const std::vector<int> *m_rows = nullptr;
    int m_pos = 0;
};

} // namespace zelvio::reportengine
