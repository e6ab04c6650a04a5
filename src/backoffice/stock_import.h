#pragma once

#include "backoffice/stock_import_mapping.h"
#include "util/user_error.h"

#include <QString>
#include <functional>

namespace zelvio::datastore {
class Connection;
}

namespace zelvio::backoffice {

// A cell that cannot be imported (a text in a price, VAT or quantity column). The import stops and
// nothing of it is kept; the message names the cell the way the user sees it in the grid.
class StockImportError : public util::UserError {
public:
    StockImportError(int row, int column, const QString &message)
        : util::UserError(message), m_row(row), m_column(column) {}
    int row() const { return m_row; }       // grid row (= the sheet's row number)
    int column() const { return m_column; } // grid column, 0-based

private:
    int m_row;
    int m_column;
};

using platform::columnLetters;

// Writes the rows of the import grid into the product table: each row with a barcode becomes a new
// product, or updates the product that already has that barcode. An existing product keeps its stock
// and the fields no column feeds; a new one gets the defaults for them. Values are normalised as the
// user would expect (numbers read in the program's format and written as database numbers, the unit
// cut to 10 characters) and written back into the grid, as the user then sees what was stored.
//
// The whole import is one transaction: a bad cell or a server error leaves the products as they were.
class StockImport {
public:
    // Called after each row with the number of rows done and the number to do.
    using Progress = std::function<void(int done, int total)>;

    StockImport(datastore::Connection &connection, ImportGrid &grid);

    // The message of the first failing start check (see importStartError), or empty.
    QString startError(int startRow) const;

    // Imports grid rows `startRow` to the last. Returns the number of products written (rows without
    // a barcode are skipped). Throws StockImportError for a failed check or a bad cell, and passes on
    // what the connection throws for a server error; in every case nothing of the import is kept.
    int run(int startRow, const Progress &progress = {});

    // The columns the insert names, in order: the kind, the defaulted fields, the mapped ones.
    QStringList columns() const;
    // What a row whose barcode exists already changes: fixed field names, no values.
    QString updateClause() const;

private:
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    // The values of one grid row in columns() order, normalised (and written back into the grid);
    // empty when the row has no barcode.
    QStringList rowValues(int row);

    datastore::Connection &m_c;
    ImportGrid &m_grid;
    ImportMapping m_mapping;
};

} // namespace zelvio::backoffice
