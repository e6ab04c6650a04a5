#include "reference/product_rename.h"

#include "datastore/connection.h"
#include "datastore/dataset.h"

namespace zelvio::reference {

ProductRename brandRename()
{
    return {QStringLiteral("MARKA_ADI"),
            QStringLiteral("update urunler set URUN_MARKA = :NEW_MARKA where URUN_MARKA = :OLD_MARKA"),
            QStringLiteral("MARKA")};
}

ProductRename unitRename()
{
    return {QStringLiteral("BIRIM_ADI"),
            QStringLiteral("update urunler set URUN_BIRIM = :NEW_BIRIM where URUN_BIRIM = :OLD_BIRIM"),
            QStringLiteral("BIRIM")};
}

ProductRename vatRename()
{
    return {QStringLiteral("KDV_ORAN"), QStringLiteral("update urunler set URUN_KDV = :NEW_KDV where URUN_KDV = :OLD_KDV"),
            QStringLiteral("KDV")};
}

void saveRenaming(datastore::Connection &connection, datastore::Dataset &dataset, const ProductRename &rename)
{
    if (!dataset.isEditing())
        return;
    bool posted = false;
    try {
        datastore::Transaction t(connection);
        const bool editing = dataset.state() == datastore::Dataset::State::Edit;
        // A case change ("abc" to "ABC") is a rename too, although the collation finds both alike.
        if (editing && !rename.isEmpty()) {
            const QVariant before = dataset.oldValue(rename.field);
            const QVariant after = dataset.value(rename.field);
            dataset.post();
            posted = true;
            if (before.toString() != after.toString()) {
                connection.exec(rename.sql, {{QStringLiteral("NEW_") + rename.param, after},
                                             {QStringLiteral("OLD_") + rename.param, before}});
            }
        } else {
            dataset.post();
            posted = true;
        }
        t.commit();
    } catch (...) {
        if (posted) {
            // The row left editing, but the transaction that saved it was undone.
            try {
                dataset.refresh();
            } catch (...) {
                // The original failure is the one to report.
            }
        }
        throw;
    }
}

bool usedByProducts(datastore::Connection &connection, const QString &column, const QString &value)
{
    // `column` is one of two fixed names from this library, never user text.
    const QString sql = QStringLiteral("select 1 from urunler where %1 = :VALUE limit 1").arg(column);
    return connection.scalar(sql, {{QStringLiteral("VALUE"), value}}).isValid();
}

} // namespace zelvio::reference
