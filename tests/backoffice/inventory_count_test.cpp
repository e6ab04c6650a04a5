/*
 * Runs the stock count from terminal file to database: products are inserted into urunler, a file
 * given as bytes is parsed and loaded into an InventoryCount, and its lines, filters, totals, log,
 * transfer and export table are compared with worked values. A load merges the quantities of one
 * product, looks the codes up and computes the difference to the stock on record; the codes
 * without a product are returned to the caller, who passes them to the log writer. The transfer
 * then writes the counted quantities back in one transaction. The filters and the export work on
 * the lines the last load left, so a load has to come first.
 */
#include "db_test.h"
#include "qt_printers.h"

#include "backoffice/inventory_count.h"
#include "backoffice/inventory_export.h"
#include "util/fixed_point.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zelvio::backoffice {
namespace {

using util::Money;
using util::Quantity;

// Reads database notation, where the point is the decimal mark. The count files use the comma, so
// q("7.5") is the value a file writes as 7,5.
Quantity q(const char *t) { return Quantity::parseDb(QString::fromLatin1(t)); }
Money m(const char *t) { return Money::parseDb(QString::fromLatin1(t)); }

class InventoryCountTest : public test::DbTest {
protected:
    // Returns the new row's URUN_ID, which the tests use to find the product again. The sale price
    // is fixed at 99, far from the purchase prices used here, so a difference valued at the wrong
    // price cannot match the expected amount.
    int add(const QString &barcode, const char *stock, const char *purchase, const QString &name = QStringLiteral("ÜRÜN"))
    {
        return int(db().exec(QStringLiteral("insert into urunler (URUN_BARKOD, BARKOD_TIP, URUN_TANIM, URUN_BIRIM, "
                                            "URUN_MIKTAR, URUN_ALISFIYAT, URUN_SATISFIYAT, URUN_KDV) "
                                            "values (:B, 'EAN-13', :T, 'ADET', :M, :A, 99, 18)"),
                             {{QStringLiteral("B"), barcode},
                              {QStringLiteral("T"), name},
                              {QStringLiteral("M"), QString::fromLatin1(stock)},
                              {QStringLiteral("A"), QString::fromLatin1(purchase)}})
                       .insertId);
    }
    // Reads the table and not the count object, so it shows what a transfer or a rollback really
    // left behind.
    Quantity stock(int id)
    {
        return Quantity::fromVariant(scalar(QStringLiteral("select URUN_MIKTAR from urunler where URUN_ID = :ID"),
                                            {{QStringLiteral("ID"), id}}));
    }
    // Matched codes end up in count.lines(); the returned vector holds just the ones for which no
    // product was found, so an empty result means the whole file was known.
    std::vector<CountedBarcode> load(InventoryCount &count, const QByteArray &file)
    {
        return count.load(readTerminalCounts(file));
    }
    // The pointer refers into the count's own lines, so the count must outlive it and must not be
    // loaded again while it is in use. It is null when no line has the barcode, which callers
    // assert before reading fields.
    const InventoryLine *lineOf(const InventoryCount &count, const QString &barcode)
    {
        for (const InventoryLine &l : count.lines()) {
            if (l.barcode == barcode)
                return &l;
        }
        return nullptr;
    }
};

TEST_F(InventoryCountTest, TwoLinesOfOneBarcodeGiveOneLineWithTheirSum)
{
    add(QStringLiteral("869000001"), "1", "1");
    InventoryCount count(db());
    EXPECT_TRUE(load(count, "869000001;2\n869000001;3\n").empty());
    ASSERT_EQ(count.lines().size(), 1u);
    EXPECT_EQ(count.lines()[0].counted, q("5"));
    // Column 5, the counted quantity, is printed without padding; the stock and difference columns
    // carry three decimals, as in 10,000.
    EXPECT_EQ(inventoryCellText(count.lines()[0], 5), QStringLiteral("5"));
}

TEST_F(InventoryCountTest, AnInStoreEan8IsLookedUpAsItsArticleCode)
{
    const int id = add(QStringLiteral("123456"), "0", "1");
    add(QStringLiteral("31234566"), "0", "1"); // a product with the label text itself is not what is meant
    InventoryCount count(db());
    // Without its leading 3 and its closing check digit 6, 31234566 becomes 123456. The decoy
    // product above would be matched if the label were looked up as it stands.
    EXPECT_TRUE(load(count, "31234566;4\n").empty());
    ASSERT_EQ(count.lines().size(), 1u);
    EXPECT_EQ(count.lines()[0].productId, id);
    EXPECT_EQ(count.lines()[0].barcode, QStringLiteral("123456"));
}

TEST_F(InventoryCountTest, DifferenceAndItsValueAtPurchasePrice)
{
    add(QStringLiteral("869000001"), "10", "2.5");
    // Price shown cut to two decimals; the value is that price times the difference, rounded once.
    add(QStringLiteral("869000002"), "0", "1.999");
    add(QStringLiteral("869000003"), "1.5", "0.01");
    InventoryCount count(db());
    // The differences are 7 - 10 = -3, 0.005 - 0 = 0.005 and 1.5 - 1.5 = 0. The first is worth -3
    // × 2.5 = -7.5.
    load(count, "869000001;7\n869000002;0,005\n869000003;1,5\n");

    const InventoryLine *a = lineOf(count, QStringLiteral("869000001"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->difference, q("-3"));
    EXPECT_EQ(a->differenceAmount, m("-7.5"));
    EXPECT_EQ(inventoryCellText(*a, 3), QStringLiteral("2,50"));
    EXPECT_EQ(inventoryCellText(*a, 4), QStringLiteral("10,000"));
    EXPECT_EQ(inventoryCellText(*a, 6), QStringLiteral("-3,000"));
    EXPECT_EQ(inventoryCellText(*a, 7), QStringLiteral("-7,50"));

    const InventoryLine *b = lineOf(count, QStringLiteral("869000002"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->purchasePrice, m("1.99")) << "cut, not rounded";
    // Cutting this product the way the price is cut would give 0.00; the amount has to be rounded.
    EXPECT_EQ(b->differenceAmount, m("0.01")) << "1,99 × 0,005 = 0,00995";

    const InventoryLine *c = lineOf(count, QStringLiteral("869000003"));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->difference.isZero());
    // The cell text spells a zero out. Leaving zeros blank is done later, by the window's table
    // model.
    EXPECT_EQ(inventoryCellText(*c, 6), QStringLiteral("0,000"));
}

TEST_F(InventoryCountTest, LinesAreSortedLargestShortageFirstAndFiltersPickAndTotal)
{
    add(QStringLiteral("A"), "10", "1");
    add(QStringLiteral("B"), "10", "2");
    add(QStringLiteral("C"), "10", "3");
    add(QStringLiteral("D"), "10", "4");
    InventoryCount count(db());
    // The differences are A +2, B -6, C 0 and D -1, worth 2, -12, 0 and -4. Quantities and amounts
    // lead to the same order, B, D, C, A.
    load(count, "A;12\nB;4\nC;10\nD;9\n");

    QStringList order;
    for (const InventoryLine &l : count.lines())
        order << l.barcode;
    EXPECT_EQ(order, (QStringList{"B", "D", "C", "A"}));

    // shown() gives positions in lines(), not lines, so they must be looked up in the same, not
    // reloaded count. The picked lines keep their sorted order.
    const auto barcodes = [&](InventoryFilter f) {
        QStringList out;
        for (int i : count.shown(f))
            out << count.lines()[size_t(i)].barcode;
        return out;
    };
    EXPECT_EQ(barcodes(InventoryFilter::All), (QStringList{"B", "D", "C", "A"}));
    EXPECT_EQ(barcodes(InventoryFilter::Differences), (QStringList{"B", "D", "A"}));
    EXPECT_EQ(barcodes(InventoryFilter::Shortages), (QStringList{"B", "D"}));
    EXPECT_EQ(barcodes(InventoryFilter::Surpluses), (QStringList{"A"}));
    EXPECT_EQ(count.total(InventoryFilter::All), m("-14")); // -12 - 4 + 0 + 2
    EXPECT_EQ(count.total(InventoryFilter::Shortages), m("-16"));
    EXPECT_EQ(count.total(InventoryFilter::Surpluses), m("2"));
    // The order of these texts matters: the window's tests select the +/- entry by its index 1 and
    // expect index 0 to be the unfiltered list.
    EXPECT_EQ(inventoryFilterTexts(),
              (QStringList{"Tüm Kayıtlar", "+/- stok farkları", "- stok farkları", "+ stok farkları"}));
}

TEST_F(InventoryCountTest, UnknownBarcodesGoToTheLogAndTheRestIsCounted)
{
    add(QStringLiteral("869000001"), "1", "1");
    InventoryCount count(db());
    // Unknown codes are summed too, so 999 comes back once with 2 + 1 = 3. The in-store label
    // 31234566 is reported as 123456, the article code that was searched for.
    const auto unmatched = load(count, "999;2\n869000001;1\n31234566;1,5\n999;1\n");
    ASSERT_EQ(count.lines().size(), 1u);
    ASSERT_EQ(unmatched.size(), 2u);

    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf16(kInventoryLogName));
    writeUnmatchedLog(path, unmatched);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The log is written in the Turkish Windows code page with CRLF line ends; decoding the bytes
    // as UTF-8 would garble the heading's Turkish letters.
    QStringDecoder turkish("windows-1254");
    EXPECT_EQ(QString(turkish(f.readAll())),
              QStringLiteral("Aktarım işleminde tesbit edilen kaydı olmayan barkodlar\r\n999;3\r\n123456;1,5\r\n"));
}

TEST_F(InventoryCountTest, CodesOfOneProductInOtherLetterCaseAreOneLine)
{
    const int id = add(QStringLiteral("ABC-1"), "0", "1");
    InventoryCount count(db());
    // The file holds two different texts, but both match the one row, so the quantities have to be
    // joined by product: 2 + 3 = 5.
    EXPECT_TRUE(load(count, "ABC-1;2\nabc-1;3\n").empty());
    ASSERT_EQ(count.lines().size(), 1u);
    EXPECT_EQ(count.lines()[0].productId, id);
    EXPECT_EQ(count.lines()[0].counted, q("5"));

    // Found the way the server finds it, even when only the other spelling was counted.
    EXPECT_TRUE(load(count, "abc-1;4\n").empty());
    ASSERT_EQ(count.lines().size(), 1u);
    // The line carries the barcode as stored in urunler, not the spelling found in the file.
    EXPECT_EQ(count.lines()[0].barcode, QStringLiteral("ABC-1"));
}

TEST_F(InventoryCountTest, ManyCodesAreLookedUpInChunksAndEachFindsItsOwnProduct)
{
    // seq_1_to_1200 is a virtual table of MariaDB's Sequence engine, so this test needs that
    // engine. Product n gets the barcode 869 plus n padded to six digits, and n as its stock.
    db().exec(QStringLiteral("insert into urunler (URUN_BARKOD, URUN_TANIM, URUN_MIKTAR, URUN_ALISFIYAT) "
                             "select concat('869', lpad(seq, 6, '0')), concat('Ürün ', seq), seq, 1 from seq_1_to_1200"));
    QByteArray file;
    // Code i is counted as i + 1 against a stock of i, which makes the difference 1 on every known
    // line. A quantity joined to a neighbour's product would give another value.
    for (int i = 1; i <= 1300; ++i) // the last hundred are unknown
        file += QStringLiteral("869%1;%2\n").arg(i, 6, 10, QLatin1Char('0')).arg(i + 1).toLatin1();
    InventoryCount count(db());
    const auto unmatched = load(count, file);
    EXPECT_EQ(unmatched.size(), 100u);
    ASSERT_EQ(count.lines().size(), 1200u);
    for (const InventoryLine &l : count.lines()) {
        // Dropping the 869 and the leading zeros recovers the sequence number: 869000042 must be
        // named Ürün 42. This catches a name taken from the wrong row.
        ASSERT_EQ(l.name, QStringLiteral("Ürün %1").arg(l.barcode.mid(3).toInt()));
        ASSERT_EQ(l.difference, q("1"));
    }
}

TEST_F(InventoryCountTest, TransferSetsTheCountedStockAndLeavesOtherProductsAlone)
{
    const int counted = add(QStringLiteral("869000001"), "10", "2.5");
    const int other = add(QStringLiteral("869000002"), "4", "1");
    InventoryCount count(db());
    load(count, "869000001;7,5\n");
    // The time is passed in rather than read from the clock, so SYS_DTARIH can be compared exactly
    // below.
    const QDateTime now(QDate(2024, 5, 7), QTime(14, 30, 5));
    // The result is the number of products written, here the single counted line.
    EXPECT_EQ(count.transfer(now), 1);

    EXPECT_EQ(stock(counted), q("7.5"));
    EXPECT_EQ(stock(other), q("4"));
    EXPECT_EQ(scalar(QStringLiteral("select SYS_DUZELTEN from urunler where URUN_ID = :ID"), {{QStringLiteral("ID"), counted}})
                  .toString(),
              QStringLiteral("Envanter"));
    EXPECT_EQ(scalar(QStringLiteral("select SYS_DTARIH from urunler where URUN_ID = :ID"), {{QStringLiteral("ID"), counted}})
                  .toDateTime(),
              now);
    // The mark is still null on the product that was not in the file, so its row was not touched
    // at all, not merely rewritten with the same stock.
    EXPECT_TRUE(scalar(QStringLiteral("select SYS_DUZELTEN from urunler where URUN_ID = :ID"), {{QStringLiteral("ID"), other}})
                    .isNull());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from islem")).toInt(), 0) << "a count records no movement";
}

TEST_F(InventoryCountTest, TransferKeepsWhatAnotherTillChangedMeanwhile)
{
    const int id = add(QStringLiteral("869000001"), "10", "2.5");
    InventoryCount count(db());
    load(count, "869000001;7\n");
    // Changes the price and the name between load and transfer. The transfer must therefore update
    // the stock without writing back other columns as they were at load time.
    db().exec(QStringLiteral("update urunler set URUN_SATISFIYAT = 12.75, URUN_TANIM = 'YENİ' where URUN_ID = :ID"),
              {{QStringLiteral("ID"), id}});
    count.transfer(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("select URUN_SATISFIYAT from urunler"))), m("12.75"));
    EXPECT_EQ(scalar(QStringLiteral("select URUN_TANIM from urunler")).toString(), QStringLiteral("YENİ"));
    EXPECT_EQ(stock(id), q("7"));
}

TEST_F(InventoryCountTest, AFailingSaveRollsBackEveryProduct)
{
    const int first = add(QStringLiteral("869000001"), "10", "1");
    const int second = add(QStringLiteral("869000002"), "20", "1");
    const int third = add(QStringLiteral("869000003"), "30", "1");
    // The last product written refuses the update, after the others went through.
    db().exec(QStringLiteral("create trigger urunler_test_refuse before update on urunler for each row "
                             "begin if new.URUN_ID = %1 then signal sqlstate '45000' set message_text = 'refused'; "
                             "end if; end")
                  .arg(second));
    InventoryCount count(db());
    load(count, "869000001;1\n869000002;2\n869000003;3\n"); // sorted: 3 (−27), 2 (−18), 1 (−9)
    // The differences 3 - 30, 2 - 20 and 1 - 10 put the third product first and the first one
    // last; the refused product is the middle line.
    ASSERT_EQ(count.lines().back().productId, first);
    EXPECT_ANY_THROW(count.transfer(QDateTime(QDate(2024, 1, 1), QTime(0, 0))));
    // The trigger's text reaches the user through the prompter, and the exception still leaves
    // transfer(), so a caller does not go on as if the stock had been saved.
    EXPECT_EQ(prompter.last(), QStringLiteral("refused"));
    EXPECT_EQ(stock(first), q("10"));
    EXPECT_EQ(stock(second), q("20"));
    EXPECT_EQ(stock(third), q("30"));
}

TEST_F(InventoryCountTest, TheExportHoldsTheShownLinesAndTheirTotal)
{
    add(QStringLiteral("A"), "10", "1");
    add(QStringLiteral("B"), "10", "2");
    InventoryCount count(db());
    load(count, "A;12\nB;10\n");
    // B was counted as 10 against a stock of 10, so the filter leaves it out and A alone remains.
    const platform::ExportTable table = inventoryExportTable(count, InventoryFilter::Differences);
    EXPECT_EQ(table.title, QStringLiteral("Envanter Listesi"));
    EXPECT_EQ(table.headers, (QStringList{"BARKOD NO", "ÜRÜN ADI", "ALIŞ FİYATI", "MEVCUT STOK", "SAYILAN STOK",
                                          "STOK FARKI", "FARK TUTAR"}));
    // One row for A and one closing row with the total.
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0][0].text, QStringLiteral("A"));
    // Export columns start at the barcode, one before the numbering of inventoryCellText: index 5
    // here is its column 6. The cells carry a formatted text, and the amount below also a plain
    // number.
    EXPECT_EQ(table.rows[0][5].text, QStringLiteral("2,000"));
    EXPECT_EQ(table.rows[0][6].number, 2.0);
    EXPECT_EQ(table.rows[1][6].text, QStringLiteral("2,00"));
}

} // namespace
} // namespace zelvio::backoffice
