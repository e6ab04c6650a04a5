/*
 * Reads the weighed products from the database into plain structs for the scale exports. The order
 * asked for picks one of two queries, and a single loop serves both because columns are found by
 * name and the label kind is optional.
 */
#include "devices/scale_export_query.h"

#include "datastore/connection.h"

namespace zelvio::devices {

namespace {

// The where clause already limits the rows to defined prefixes, so the left join finds a
// definition for each; a prefix defined twice would return its products twice.
const QString kJoinedSql = QStringLiteral(
    "select u.URUN_BARKOD, u.URUN_TANIM, u.URUN_OZELKOD, u.URUN_SATISFIYAT, cf.NPLU_FMTURU from urunler u "
    "left join nonplu_setup cf on cf.NPLU_NO = substr(u.URUN_BARKOD, 1, 2) "
    "where substr(u.URUN_BARKOD, 1, 2) in (select NPLU_NO from nonplu_setup) "
    "order by substr(u.URUN_BARKOD, 1, 2), u.URUN_BARKOD");

const QString kPlainSql = QStringLiteral(
    "select URUN_BARKOD, URUN_TANIM, URUN_OZELKOD, URUN_SATISFIYAT from urunler "
    "where substr(URUN_BARKOD, 1, 2) in (select NPLU_NO from nonplu_setup) "
    "order by URUN_ID");

} // namespace

ScaleExportProducts readScaleExportProducts(datastore::Connection &connection, ScaleExportOrder order)
{
    const bool joined = order == ScaleExportOrder::ByPrefixAndBarcode;
    const datastore::ResultSet rs = connection.query(joined ? kJoinedSql : kPlainSql);
    const int barcode = rs.fieldIndex(QStringLiteral("URUN_BARKOD"));
    const int name = rs.fieldIndex(QStringLiteral("URUN_TANIM"));
    const int specialCode = rs.fieldIndex(QStringLiteral("URUN_OZELKOD"));
    const int price = rs.fieldIndex(QStringLiteral("URUN_SATISFIYAT"));
    // The plain query has no such column; a negative index marks it as absent, and `valueKind`
    // then keeps its Unknown default.
    const int kind = rs.fieldIndex(QStringLiteral("NPLU_FMTURU"));

    ScaleExportProducts products;
    products.reserve(rs.rows.size());
    for (const datastore::Row &row : rs.rows) {
        ScaleExportProduct p;
        p.barcode = row[std::size_t(barcode)].toString();
        p.name = row[std::size_t(name)].toString();
        p.specialCode = row[std::size_t(specialCode)].toString();
        p.price = util::Money::fromVariant(row[std::size_t(price)]);
        if (kind >= 0)
            p.valueKind = nonPluValueKindFromText(row[std::size_t(kind)].toString());
        products.push_back(std::move(p));
    }
    return products;
}

} // namespace zelvio::devices
