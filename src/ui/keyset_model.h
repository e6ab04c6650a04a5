#pragma once

#include "datastore/params.h"
#include "datastore/result.h"
#include "ui/grid_column.h"

#include <QAbstractTableModel>
#include <QColor>
#include <exception>
#include <functional>
#include <list>

namespace zelvio::datastore {
class Connection;
}

namespace zelvio::ui {

// A read-only table model over one table that may hold a million rows: it never reads the whole
// result. Rows are fetched in pages by key ("keyset": ORDER BY the sort columns and the table's key
// as the last tiebreaker, then "the rows after this row's values"), and only a bounded number of
// pages is kept (least recently used go first).
//
// The order is made total by the table's key as the last column, unless a unique NOT NULL column is
// already in it.
//
// How a row is reached:
//   - the row after a cached page, or before one: one keyset query from that page's edge (scrolling);
//   - a row among the last ones: the reversed order from the end (Ctrl+End), no offset;
//   - any other row (the scroll bar dragged far): the key at that position is found on the key
//     columns alone (an index-only offset), then the page is read from that key;
//   - a typed search text: the first row whose search column is at or after the text is found by
//     the server (one indexed query), its position by counting the rows before it.
//
// Row count. An exact count(*) of a large InnoDB table walks a whole index, which is too slow for
// the first screen of a million-product catalogue. So an unfiltered table first takes the server's
// own estimate (information_schema) when that estimate is above `exactCountLimit`, and the exact
// count is made later by refineCount() (the list window calls it once the first screen is drawn,
// and anything that needs the true end calls it first). A filtered query and a small table are
// counted exactly at once. A row asked for far from the first page while the count is still an
// estimate (the scroll bar dragged to the end) makes the exact count at that moment; rows found
// missing later (deleted by another till) correct it the same way. Such a count is announced to the
// views once they have finished asking, never while they paint.
//
// Column names in the ORDER BY come only from the model's own columns (the table's fixed list);
// every key value is a bound parameter.
class KeysetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct SortKey {
        QString field;
        bool descending = false;
        bool operator==(const SortKey &) const = default;
    };
    using RowColor = std::function<QColor(const KeysetModel &model, const datastore::Row &row)>;

    KeysetModel(datastore::Connection &connection, const QString &table, const QString &keyField,
                GridColumns columns, QObject *parent = nullptr);

    // Rows per page and pages kept; set before the first query.
    void setPageSize(int rows) { m_pageSize = qMax(1, rows); }
    int pageSize() const { return m_pageSize; }
    void setMaxPages(int pages) { m_maxPages = qMax(2, pages); }
    void setExactCountLimit(qint64 rows) { m_exactCountLimit = rows; }
    // Where the estimate of an unfiltered table comes from (the server's table statistics unless set).
    void setEstimator(std::function<qint64()> estimator) { m_estimator = std::move(estimator); }
    void setRowColor(RowColor color) { m_rowColor = std::move(color); }

    // Conditions ANDed into the WHERE clause (texts with ":NAME" markers) and their values.
    void setConditions(const QStringList &where, const datastore::Params &params);
    // The order; fields outside the model's columns are dropped. The key is always added last.
    void setSort(const QList<SortKey> &sort);
    QList<SortKey> sort() const { return m_sort; }
    // "URUN_TANIM, URUN_BARKOD DESC" as a header click or the filter's sort row gives it; names that
    // are not columns of the model are ignored.
    static QList<SortKey> parseOrder(const QString &orderBy);
    QString orderText() const;

    // Runs the query again (count and first page); the views are reset.
    void reload();
    // The exact row count, when it is still an estimate.
    void refineCount();
    bool isCountExact() const { return m_exact; }
    qint64 totalRows() const { return m_count; }

    // The row of `key` in the current order and conditions, or -1.
    int rowOfKey(const QVariant &key);
    // The first row whose `field` is at or after `text` in the current order (that field must be the
    // first sort column), or -1 when no row is.
    int findAtOrAfter(const QString &field, const QString &text);

    // Values of a row (fetched when needed); null for a row out of range.
    QVariant value(int row, const QString &field);
    QVariant key(int row) { return value(row, m_key); }
    const std::vector<datastore::FieldInfo> &fields() const { return m_fields; }
    int fieldIndex(const QString &field) const;
    const GridColumns &columns() const { return m_columns; }
    int columnOf(const QString &field) const;

    // What the cache holds now (for tests and the benchmark).
    int cachedRows() const;
    int cachedPages() const { return int(m_pages.size()); }
    // Queries sent since construction (tests look at how a row was reached).
    int queryCount() const { return m_queries; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    void countRefined();
    // A read made for the views while they painted failed (once until reload()). The error is
    // handed on rather than thrown through the paint; the view takes it to its command boundary.
    void readFailed(const std::exception_ptr &error);

private:
    struct Page {
        int start = 0;
        std::vector<datastore::Row> rows;
        int end() const { return start + int(rows.size()); }
    };
    enum class Direction { Forward, Backward };

    void readFirstPage();
    const datastore::Row *row(int r);
    const datastore::Row *paintedRow(int r);
    Page *cachedPage(int r);
    void fetchFor(int r);
    void addPage(Page page);
    void clearPages();
    void readFields();
    void setCount(qint64 count, bool exact);
    void learnCount(qint64 count);
    void applyPendingCount();
    qint64 knownCount() const;

    QList<SortKey> fullOrder() const;
    QString whereText(const QStringList &extra) const;
    QString orderByText(bool reversed) const;
    // "After (or before) this row's values" in the order, with ":PGK<n>" markers set in `params`;
    // `inclusive` keeps the row itself.
    QString seekCondition(const datastore::Row &anchor, Direction direction, bool inclusive,
                          datastore::Params &params) const;
    std::vector<datastore::Row> readPage(const QString &seek, const datastore::Params &seekParams,
                                         bool reversed, int limit);
    qint64 countWhere(const QString &extra, const datastore::Params &extraParams);

    datastore::Connection &m_c;
    QString m_table;
    QString m_key;
    GridColumns m_columns;
    QStringList m_where;
    datastore::Params m_params;
    QList<SortKey> m_sort;
    RowColor m_rowColor;
    std::function<qint64()> m_estimator;

    std::vector<datastore::FieldInfo> m_fields;
    QVector<int> m_columnField;
    QStringList m_uniqueColumns;
    std::list<Page> m_pages; // most recently used first
    qint64 m_count = 0;
    bool m_exact = true;
    qint64 m_pending = -1;
    bool m_readFailed = false; // a page read for the views failed; not retried until reload() // a count learnt while the views were reading, not yet announced
    int m_pageSize = 64;
    int m_maxPages = 32;
    qint64 m_exactCountLimit = 100000;
    int m_queries = 0;
};

} // namespace zelvio::ui
