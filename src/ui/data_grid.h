#pragma once

#include "datastore/dataset.h"
#include "ui/grid_column.h"
#include "util/fixed_point.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

class QAbstractItemModel;
class QMenu;
class QModelIndex;


namespace zelvio::ui {

class DatasetModel;
class FilterRow;
class FooterRow;
class GridFilterModel;
class GridView;

// The one read-only grid of the program: a table of a dataset (or of any table model) with a
// filter row, footer sums, incremental search, an empty-grid text, a column chooser on the header
// and a column layout kept in an ini file.
//
// With a dataset, the grid's current row and the dataset's current row are the same row: moving
// either moves the other. While the dataset is being edited the grid does not move, so a half-typed
// record is never saved or dropped by a stray click in the list.
//
// Row numbers in this interface are rows of the dataset (or of the model), not of the filtered view.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // Shows `dataset` with `columns` (all fields when empty). The grid owns the model it makes.
    void setDataset(datastore::Dataset *dataset, GridColumns columns = {});
    // Shows any other table model (the basket, an in-memory list); the grid does not own it.
    void setModel(QAbstractItemModel *model);

    datastore::Dataset *dataset() const { return m_dataset; }
    DatasetModel *datasetModel() const { return m_datasetModel; }
    QAbstractItemModel *sourceModel() const { return m_source; }
    GridFilterModel *filterModel() const { return m_proxy; }
    GridView *view() const { return m_view; }

    // The model column of `field` (dataset grids), or -1.
    int columnOf(const QString &field) const;

    int currentRow() const;
    void setCurrentRow(int row);
    // The column incremental search works on: the focused column.
    void setFocusedColumn(int column);
    int focusedColumn() const;
    // Rows in the order shown (after the filter).
    int visibleRowCount() const;
    int visibleRowAt(int viewRow) const;

    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const;
    FilterRow *filterRow() const { return m_filterRow; }
    void setColumnFilter(int column, const QString &text);

    // Sums of a column over the rows shown, under the column; `format` Auto takes the column's own.
    // The sum is exact (amounts are never added up in double).
    void setFooterSum(int column, ColumnFormat format = ColumnFormat::Auto);
    void removeFooterSum(int column);
    util::Money footerSum(int column) const;
    QString footerText(int column) const;
    FooterRow *footer() const { return m_footer; }

    void setEmptyText(const QString &text);
    QString emptyText() const;
    void setIncrementalSearch(bool on);

    // Columns the user may show or hide from the header's menu; all are choosable until told.
    void setColumnChoosable(int column, bool choosable);
    bool isColumnChoosable(int column) const;
    void setColumnHidden(int column, bool hidden);
    bool isColumnHidden(int column) const;
    // The chooser menu: a tickable entry per choosable column; the caller owns the menu.
    QMenu *createColumnChooserMenu(QWidget *parent = nullptr);

    // Sorting by the server: a header click sorts by that column (again: the other way round),
    // Shift+click adds the column to the sort. The grid itself never reorders rows; it announces the
    // ORDER BY text (field names of its own columns, " DESC" where descending, joined by ", ") and
    // the window reopens its query with it.
    void setServerSorting(bool on);
    QString sortOrderText() const;

    // Column layout in an ini file; see grid_layout_file.h.
    void saveLayout(const QString &file, const QString &view) const;
    bool restoreLayout(const QString &file, const QString &view);

Q_SIGNALS:
    // Enter or a double-click on a row.
    void rowActivated(int row);
    void currentRowChanged(int row);
    void sortRequested(const QString &orderBy);

private:
    void attach(QAbstractItemModel *source);
    void detachDataset();
    void datasetMoved();
    void viewMoved(const QModelIndex &current);
    void updateFooter();
    void headerClicked(int column);
    QStringList layoutKeys() const;
    int sourceRowOf(const QModelIndex &viewIndex) const;
    util::Money cellAmount(int viewRow, int column) const;

    GridView *m_view;
    GridFilterModel *m_proxy;
    FilterRow *m_filterRow;
    FooterRow *m_footer;
    QPointer<QAbstractItemModel> m_source;
    QPointer<datastore::Dataset> m_dataset;
    DatasetModel *m_datasetModel = nullptr;
    QList<QMetaObject::Connection> m_datasetConnections;
    QMap<int, ColumnFormat> m_sums;
    QSet<int> m_notChoosable;
    bool m_serverSorting = false;
    QList<QPair<int, Qt::SortOrder>> m_sort; // columns in sort order
    bool m_syncing = false;
};

} // namespace zelvio::ui
