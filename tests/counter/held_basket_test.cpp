/*
 * Checks that a sale can be set aside in a file and brought back unchanged. The first tests work
 * on the encoded bytes: a round trip, damaged content, and wrong values under a correct digest.
 * The next one covers writing and reading on disk. The fixture then runs the whole cycle through
 * SepetBeklet, one call that holds a filled basket when nothing is held and recalls the held one
 * when the counter is empty. Its outcome, saveOrder, the status text and the basket's totals have
 * to agree after each step, including the failed ones.
 */
#include "counter/basket.h"
#include "counter/held_basket.h"
#include "counter/held_basket_file.h"
#include "counter_fakes.h"
#include "qt_printers.h"
#include "scripted_prompter.h"
#include "settings/flag_list.h"
#include "util/errors.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zelvio::counter {
namespace {

using test::money;
using test::product;
using test::quantity;
using C = BasketColumn;

// Every kind of value a cell may hold, with the awkward ones: four decimal places, a tab and a line
// break in a name, a "&", Turkish letters, a double that is not a short decimal.
BasketLine awkwardLine()
{
    // The damage tests below search the encoded text for several of these values, such as Q:1.255,
    // M:-1234567.8901 and S:KG, so a change here needs the same change there.
    BasketLine l;
    l.cell(C::cBARKOD) = QStringLiteral("8690000000011");
    l.cell(C::cURUNADI) = QStringLiteral("Çay\tİçim & Şeker\nıİğü %41");
    // An empty string is still a valid value, unlike an unset QVariant, and the file has to keep
    // the two apart.
    l.cell(C::cMARKA) = QString();
    l.cell(C::cADET) = QVariant::fromValue(quantity("1.255"));
    l.cell(C::cBIRIM) = QStringLiteral("KG");
    l.cell(C::cBRFIYAT) = QVariant::fromValue(money("-1234567.8901"));
    l.cell(C::cKDVORAN) = 18;
    // Formatted text in a price column must be accepted, whereas words such as "abc" in an amount
    // are refused further down.
    l.cell(C::cALISFIYAT) = QStringLiteral("1.234,50");
    // Written with 17 significant digits, as 0.10000000000000001, which is enough for a double to
    // come back bit for bit.
    l.cell(C::cTUTAR) = 0.1;
    // Above the 32-bit range, so a reader that went through int would lose it.
    l.cell(C::cURUNID) = qlonglong(9'000'000'001);
    l.cell(C::cLINE_KDV) = QVariant::fromValue(util::Rate::parseDb(QStringLiteral("0.00001")));
    return l;
}

void expectSameCells(const BasketLine &a, const BasketLine &b)
{
    for (int c = 0; c < kBasketColumnCount; ++c) {
        const QVariant &x = a.cells[std::size_t(c)];
        const QVariant &y = b.cells[std::size_t(c)];
        // Validity comes first: when the expected cell is unset there is no type or value to
        // compare, and a mismatch has already been reported here.
        EXPECT_EQ(x.isValid(), y.isValid()) << c;
        if (!x.isValid())
            continue;
        // QVariant's equality converts between number types, so an int 18 would equal a qlonglong
        // 18; the stored type needs its own check.
        EXPECT_EQ(x.metaType(), y.metaType()) << c;
        EXPECT_EQ(x, y) << c;
    }
}

TEST(HeldBasketFileTest, EveryCellComesBackExactlyAndOfItsKind)
{
    BasketLine plain;
    // The leading zeros are lost if the code is ever read back as a number.
    plain.cell(C::cBARKOD) = QStringLiteral("000042");
    plain.cell(C::cTUTAR) = QVariant::fromValue(money("3.71"));
    const QList<BasketLine> lines{awkwardLine(), plain};
    const QList<BasketLine> back = decodeHeldBasket(encodeHeldBasket(lines));
    // Fatal, because the next checks index both lines.
    ASSERT_EQ(back.size(), 2);
    expectSameCells(back[0], lines[0]);
    expectSameCells(back[1], lines[1]);
    EXPECT_EQ(back[0].amount(), lines[0].amount());
}

TEST(HeldBasketFileTest, ADamagedFileIsRefusedWhole)
{
    const QByteArray good = encodeHeldBasket({awkwardLine(), awkwardLine(), awkwardLine()});
    QByteArray oneDigit = good;
    // Turns the first 1.255 into 2.255, still a well-formed quantity, so the content looks normal
    // and the checksum has to catch it.
    oneDigit[oneDigit.indexOf("1.255")] = '2';
    QByteArray dropLine = good;
    // Goes to the start of the line after the first one containing SATIR, then removes that line
    // together with its break. If it starts at 40 and its break is at 90, 51 bytes go.
    const qsizetype second = dropLine.indexOf('\n', dropLine.indexOf("SATIR")) + 1;
    dropLine.remove(second, dropLine.indexOf('\n', second) + 1 - second);
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"line break only", QByteArray("\n")},
        {"cut after the second line", good.left(good.indexOf('\n', good.indexOf("SATIR")) + 200)},
        {"cut before the checksum ends", good.chopped(5)},
        {"no final line break", good.chopped(1)},
        {"garbage", QByteArray("PK\x03\x04 this is not a basket\n")},
        {"a changed digit", oneDigit},
        {"a line taken out", dropLine},
        {"another program's text", QByteArray("BARKOD;ADET\n8690000000011;2\n")},
    };
    for (const auto &c : cases) {
        // Reaching the line after the call means the bytes were accepted. The failure is recorded
        // without stopping, so the remaining cases still run.
        try {
            decodeHeldBasket(c.bytes);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const util::FileError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Bekleyen sepet dosyası bozuk"))) << c.name;
        }
    }
}

// A file as someone with a text editor could make it: `from` replaced by `to` in a good file, and
// the digest made anew over the result, so only the values can give it away.
QByteArray resigned(QByteArray file, const QByteArray &from, const QByteArray &to)
{
    // Replaces the first occurrence only. The check is non-fatal because GoogleTest's ASSERT
    // macros cannot be used in a function that returns a value.
    const qsizetype at = file.indexOf(from);
    EXPECT_GE(at, 0) << from.constData();
    file.replace(at, from.size(), to);
    // The search starts before the final line break and so finds the one that ends the line above
    // the digest. In "ab\nSHA256 x\n", 12 bytes long, it starts at 10, finds the break at 2 and
    // gives 3.
    const qsizetype sumLine = file.lastIndexOf('\n', file.size() - 2) + 1;
    file.truncate(sumLine);
    // The digest covers everything before its own line, including the line break that precedes it.
    return file + "SHA256 " + QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex() + '\n';
}

TEST(HeldBasketFileTest, ValuesThatNoTotalCanUseAreRefusedEvenUnderAValidDigest)
{
    const QByteArray good = encodeHeldBasket({awkwardLine()});
    ASSERT_NO_THROW(decodeHeldBasket(resigned(good, "S:KG", "S:LT"))); // the re-signing itself is sound
    const struct {
        const char *name;
        QByteArray from, to;
    } cases[] = {
        {"NaN amount", "D:0.10000000000000001", "D:nan"},
        {"infinite amount", "D:0.10000000000000001", "D:inf"},
        {"minus infinity", "D:0.10000000000000001", "D:-inf"},
        {"beyond the amounts' range", "D:0.10000000000000001", "D:1e300"},
        {"a word as amount", "D:0.10000000000000001", "S:on%20lira"},
        {"a word as price", "M:-1234567.8901", "S:abc"},
        {"a word as quantity", "Q:1.255", "S:bir"},
        {"an infinite quantity", "Q:1.255", "D:inf"},
        {"a NaN VAT rate", "I:18", "D:nan"},
        {"a word as product id", "L:9000000001", "S:x"},
        {"a NaN in a text column", "S:KG", "D:nan"},
    };
    for (const auto &c : cases) {
        try {
            const QList<BasketLine> lines = decodeHeldBasket(resigned(good, c.from, c.to));
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const util::FileError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Bekleyen sepet dosyası bozuk"))) << c.name;
        }
    }
}

TEST(HeldBasketFileTest, WritingReplacesTheFileWholeAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sakla.sepet"));
    // Two lines first and then one: a count of one afterwards proves that the second write
    // replaced the content and did not add to it.
    writeHeldBasketFile(path, {awkwardLine(), awkwardLine()});
    writeHeldBasketFile(path, {awkwardLine()});
    EXPECT_EQ(readHeldBasketFile(path).size(), 1);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also show
    // up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("sakla.sepet")});
    EXPECT_THROW(readHeldBasketFile(dir.filePath(QStringLiteral("yok.sepet"))), util::FileError);
    // The folder "yok" does not exist; writing must report that instead of creating it.
    EXPECT_THROW(writeHeldBasketFile(dir.filePath(QStringLiteral("yok/sakla.sepet")), {awkwardLine()}), util::FileError);
}

// The hold / recall cycle on a basket, without a screen.
class HeldBasketTest : public ::testing::Test {
protected:
    // The basket is given the address of the rates, so assigning new rates to the member later
    // changes what the basket sees.
    HeldBasketTest() { basket.setCurrencyRates(&rates); }

    // A pending quantity of "0" means none was typed and the line counts one piece: a product at 4
    // scanned this way makes a total of 4.
    void scan(const ProductRow &p, const char *pendingQuantity = "0")
    {
        pending.UrunAdet = quantity(pendingQuantity);
        pending.BarkodFind = p.barcode;
        basket.SepeteEkle(p, basket.findLine(p.barcode), pending);
    }
    QString path() const { return dir.filePath(QStringLiteral("sakla.sepet")); }

    // Members are built in this order and the later ones depend on it: path() needs dir, the
    // basket needs flags and prompter, and held needs both path() and prompter.
    QTemporaryDir dir;
    settings::FlagList flags;
    zelvio::test::ScriptedPrompter prompter;
    test::FixedRates rates{"28.75", "31.2", "36.123456"};
    Basket basket{flags, prompter};
    PendingEntry pending;
    HeldBasket held{path(), prompter};
};

TEST_F(HeldBasketTest, HoldEmptiesTheCounterAndRecallBringsBackLinesDiscountAndTotalsAsHeld)
{
    scan(product(QStringLiteral("8690000000011"), "1000.5"));
    scan(product(QStringLiteral("8690000000028"), "1.236"), "3");
    scan(product(QStringLiteral("8690000000035"), "7.25"), "2");
    basket.discountAmountEntered(money("5"));
    basket.setIndirim(money("2.5"));
    // Copies taken before the hold, which empties the basket.
    const QList<BasketLine> lines = basket.lines();
    const BasketTotals totals = basket.totals();
    // The lines come to 1000.50, 3.71 (3 x 1.236 rounded) and 14.50, together 1018.71; the
    // discount of 5 leaves 1013.71. The 2.5 given to setIndirim does not lower this total.
    ASSERT_EQ(totals.grandTotal, money("1013.71"));

    ASSERT_EQ(held.SepetBeklet(basket, pending), HeldBasket::Outcome::Held);
    EXPECT_EQ(held.saveOrder(), 1);
    EXPECT_EQ(held.statusText(), QStringLiteral("Bekleyen sepet toplamı: 1.013,71 TL"));
    EXPECT_TRUE(basket.isEmpty());
    EXPECT_TRUE(basket.sIskonto().isZero());
    EXPECT_EQ(basket.kTopLabel(), QStringLiteral("0,00"));

    // Another customer's sale in between, with rates that changed meanwhile: it knows nothing of the
    // held discount, and the held basket keeps the texts it was held with.
    scan(product(QStringLiteral("8690000000042"), "10"));
    EXPECT_EQ(basket.eGToplam(), money("10"));
    rates = test::FixedRates{"30", "32", "40"};
    // The sale in between has to be cleared first, since a recall onto a filled basket is refused.
    basket.SatisTemizle(pending);

    // The customer display is told the recalled basket's total.
    test::RecordingDisplay display;
    // Attached only now, so the list must hold exactly one event: the recall reports the total
    // once and does not announce the lines as newly added products.
    basket.setCustomerDisplay(&display);
    ASSERT_EQ(held.SepetBeklet(basket, pending), HeldBasket::Outcome::Recalled);
    EXPECT_EQ(display.events, QStringList{QStringLiteral("total:1.013,71")});
    // The display is a local and the basket outlives it, so the pointer must not stay behind.
    basket.setCustomerDisplay(nullptr);
    EXPECT_EQ(held.saveOrder(), 0);
    EXPECT_EQ(held.statusText(), QStringLiteral("[F1] Sepeti Beklet"));
    ASSERT_EQ(basket.lineCount(), 3);
    for (int i = 0; i < 3; ++i)
        expectSameCells(basket.line(i), lines[i]);
    EXPECT_EQ(basket.totals(), totals);
    EXPECT_EQ(basket.kTopLabel(), QStringLiteral("1.013,71"));
    EXPECT_EQ(basket.lUsd(), QStringLiteral("35,26")); // not 33,79 at the new rate
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(HeldBasketTest, RefusalsChangeNothing)
{
    EXPECT_EQ(held.SepetBeklet(basket, pending), HeldBasket::Outcome::RefusedEmpty);
    EXPECT_EQ(prompter.last(), QStringLiteral("Sepet içinde ürün olmadan bu özelliği kullanamazsınız. "));
    EXPECT_FALSE(QFile::exists(path()));
    // The text before any hold is worded differently from the one after a recall, "[F1] Sepeti
    // Beklet".
    EXPECT_EQ(held.statusText(), QStringLiteral("[F1] - Sepet Beklet"));

    scan(product(QStringLiteral("8690000000011"), "4"));
    ASSERT_EQ(held.SepetBeklet(basket, pending), HeldBasket::Outcome::Held);
    // The file is closed when the lambda returns, before the next call works with the same path.
    const QByteArray file = [&] {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    scan(product(QStringLiteral("8690000000028"), "9"), "2");
    // A filled basket and a held one together: neither may be overwritten, so the call does
    // nothing but show the message. The total of 18 is 2 x 9 from the current sale alone.
    EXPECT_EQ(held.SepetBeklet(basket, pending), HeldBasket::Outcome::RefusedBusy);
    EXPECT_EQ(prompter.last(), QStringLiteral("Bekleyen sepeti geri çağırmak için mevcut satışı sonlandırın."));
    EXPECT_EQ(basket.lineCount(), 1);
    EXPECT_EQ(basket.eGToplam(), money("18"));
    EXPECT_EQ(held.saveOrder(), 1);
    EXPECT_EQ(held.statusText(), QStringLiteral("Bekleyen sepet toplamı: 4,00 TL"));
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), file);
}

TEST_F(HeldBasketTest, ADamagedOrMissingFileOnRecallAddsNothingAndKeepsTheBasketHeld)
{
    scan(product(QStringLiteral("8690000000011"), "4"));
    scan(product(QStringLiteral("8690000000028"), "5"));
    ASSERT_EQ(held.SepetBeklet(basket, pending), HeldBasket::Outcome::Held);
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();

    // The bytes are flushed and the file closed when `out` goes out of scope, so the next recall
    // reads the complete content. A failed ASSERT in here leaves only the lambda.
    const auto writeFile = [&](const QByteArray &bytes) {
        QFile out(path());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    };
    writeFile(good.left(good.size() / 2));
    EXPECT_EQ(held.SepetBeklet(basket, pending), HeldBasket::Outcome::NotRecalled);
    EXPECT_TRUE(prompter.last().startsWith(QStringLiteral("Bekleyen sepet dosyası bozuk")));
    writeFile(QByteArray(3000, '\xff'));
    EXPECT_EQ(held.SepetBeklet(basket, pending), HeldBasket::Outcome::NotRecalled);
    QFile::remove(path());
    EXPECT_EQ(held.SepetBeklet(basket, pending), HeldBasket::Outcome::NotRecalled);
    EXPECT_TRUE(prompter.last().contains(QStringLiteral("sakla.sepet")));
    // One message for each of the three failed recalls.
    ASSERT_EQ(prompter.shown.size(), 3u);
    EXPECT_TRUE(basket.isEmpty());
    // Still 1, so the next call tries the recall again instead of starting a new hold.
    EXPECT_EQ(held.saveOrder(), 1);
    EXPECT_EQ(held.statusText(), QStringLiteral("Bekleyen sepet toplamı: 9,00 TL"));

    // Repaired, the same basket comes back.
    writeFile(good);
    EXPECT_EQ(held.SepetBeklet(basket, pending), HeldBasket::Outcome::Recalled);
    EXPECT_EQ(basket.lineCount(), 2);
}

TEST_F(HeldBasketTest, TheRecalledTotalIsTheOneOfTheRecalledLines)
{
    scan(product(QStringLiteral("8690000000011"), "4"));
    scan(product(QStringLiteral("8690000000028"), "5"), "2");
    ASSERT_EQ(basket.eGToplam(), money("14"));
    ASSERT_EQ(held.SepetBeklet(basket, pending), HeldBasket::Outcome::Held);
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();

    // Another valid file in its place (one line's amount made larger): the screen must show what
    // would be recorded, not the total kept from the hold.
    const QByteArray other = resigned(good, "\tM:10\t", "\tM:25\t");
    ASSERT_NE(other, good);
    QFile out(path());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(other);
    // Closed explicitly so that the new content is on disk before the recall opens the file.
    out.close();
    ASSERT_EQ(held.SepetBeklet(basket, pending), HeldBasket::Outcome::Recalled);
    EXPECT_EQ(basket.eGToplam(), money("29"));
    EXPECT_EQ(basket.kTopLabel(), QStringLiteral("29,00"));
    EXPECT_EQ(basket.lUsd(), QStringLiteral("1,01")); // 29 / 28,75, at the rates of now
}

TEST_F(HeldBasketTest, ABasketThatCannotBeWrittenStaysOnTheCounter)
{
    HeldBasket nowhere(dir.filePath(QStringLiteral("yok/sakla.sepet")), prompter);
    scan(product(QStringLiteral("8690000000011"), "4"));
    EXPECT_EQ(nowhere.SepetBeklet(basket, pending), HeldBasket::Outcome::NotHeld);
    EXPECT_TRUE(prompter.last().contains(QStringLiteral("yazılamadı"))) << prompter.last().toStdString();
    // The basket may be emptied only once the file is written; otherwise a failed write would lose
    // the sale.
    EXPECT_EQ(basket.lineCount(), 1);
    EXPECT_EQ(nowhere.saveOrder(), 0);
}

} // namespace
} // namespace zelvio::counter
