/*
 * Runs the product lookup and the reading of scale definitions against a test database. Each test
 * puts its rows in through addProduct or plain SQL, calls the code once or more and compares the
 * result with exact decimal values. A lookup reports a status, a message and a product row, and
 * the tests fix which of these are filled for a found, a passive and an unknown code.
 */
#include "counter/counter_messages.h"
#include "counter/nonplu_source.h"
#include "counter/product_lookup.h"
#include "db_test.h"

#include <gtest/gtest.h>

namespace zelvio::counter {
namespace {

class ProductLookupTest : public zelvio::test::DbTest {};

TEST_F(ProductLookupTest, FoundProductCarriesTheFieldsTheBasketNeeds)
{
    const int id = addProduct(QStringLiteral("8690000000012"), QStringLiteral("ÇAY 1 KG"), 12.345, 7.5, 18);
    // Sets the columns that the addProduct call leaves out, each to a recognisable value, so that
    // two fields swapped in the reading would show. UNIGUID is the one that arrives as photoKey.
    db().exec(QStringLiteral("update urunler set URUN_MARKA = 'ÇAYKUR', BARKOD_TIP = 'EAN-13', UNIGUID = 'G1', "
                             "URUN_ALISFIYAT = 6.789 where URUN_ID = :ID"),
              {{QStringLiteral("ID"), id}});

    const LookupResult r = ProductLookup(db()).find(QStringLiteral("8690000000012"));
    ASSERT_EQ(r.status, LookupStatus::Found);
    EXPECT_TRUE(r.message.isEmpty());
    const ProductRow &p = r.product;
    EXPECT_EQ(p.id, id);
    EXPECT_EQ(p.barcode, QStringLiteral("8690000000012"));
    EXPECT_EQ(p.barcodeKind, QStringLiteral("EAN-13"));
    EXPECT_EQ(p.name, QStringLiteral("ÇAY 1 KG"));
    EXPECT_EQ(p.brand, QStringLiteral("ÇAYKUR"));
    EXPECT_EQ(p.unit, QStringLiteral("ADET"));
    EXPECT_EQ(p.stock, util::Quantity::parseDb(QStringLiteral("7.5")));
    EXPECT_EQ(p.salePrice, util::Money::parseDb(QStringLiteral("12.345")));
    EXPECT_EQ(p.purchasePrice, util::Money::parseDb(QStringLiteral("6.789")));
    EXPECT_EQ(p.vatRate, 18);
    EXPECT_EQ(p.status, QStringLiteral("Aktif"));
    EXPECT_EQ(p.photoKey, QStringLiteral("G1"));
}

// Prices with every place the column holds, and the largest amount the counter shows, come through
// unchanged whichever way the data layer hands DECIMAL values over.
TEST_F(ProductLookupTest, PricesAndStockAreReadExactly)
{
    const int id = addProduct(QStringLiteral("1"));
    // The numbers are bound as text so that they do not pass through a double on their way in; a
    // rounding seen below then comes from the reading side.
    db().exec(QStringLiteral("update urunler set URUN_SATISFIYAT = :F, URUN_ALISFIYAT = :A, URUN_MIKTAR = :M "
                             "where URUN_ID = :ID"),
              {{QStringLiteral("F"), QStringLiteral("99999999.9999")},
               {QStringLiteral("A"), QStringLiteral("0.0001")},
               {QStringLiteral("M"), QStringLiteral("-123456.789")},
               {QStringLiteral("ID"), id}});
    const ProductRow p = ProductLookup(db()).find(QStringLiteral("1")).product;
    EXPECT_EQ(p.salePrice, util::Money::parseDb(QStringLiteral("99999999.9999")));
    EXPECT_EQ(p.purchasePrice, util::Money::parseDb(QStringLiteral("0.0001")));
    EXPECT_EQ(p.stock, util::Quantity::parseDb(QStringLiteral("-123456.789")));
}

TEST_F(ProductLookupTest, PassiveProductIsReportedWithItsRow)
{
    const int id = addProduct(QStringLiteral("123456"));
    db().exec(QStringLiteral("update urunler set URUN_DURUM = 'Pasif' where URUN_ID = :ID"), {{QStringLiteral("ID"), id}});
    const LookupResult r = ProductLookup(db()).find(QStringLiteral("123456"));
    EXPECT_EQ(r.status, LookupStatus::Passive);
    // The row is filled in although the product is refused, so a caller must go by the status and
    // not by the presence of a product.
    EXPECT_EQ(r.product.id, id);
    EXPECT_EQ(r.message, QString::fromUtf16(kPassiveProductMessage));
}

TEST_F(ProductLookupTest, UnknownCodeIsNotFound)
{
    addProduct(QStringLiteral("123456"));
    // "12345" is the beginning of the stored code and must not match, since the whole code counts.
    // The quoted key would match each row if it were pasted into the SQL text; as a bound value it
    // is just an unknown code.
    for (const QString &key : {QStringLiteral("000042"), QStringLiteral("12345"), QStringLiteral("' or '1'='1")}) {
        const LookupResult r = ProductLookup(db()).find(key);
        EXPECT_EQ(r.status, LookupStatus::NotFound) << key.toStdString();
        EXPECT_EQ(r.message, QString::fromUtf16(kNotFoundMessage));
        // An id of 0 marks the row as empty.
        EXPECT_EQ(r.product.id, 0);
    }
}

TEST_F(ProductLookupTest, DefinitionsAreReadForTheScalePrefixesOnly)
{
    // Three rows of which one may come back: 27 is kept, while the one-digit 3 and 19 are left
    // out.
    db().exec(QStringLiteral("insert into nonplu_setup (NPLU_NO, NPLU_BARKODTIP, NPLU_PLUBOYUT, NPLU_FMBOYUT, "
                             "NPLU_FMTURU, NPLU_KONTROL_HANESI, NPLU_ONDALIKBOYUT) values "
                             "('27', 'EAN-13', 5, 4, 'Fiyat', 1, 3), ('3', 'EAN-13', 5, 5, 'Miktar', 0, 3), "
                             "('19', 'EAN-13', 5, 5, 'Miktar', 0, 3)"));
    const auto defs = readNonPluDefinitions(db());
    // Fatal, because the checks below read the first element.
    ASSERT_EQ(defs.size(), 1);
    EXPECT_EQ(defs[0].prefix, 27);
    EXPECT_EQ(defs[0].productLength, 5);
    EXPECT_EQ(defs[0].checkDigitLength, 1);
    EXPECT_EQ(defs[0].valueLength, 4);
    // The kind is stored as a word: 'Fiyat' in the table becomes Price.
    EXPECT_EQ(defs[0].valueKind, devices::NonPluValueKind::Price);
    EXPECT_EQ(defs[0].decimals, 3);
}

} // namespace
} // namespace zelvio::counter
