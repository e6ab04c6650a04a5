/*
 * Records sales through the fixture's database and reads back the islem rows and the product stock
 * to see what was really stored. Test data takes one path: basketLine builds a priced line,
 * saleRows turns the lines and a receipt discount into rows, and record writes those rows under a
 * header. The failure tests depend on a sale being whole or absent, so they check rows, stock and
 * the prompter together. Products must be added first, because their ids go into the lines.
 */
#include "sale/sale_recorder.h"
#include "sale/sale_texts.h"

#include "datastore/errors.h"
#include "db_test.h"

#include <gtest/gtest.h>

using namespace zelvio;
using util::Money;

namespace {

class SaleRecorderTest : public test::DbTest {
protected:
    // Fills the cells a till would have filled. The amount is price times quantity, while the VAT
    // and the purchase price are per unit: price "100" with quantity "2" gives amount 200, VAT 20
    // (20 percent of 100) and purchase price 50. The tests below expect exactly these figures, so
    // a change here changes their expected values too.
    counter::BasketLine basketLine(int productId, const QString &barcode, const char *price, const char *quantity = "1")
    {
        using C = counter::BasketColumn;
        counter::BasketLine l;
        // Prices and quantities come in as decimal text and are parsed, so no binary
        // floating-point rounding gets into the expected amounts.
        const Money p = Money::parseDb(QString::fromLatin1(price));
        const util::Quantity q = util::Quantity::parseDb(QString::fromLatin1(quantity));
        l.cell(C::cURUNID) = productId;
        l.cell(C::cBARKOD) = barcode;
        l.cell(C::cBIRIM) = QStringLiteral("ADET");
        l.cell(C::cMARKA) = QStringLiteral("Marka");
        l.cell(C::cADET) = QVariant::fromValue(q);
        l.cell(C::cBRFIYAT) = QVariant::fromValue(p);
        l.cell(C::cTUTAR) = QVariant::fromValue(p * q);
        l.cell(C::cKDVORAN) = 20;
        l.cell(C::cLINE_KDV) = QVariant::fromValue(p.percent(util::Rate::fromInt(20), 2));
        l.cell(C::cALISFIYAT) = QVariant::fromValue(p.dividedBy(2, 2));
        return l;
    }

    // The names are in lower case on purpose, with both a dotless ı and a dotted i. The stored row
    // must hold "AYŞE ILIK" and "KASİYER", which only Turkish upper-casing produces.
    sale::SaleHeader header(const char16_t *kind = sale::kSaleKind)
    {
        return {QString::fromUtf16(kind), QString::fromUtf16(sale::kCashPayment), QStringLiteral("ayşe ılık"),
                QStringLiteral("kasiyer")};
    }

    qint64 rowCount() { return scalar(QStringLiteral("select count(*) from islem")).toLongLong(); }
};

} // namespace

TEST_F(SaleRecorderTest, WritesOneRowPerLineAndTheTriggersMoveTheStock)
{
    const int a = addProduct(QStringLiteral("8690000000011"), QStringLiteral("Çay"), 100, 10);
    const int b = addProduct(QStringLiteral("8690000000028"), QStringLiteral("Simit"), 1, 10);
    sale::SaleRecorder recorder(db());
    // The discount of 20 is split equally over the two lines, 10 each, whatever they cost. The
    // first row becomes 200 - 10 = 190 and the second 1 - 10 = -9, so a negative row amount is a
    // valid result.
    recorder.record(header(), sale::saleRows({basketLine(a, QStringLiteral("8690000000011"), "100", "2"),
                                              basketLine(b, QStringLiteral("8690000000028"), "1")},
                                             Money::fromInt(20)));

    // The last three columns are evaluated by the server, so the date is compared with the
    // server's own day and each condition comes back as 1 when it holds. Ordering by ISLEM_ID
    // gives the rows in the order they were inserted.
    const auto rows = db().query(QStringLiteral(
        "select ISLEM_TURU, ISLEM_ODEME_TURU, ISLEM_URUNREF, ISLEM_BARKOD, ISLEM_BIRIM, ISLEM_MARKA, ISLEM_ISKONTO, "
        "ISLEM_KDVORAN, ISLEM_KDVTUTAR, ISLEM_MIKTAR, ISLEM_BIRIMFIYAT, ISLEM_TUTAR, ISLEM_ALISFIYAT, ISLEM_PLASIYER, "
        "SYS_EKLEYEN, ISLEM_TARIH = CURRENT_DATE, ISLEM_SAAT is not null, SYS_ETARIH is not null "
        "from islem order by ISLEM_ID")).rows;
    // This has to be an ASSERT: the checks below index rows[0] and rows[1], which would be out of
    // bounds if fewer rows came back.
    ASSERT_EQ(rows.size(), 2u);
    const auto &r = rows[0];
    EXPECT_EQ(r[0].toString(), QStringLiteral("Satış"));
    EXPECT_EQ(r[1].toString(), QStringLiteral("Nakit Ödeme"));
    EXPECT_EQ(r[2].toInt(), a);
    EXPECT_EQ(r[3].toString(), QStringLiteral("8690000000011"));
    EXPECT_EQ(r[4].toString(), QStringLiteral("ADET"));
    EXPECT_EQ(r[5].toString(), QStringLiteral("Marka"));
    EXPECT_EQ(Money::fromVariant(r[6]), Money::fromInt(10));
    EXPECT_EQ(r[7].toInt(), 20);
    // The VAT column holds the tax of one unit at the undiscounted price, 20 percent of 100, and
    // not that of the two units sold.
    EXPECT_EQ(Money::fromVariant(r[8]), Money::fromInt(20));
    EXPECT_EQ(util::Quantity::fromVariant(r[9]), util::Quantity::fromInt(2));
    EXPECT_EQ(Money::fromVariant(r[10]), Money::fromInt(100));
    EXPECT_EQ(Money::fromVariant(r[11]), Money::fromInt(190));
    EXPECT_EQ(Money::fromVariant(r[12]), Money::fromInt(50));
    EXPECT_EQ(r[13].toString(), QStringLiteral("AYŞE ILIK"));
    EXPECT_EQ(r[14].toString(), QStringLiteral("KASİYER"));
    EXPECT_EQ(r[15].toInt(), 1);
    EXPECT_EQ(r[16].toInt(), 1);
    EXPECT_EQ(r[17].toInt(), 1);
    EXPECT_EQ(Money::fromVariant(rows[1][11]), Money::fromInt(-9));
    // Stock falls by the quantity of the line: 10 - 2 = 8 and 10 - 1 = 9.
    EXPECT_EQ(stockOf(a), 8.0);
    EXPECT_EQ(stockOf(b), 9.0);
}

TEST_F(SaleRecorderTest, AReturnBringsTheGoodsBack)
{
    const int a = addProduct(QStringLiteral("8690000000011"), QStringLiteral("Çay"), 12.5, 10);
    sale::SaleRecorder recorder(db());
    // The quantity stays positive for a return; the kind in the header alone decides the
    // direction, so 3 units take the stock from 10 up to 13. The empty braces stand for a zero
    // discount.
    recorder.record(header(sale::kReturnKind), sale::saleRows({basketLine(a, QStringLiteral("8690000000011"), "12.5", "3")}, {}));
    EXPECT_EQ(scalar(QStringLiteral("select ISLEM_TURU from islem")).toString(), QStringLiteral("Satış İade"));
    EXPECT_EQ(stockOf(a), 13.0);
}

// A line the database refuses (here: a rule that stands for any failure on the third line) leaves no
// row of the sale and no stock change; once the cause is gone the same sale records each line once.
TEST_F(SaleRecorderTest, AFailingLineRecordsNothingAndTheRetryRecordsEachLineOnce)
{
    QList<counter::BasketLine> lines;
    std::vector<int> products;
    for (int i = 1; i <= 5; ++i) {
        // Padding the counter to two digits gives 13-digit codes from 8690000000001 to
        // 8690000000005. The third one must stay equal to the barcode named in the constraint
        // below, or nothing would fail.
        const QString code = QStringLiteral("86900000000%1").arg(i, 2, 10, QLatin1Char('0'));
        products.push_back(addProduct(code, QStringLiteral("Ürün %1").arg(i), 10, 100));
        lines << basketLine(products.back(), code, "10");
    }
    db().exec(QStringLiteral("alter table islem add constraint deneme_ucuncu check (ISLEM_BARKOD <> '8690000000003')"));
    // Starts at -1 so that a sale in which no row was written can be told apart from one that got
    // past row 0.
    int reached = -1;
    sale::SaleRecorder recorder(db());
    recorder.afterRow = [&](int row) { reached = row; };
    EXPECT_THROW(recorder.record(header(), sale::saleRows(lines, Money::fromInt(5))), datastore::SilentAbort);
    // Rows count from 0 and afterRow runs only once a row is in. Rows 0 and 1 were therefore
    // written before row 2 was refused, which proves that the empty table below comes from a
    // rollback and not from a failure before the first insert.
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(rowCount(), 0);
    for (int p : products)
        EXPECT_EQ(stockOf(p), 100.0);
    // The user sees a single message, and it appears when the transaction is already closed, so no
    // locks are held while the box waits for an answer.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_FALSE(prompter.shown[0].inTransaction);

    db().exec(QStringLiteral("alter table islem drop constraint deneme_ucuncu"));
    // The same recorder is used again, which also shows that a failed sale leaves it fit for the
    // next one.
    recorder.record(header(), sale::saleRows(lines, Money::fromInt(5)));
    EXPECT_EQ(rowCount(), 5);
    EXPECT_EQ(scalar(QStringLiteral("select count(distinct ISLEM_URUNREF) from islem")).toInt(), 5);
    // Five lines of 10 less the discount of 5 make 45. Rows left over from the first attempt would
    // raise this sum as well as the row count.
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("select sum(ISLEM_TUTAR) from islem"))), Money::fromInt(45));
    for (int p : products)
        EXPECT_EQ(stockOf(p), 99.0);
}

// Values reach the server as bound parameters: quotes and SQL in a salesperson's name are stored as typed.
TEST_F(SaleRecorderTest, TextsAreStoredAsTyped)
{
    const int a = addProduct(QStringLiteral("8690000000011"), QStringLiteral("Çay"), 1, 10);
    sale::SaleHeader h = header();
    h.salesperson = QStringLiteral("o'neil'); delete from urunler; --");
    sale::SaleRecorder(db()).record(h, sale::saleRows({basketLine(a, QStringLiteral("8690000000011"), "1")}, {}));
    // The quotes and the SQL come back intact; only the upper-casing that header names receive has
    // changed the text. The product count below shows that the embedded delete never ran.
    EXPECT_EQ(scalar(QStringLiteral("select ISLEM_PLASIYER from islem")).toString(),
              QStringLiteral("O'NEİL'); DELETE FROM URUNLER; --"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from urunler")).toInt(), 1);
}

// Each sale carries an identifier of its own on every row, with the row's line number; the database
// refuses a second copy of the same sale, and the identifier finds the sale.
TEST_F(SaleRecorderTest, EverySaleCarriesItsOwnIdentifierAndASecondCopyIsRefused)
{
    const int a = addProduct(QStringLiteral("8690000000011"), QStringLiteral("Çay"), 10, 10);
    const int b = addProduct(QStringLiteral("8690000000028"), QStringLiteral("Simit"), 1, 10);
    const auto rows = sale::saleRows({basketLine(a, QStringLiteral("8690000000011"), "10", "2"),
                                      basketLine(b, QStringLiteral("8690000000028"), "1")},
                                     {});
    sale::SaleRecorder recorder(db());
    recorder.record(header(), rows);
    // lastSaleId must be read before the next record call, which replaces it with the identifier
    // of the new sale.
    const QUuid first = recorder.lastSaleId();
    recorder.record(header(), rows);
    const QUuid second = recorder.lastSaleId();
    ASSERT_FALSE(first.isNull());
    EXPECT_NE(first, second);
    const auto lines = db().query(QStringLiteral("select ISLEM_KIMLIK, ISLEM_SATIR, ISLEM_URUNREF from islem order by ISLEM_ID")).rows;
    ASSERT_EQ(lines.size(), 4u);
    // The column holds the identifier without braces, so the expected text needs the same format;
    // QUuid's default text has braces and would not match.
    const QString firstText = first.toString(QUuid::WithoutBraces);
    // Line numbers start at 1 within each sale, unlike the row index passed to afterRow, which
    // starts at 0.
    EXPECT_EQ(lines[0], (datastore::Row{firstText, 1, a}));
    EXPECT_EQ(lines[1], (datastore::Row{firstText, 2, b}));
    EXPECT_EQ(lines[2][0].toString(), second.toString(QUuid::WithoutBraces));
    EXPECT_TRUE(sale::SaleRecorder::isRecorded(db(), first));
    EXPECT_FALSE(sale::SaleRecorder::isRecorded(db(), QUuid::createUuid()));

    // The same sale once more, under the identifier it already has: refused whole, the stock untouched.
    recorder.newSaleId = [first] { return first; };
    EXPECT_THROW(recorder.record(header(), rows), datastore::SilentAbort);
    EXPECT_TRUE(prompter.last().startsWith(QStringLiteral("Benzersiz veri kabul eden alana aynı veri tekrar kaydedilemez!")))
        << prompter.last().toStdString();
    EXPECT_EQ(rowCount(), 4);
    // Only the two accepted sales count: 10 - 2 × 2 = 6 for the first product and 10 - 2 × 1 = 8
    // for the second.
    EXPECT_EQ(stockOf(a), 6.0);
    EXPECT_EQ(stockOf(b), 8.0);
}
