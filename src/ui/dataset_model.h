#pragma once

#include "datastore/dataset.h"
#include "ui/grid_column.h"

#include <QAbstractTableModel>
#include <QPointer>


namespace zelvio::ui {

// A read-only table model over a dataset's rows, in the program's regional format. It follows the
// dataset's own signals, so a window that posts, deletes or reopens through the dataset sees the grid
// keep up without telling it.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Raw field value of a cell, for sums and searches that must not re-read display texts.
    static constexpr int ValueRole = Qt::UserRole + 1;

    // With no columns the model shows every field of the dataset under its own name, and takes up the
    // new field list whenever the dataset is reopened.
    explicit DatasetModel(datastore::Dataset *dataset, GridColumns columns = {}, QObject *parent = nullptr);

    datastore::Dataset *dataset() const { return m_dataset; }
    const GridColumns &columns() const { return m_columns; }
    // The model column showing `field` (case-insensitive), or -1.
    int columnOf(const QString &field) const;
    ColumnFormat columnFormat(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void reset();
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void resolveColumns();
    int datasetRow(int modelRow) const;

    QPointer<datastore::Dataset> m_dataset;
    bool m_allFields;
    GridColumns m_columns;
    QVector<int> m_fieldIndex;           // dataset field of each column; -1 when the dataset lacks it
    QVector<ColumnFormat> m_formats;     // Auto resolved against the field type
    int m_rows = 0;
    // The dataset has already dropped a row when it says so; while the views are told, rows after it
    // are read one place earlier so that the model still looks as it did before the removal.
    int m_removing = -1;
};

} // namespace zelvio::ui
