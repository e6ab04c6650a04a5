/*
 * Tests the rules behind the product card without opening the card. Barcode detection, the next
 * article code and the choice lists read definitions from the database, so those tests use a
 * fixture that inserts them. Price calculation, refusals, the lookup condition and the photo key
 * are plain functions tested on values alone. Prices and rates are written as decimal text and
 * compared as Money, which keeps binary rounding out of the expected results.
 */
#include "products/product_card_rules.h"
#include "products/products_texts.h"

#include "barcode/barcode_kind.h"
#include "db_test.h"

#include <gtest/gtest.h>

namespace zelvio::products {
namespace {

using util::Money;
using util::Rate;

// Adds scale definitions and barcode kinds to the test database; each is given only to the
// products a test names.
class ProductRulesTest : public test::DbTest {
protected:
    // productLength counts the digits after the prefix. Prefix 27 with length 5 gives a short code
    // of 2 + 5 = 7 digits.
    void addScaleDefinition(const QString &prefix, int productLength)
    {
        db().exec(QStringLiteral("insert into nonplu_setup (NPLU_NO, NPLU_BARKODTIP, NPLU_PLUBOYUT, NPLU_FMBOYUT, "
                                 "NPLU_FMTURU) values (:NO, 'EAN-13', :P, 5, 'Miktar')"),
                  {{QStringLiteral("NO"), prefix}, {QStringLiteral("P"), productLength}});
    }
    // Updates by barcode, so the product has to be added first; with no such row the statement
    // changes nothing and raises no error.
    void setKind(const QString &barcode, const QString &kind)
    {
        db().exec(QStringLiteral("update urunler set BARKOD_TIP = :K where URUN_BARKOD = :B"),
                  {{QStringLiteral("K"), kind}, {QStringLiteral("B"), barcode}});
    }
};

TEST_F(ProductRulesTest, ScalePrefixCutsOrRefusesByTheDefinitionsLength)
{
    addScaleDefinition(QStringLiteral("27"), 5);
    addScaleDefinition(QStringLiteral("28"), 6);

    // Two prefix digits and five product digits are exactly the 7 the definition asks for, so the
    // code is kept as it is.
    BarcodeDetection d = detectBarcode(db(), QStringLiteral("2712345"), {});
    EXPECT_FALSE(d.tooShortForScale);
    EXPECT_EQ(d.kind, barcode::kind::NonPlu);
    EXPECT_EQ(d.barcode, QStringLiteral("2712345"));

    // A whole scale label becomes the product's short code.
    d = detectBarcode(db(), QStringLiteral("2712345012508"), {});
    EXPECT_EQ(d.kind, barcode::kind::NonPlu);
    EXPECT_EQ(d.barcode, QStringLiteral("2712345"));

    // Prefix 28 asks for 2 + 6 = 8 digits and this code has 7. It is flagged, gets no kind and
    // comes back unchanged, so the user can correct it.
    d = detectBarcode(db(), QStringLiteral("2812345"), {});
    EXPECT_TRUE(d.tooShortForScale);
    EXPECT_EQ(d.barcode, QStringLiteral("2812345"));
    EXPECT_TRUE(d.kind.isEmpty());

    // Without a definition for its prefix a code is what its digits say.
    d = detectBarcode(db(), QStringLiteral("2912345678901"), {});
    EXPECT_EQ(d.kind, barcode::kind::Ean13);
    EXPECT_EQ(d.barcode, QStringLiteral("2912345678901"));
}

// Short digit codes are filled to six places. "0" would become 000000, so it stays as typed but
// still counts as an article code.
TEST_F(ProductRulesTest, ArticleCodesArePaddedExceptToAllZeros)
{
    BarcodeDetection d = detectBarcode(db(), QStringLiteral("123"), {});
    EXPECT_EQ(d.kind, barcode::kind::Article);
    EXPECT_EQ(d.barcode, QStringLiteral("000123"));
    // "27" padded is 000027: no scale prefix any more.
    addScaleDefinition(QStringLiteral("27"), 5);
    EXPECT_EQ(detectBarcode(db(), QStringLiteral("27"), {}).barcode, QStringLiteral("000027"));
    d = detectBarcode(db(), QStringLiteral("0"), {});
    EXPECT_EQ(d.kind, barcode::kind::Article);
    EXPECT_EQ(d.barcode, QStringLiteral("0"));
    EXPECT_TRUE(detectBarcode(db(), QString(), {}).kind.isEmpty());
}

TEST_F(ProductRulesTest, NextArticleCodeIsTheHighestArticlePlusOne)
{
    // With no article codes in the table numbering starts at 1, filled to six places.
    EXPECT_EQ(nextArticleCode(db()), QStringLiteral("000001"));
    addProduct(QStringLiteral("000123"));
    addProduct(QStringLiteral("99"));
    addProduct(QStringLiteral("8690000000012")); // not an article code
    setKind(QStringLiteral("000123"), barcode::kind::Article);
    setKind(QStringLiteral("99"), barcode::kind::Article);
    setKind(QStringLiteral("8690000000012"), barcode::kind::Ean13);
    // The codes are compared as numbers: as text "99" would rank above "000123". The EAN-13 code
    // is larger than both but does not count because of its kind.
    EXPECT_EQ(nextArticleCode(db()), QStringLiteral("000124"));
    addProduct(QStringLiteral("1234567"));
    setKind(QStringLiteral("1234567"), barcode::kind::Article);
    // Six places are a minimum, not a limit: a seven-digit code is simply raised by one.
    EXPECT_EQ(nextArticleCode(db()), QStringLiteral("1234568"));
}

// The second argument is the value the product already has. An entry out of use is offered only
// when it is that value, and it then appears in its sorted place.
TEST_F(ProductRulesTest, ListsOfferWhatIsInUseAndTheProductsOwn)
{
    db().exec(QStringLiteral("insert into olcu_birim (BIRIM_ADI, BIRIM_DURUM) values ('KOLİ', 'Kullanım Dışı'), "
                             "('PAKET', 'Kullanımda')"));
    db().exec(QStringLiteral("insert into markalar (MARKA_ADI, MARKA_DURUM) values ('ESKİ', 'Kullanım Dışı'), "
                             "('YENİ', 'Kullanımda')"));
    // ADET and KG are not inserted here; they come with the test database.
    EXPECT_EQ(unitNames(db(), {}), (QStringList{QStringLiteral("ADET"), QStringLiteral("KG"), QStringLiteral("PAKET")}));
    EXPECT_EQ(unitNames(db(), QStringLiteral("KOLİ")),
              (QStringList{QStringLiteral("ADET"), QStringLiteral("KG"), QStringLiteral("KOLİ"), QStringLiteral("PAKET")}));
    EXPECT_EQ(brandNames(db(), {}), QStringList{QStringLiteral("YENİ")});
    EXPECT_EQ(brandNames(db(), QStringLiteral("ESKİ")), (QStringList{QStringLiteral("ESKİ"), QStringLiteral("YENİ")}));

    const std::vector<VatEntry> vat = vatEntries(db());
    // Asserted first because the lines below index up to vat[3].
    ASSERT_EQ(vat.size(), 4u);
    EXPECT_EQ(vat[0].text, QStringLiteral("KDV %20 (%20)"));
    EXPECT_EQ(vat[0].rate, 20);
    EXPECT_EQ(vat[3].rate, 0);
}

// Margin and VAT are percentages, the prices amounts. The decimals are strings so that they reach
// Money and Rate exactly as written.
struct MarginCase {
    const char *purchase;
    const char *margin;
    int vat;
    const char *sale;
};

class MarginPrice : public ::testing::TestWithParam<MarginCase> {};

// The price is purchase × (1 + margin/100) × (1 + VAT/100), rounded to two places. 10 with 25 and
// 20 gives 10 × 1.25 × 1.20 = 15, and 3.33 with 10 and 18 gives 4.32234, so 4.32.
TEST_P(MarginPrice, PurchaseTimesMarginTimesVat)
{
    const MarginCase &c = GetParam();
    EXPECT_EQ(marginPrice(Money::parseDb(QString::fromLatin1(c.purchase)), Rate::parseDb(QString::fromLatin1(c.margin)), c.vat),
              Money::parseDb(QString::fromLatin1(c.sale)));
}

INSTANTIATE_TEST_SUITE_P(Cases, MarginPrice,
                         ::testing::Values(MarginCase{"10", "25", 20, "15"}, MarginCase{"10", "25", 0, "12.5"},
                                           MarginCase{"3.33", "10", 18, "4.32"}, MarginCase{"0.10", "12.5", 1, "0.11"},
                                           // Exactly half a kuruş goes up; in doubles these are just below it.
                                           MarginCase{"1.15", "10", 0, "1.27"}, MarginCase{"2.05", "10", 0, "2.26"},
                                           MarginCase{"0.15", "50", 0, "0.23"}, MarginCase{"0.75", "70", 0, "1.28"},
                                           // One rounding of the whole price: 0,0045 × 1,11 is 0,004995;
                                           // rounding the margin step to four places first made it
                                           // 0,0050 and the price 0,01.
                                           MarginCase{"0.0045", "11", 0, "0"},
                                           MarginCase{"0.0045", "11.11", 0, "0"},
                                           MarginCase{"0.0045", "12", 0, "0.01"}));

// The order of the checks decides which message is seen when several values are missing: the
// margin comes before the purchase price, and the purchase price before the sale price.
TEST(ProductRules, RefusalsInTheCardsOrder)
{
    EXPECT_EQ(marginRefusal(Rate::fromInt(-1), Money::fromInt(10)), text::NoMarginMessage);
    EXPECT_EQ(marginRefusal(Rate(), Money()), text::NoMarginMessage);
    EXPECT_EQ(marginRefusal(Rate::fromInt(25), Money()), text::NoPurchasePriceForMargin);
    // The smallest positive rate is already accepted; only zero and negative margins are refused.
    EXPECT_TRUE(marginRefusal(Rate::fromUnits(1), Money::fromInt(10)).isEmpty());

    EXPECT_EQ(priceRefusal(Money(), Money()), text::NoPurchasePriceMessage);
    EXPECT_EQ(priceRefusal(Money::fromInt(-1), Money::fromInt(5)), text::NoPurchasePriceMessage);
    EXPECT_EQ(priceRefusal(Money::fromInt(1), Money()), text::NoSalePriceMessage);
    EXPECT_TRUE(priceRefusal(Money::fromInt(1), Money::fromInt(2)).isEmpty());
}

// The kind and the number both count. ABC-1234 and 2712345 are longer than six characters and are
// refused for their kind, while 30001237 is a valid EAN-8 refused for its number.
TEST(ProductRules, LookupOnlyForRetailCodesLongerThanSix)
{
    using namespace barcode::kind;
    EXPECT_TRUE(lookupApplies(Ean13, QStringLiteral("8690000000012")));
    EXPECT_TRUE(lookupApplies(Ean8, QStringLiteral("96385074")));
    EXPECT_FALSE(lookupApplies(Ean8, QStringLiteral("30001237"))); // the shop's own label
    EXPECT_TRUE(lookupApplies(UpcE, QStringLiteral("01234565")));
    EXPECT_FALSE(lookupApplies(Article, QStringLiteral("000123")));
    EXPECT_FALSE(lookupApplies(Code128, QStringLiteral("ABC-1234")));
    EXPECT_FALSE(lookupApplies(NonPlu, QStringLiteral("2712345")));
}

TEST(ProductRules, PhotoKeyIsPFollowedByDigits)
{
    const QString key = newPhotoKey();
    ASSERT_TRUE(key.startsWith(QLatin1Char('p')));
    EXPECT_GT(key.size(), 1); // the hex digits of a GUID that are decimal digits: how many varies
    for (const QChar c : key.mid(1))
        EXPECT_TRUE(c.isDigit());
    // Photo files carry this key in their names, so two products must not get the same one.
    EXPECT_NE(newPhotoKey(), key);
}

} // namespace
} // namespace zelvio::products
