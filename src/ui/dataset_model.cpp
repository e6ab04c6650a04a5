/*
 * Shows the rows of a Dataset as a read-only Qt table and turns the dataset's signals into model
 * notifications. resolveColumns gives each column a field index and a resolved format, and data()
 * reads cells through those two lists, so they are rebuilt on each reset. The row count is kept in
 * m_rows, because views must still see the old count while a change is being announced. An insert
 * or removal that does not fit m_rows ends in a full reset.
 */
#include "ui/dataset_model.h"
#include "ui/grid_column_roles.h"

#include "datastore/dataset.h"

namespace zelvio::ui {

// Members are initialised in the order the class declares them, so m_allFields looks at columns
// before the move empties it.
DatasetModel::DatasetModel(datastore::Dataset *dataset, GridColumns columns, QObject *parent)
    : QAbstractTableModel(parent), m_dataset(dataset), m_allFields(columns.isEmpty()), m_columns(std::move(columns))
{
    resolveColumns();
    if (m_dataset) {
        m_rows = m_dataset->recordCount();
        connect(m_dataset, &datastore::Dataset::rowsReset, this, &DatasetModel::reset);
        connect(m_dataset, &datastore::Dataset::rowInserted, this, &DatasetModel::rowInserted);
        connect(m_dataset, &datastore::Dataset::rowRemoved, this, &DatasetModel::rowRemoved);
        connect(m_dataset, &datastore::Dataset::rowChanged, this, &DatasetModel::rowChanged);
        // The QPointer already reads null when destroyed is emitted, so this reset leaves a table
        // with no rows.
        connect(m_dataset, &QObject::destroyed, this, &DatasetModel::reset);
    }
}

void DatasetModel::resolveColumns()
{
    if (m_allFields) {
        m_columns.clear();
        if (m_dataset) {
            for (const datastore::FieldInfo &f : m_dataset->fields())
                m_columns.push_back({f.name, f.name, ColumnFormat::Auto});
        }
    }
    m_fieldIndex.clear();
    m_formats.clear();
    for (const GridColumn &c : m_columns) {
        const int i = m_dataset ? m_dataset->fieldIndex(c.field) : -1;
        m_fieldIndex.push_back(i);
        // A column whose field is missing gets format treatment as text, and data() shows it
        // blank.
        const QMetaType::Type type = i >= 0 ? m_dataset->fields()[size_t(i)].type : QMetaType::QString;
        m_formats.push_back(resolveFormat(c.format, type));
    }
}

int DatasetModel::columnOf(const QString &field) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

ColumnFormat DatasetModel::columnFormat(int column) const
{
    return column >= 0 && column < m_formats.size() ? m_formats[column] : ColumnFormat::Text;
}

void DatasetModel::reset()
{
    beginResetModel();
    // A dataset that was reopened with another select brings other fields.
    resolveColumns();
    m_rows = m_dataset ? m_dataset->recordCount() : 0;
    m_removing = -1;
    endResetModel();
}

void DatasetModel::rowInserted(int row)
{
    // A row equal to m_rows is an append: with 5 rows, 5 is accepted and 6 causes a reset.
    if (!m_dataset || row < 0 || row > m_rows) {
        reset();
        return;
    }
    beginInsertRows({}, row, row);
    m_rows = m_dataset->recordCount();
    endInsertRows();
}

void DatasetModel::rowRemoved(int row)
{
    if (!m_dataset || row < 0 || row >= m_rows) {
        reset();
        return;
    }
    // Must be set before beginRemoveRows, during which views may still read cells. When row 2 of 5
    // goes, model rows 3 and 4 read dataset rows 2 and 3, and row 2 itself reads blank.
    m_removing = row;
    beginRemoveRows({}, row, row);
    m_removing = -1;
    m_rows = m_dataset->recordCount();
    endRemoveRows();
}

void DatasetModel::rowChanged(int row)
{
    // Without columns there is no last cell to name in dataChanged.
    if (row < 0 || row >= m_rows || m_columns.isEmpty())
        return;
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int DatasetModel::datasetRow(int modelRow) const
{
    if (m_removing >= 0 && modelRow > m_removing)
        return modelRow - 1;
    if (m_removing >= 0 && modelRow == m_removing)
        return -1;
    return modelRow;
}

int DatasetModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

int DatasetModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    // checkIndex also refuses indexes of another model or beyond the current size, so the list
    // lookups below stay in range.
    if (!m_dataset || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int field = m_fieldIndex[index.column()];
    const int row = datasetRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return field < 0 || row < 0 ? QString() : formatCell(m_dataset->value(row, field), m_formats[index.column()]);
    case ValueRole:
        return field < 0 || row < 0 ? QVariant() : m_dataset->value(row, field);
    case Qt::TextAlignmentRole:
        return cellAlignment(m_formats[index.column()]);
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return columnHeaderData(m_columns[section], role);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const { return readOnlyCellFlags(index); }

} // namespace zelvio::ui
