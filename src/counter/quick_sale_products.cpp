/*
 * Runs one query for the products whose URUN_HSTUS is "Evet" and turns each row into a
 * QuickSaleProduct, in URUN_TANIM order.
 */
#include "counter/quick_sale_products.h"

#include "datastore/connection.h"
#include "util/variant_numbers.h"

namespace zelvio::counter {

QList<QuickSaleProduct> quickSaleProducts(datastore::Connection &connection)
{
    const datastore::ResultSet rs = connection.query(
        QStringLiteral("select URUN_ID, URUN_BARKOD, URUN_TANIM, UNIGUID from urunler "
                       "where URUN_HSTUS = :HSTUS order by URUN_TANIM"),
        {{QStringLiteral("HSTUS"), QStringLiteral("Evet")}});
    QList<QuickSaleProduct> out;
    for (const datastore::Row &row : rs.rows) {
        QuickSaleProduct p;
        // Columns are read by position, so the select list and these four lines have to change
        // together.
        p.id = util::VarToInt(row[0]);
        p.barcode = row[1].toString();
        p.name = row[2].toString();
        p.photoKey = row[3].toString();
        out.append(std::move(p));
    }
    return out;
}

} // namespace zelvio::counter
