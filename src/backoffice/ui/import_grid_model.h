#pragma once

#include "backoffice/stock_import_mapping.h"

#include <QAbstractTableModel>

namespace zelvio::backoffice {

// The spreadsheet import's grid as an editable table: row 0 is the mapping row (yellow, bold), the
// rows below it the sheet's cells as texts. Columns are headed with the sheet's letters, rows with
// the sheet's row numbers, so a message about "row 37, column D" points at what the user sees.
class ImportGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ImportGridModel(QObject *parent = nullptr);

    // The sheet's rows below a new, empty mapping row, with one empty column added at the right.
    void setSheet(const platform::SheetCells &sheet);
    void clear();
    ImportGrid &grid() { return m_grid; }
    const ImportGrid &grid() const { return m_grid; }
    // Tells the view that the cells changed behind its back (the import writes normalised values).
    void gridChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    ImportGrid m_grid;
    int m_columns = 0;
};

} // namespace zelvio::backoffice
