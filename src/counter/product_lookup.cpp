/*
 * Looks up one product by its barcode and turns the row into typed fields plus a status. A missing
 * row and a passive product are ordinary results with a message for the cashier, not exceptions.
 */
#include "counter/product_lookup.h"

#include "counter/counter_messages.h"
#include "datastore/connection.h"
#include "util/fixed_point.h"
#include "util/variant_numbers.h"

namespace zelvio::counter {

const QString ProductLookup::sql = QStringLiteral(
    "select URUN_ID, URUN_BARKOD, BARKOD_TIP, URUN_TANIM, URUN_MARKA, URUN_BIRIM, URUN_MIKTAR, "
    "URUN_SATISFIYAT, URUN_ALISFIYAT, URUN_KDV, URUN_DURUM, UNIGUID "
    "from urunler where URUN_BARKOD = :BARKOD");

LookupResult ProductLookup::find(const QString &key) const
{
    LookupResult result;
    // The key is bound as a parameter, so a quote in a scanned code stays part of the value and
    // cannot change the statement.
    const datastore::ResultSet rs = m_connection.query(sql, {{QStringLiteral("BARKOD"), key}});
    if (rs.rows.empty()) {
        // The status needs no setting here, because a new LookupResult starts as NotFound.
        result.message = QString::fromUtf16(kNotFoundMessage);
        return result;
    }
    // The barcode is unique, so the first row is the only one.
    const datastore::Row &row = rs.rows.front();
    const auto at = [&](const char *name) -> const QVariant & {
        return row[static_cast<std::size_t>(rs.fieldIndex(QLatin1String(name)))];
    };
    ProductRow &p = result.product;
    p.id = util::VarToInt(at("URUN_ID"));
    p.barcode = at("URUN_BARKOD").toString();
    p.barcodeKind = at("BARKOD_TIP").toString();
    p.name = at("URUN_TANIM").toString();
    p.brand = at("URUN_MARKA").toString();
    p.unit = at("URUN_BIRIM").toString();
    // Read exactly whichever way the data layer hands DECIMAL columns over (a double through its 15
    // digits, or the fixed-point value itself).
    p.stock = util::Quantity::fromVariant(at("URUN_MIKTAR"));
    p.salePrice = util::Money::fromVariant(at("URUN_SATISFIYAT"));
    p.purchasePrice = util::Money::fromVariant(at("URUN_ALISFIYAT"));
    p.vatRate = util::VarToInt(at("URUN_KDV"));
    p.status = at("URUN_DURUM").toString();
    p.photoKey = at("UNIGUID").toString();

    // Decided only after the product is filled, so a passive one still carries its name and photo
    // key. Only the exact text "Pasif" is passive; an empty or different status gives Found.
    if (p.isPassive()) {
        result.status = LookupStatus::Passive;
        result.message = QString::fromUtf16(kPassiveProductMessage);
    } else {
        result.status = LookupStatus::Found;
    }
    return result;
}

} // namespace zelvio::counter
