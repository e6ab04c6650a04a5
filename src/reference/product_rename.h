#pragma once

#include <QString>

namespace zelvio::datastore {
class Connection;
class Dataset;
} // namespace zelvio::datastore

namespace zelvio::reference {

// Products keep their brand, unit and VAT rate as values, not as references, so renaming a row of
// those tables has to rename it in every product too. `sql` updates `urunler` from the value
// bound as `:NEW_<param>` to the one bound as `:OLD_<param>`; `field` is the table's column whose
// change triggers it.
struct ProductRename {
    QString field;
    QString sql;
    QString param;

    bool isEmpty() const { return sql.isEmpty(); }
};

// The renames of the three tables whose values products carry.
ProductRename brandRename();
ProductRename unitRename();
ProductRename vatRename();

// Saves the row being inserted or edited. When an existing row's `rename.field` changed, the
// products are renamed in the same transaction: either both are stored or neither is. When the save
// fails the row stays in editing; when it fails after the row was saved (at the commit) the dataset
// is read again, so it never shows a value the database does not hold.
void saveRenaming(datastore::Connection &connection, datastore::Dataset &dataset, const ProductRename &rename);

// Whether any product holds `value` in `column` ("URUN_MARKA" or "URUN_BIRIM", fixed in code).
bool usedByProducts(datastore::Connection &connection, const QString &column, const QString &value);

} // namespace zelvio::reference
