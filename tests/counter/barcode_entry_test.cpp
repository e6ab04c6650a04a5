/*
 * Plays keystrokes and scans at a till into BarcodeEntry and checks what reaches a real Basket on
 * a test database. A call to enter looks up the code, may take weight or price from the barcode,
 * the scale or a dialog, and either sells the product or reports why not. Fakes stand in for the
 * dialog, notice, sounds, prompts and scale and record or script what passes through them. A
 * quantity set by multiplyKey waits in pending() until a sale uses it up, so many tests check it
 * after a refusal.
 */
#include "counter/barcode_entry.h"
#include "counter/counter_messages.h"
#include "counter_fakes.h"
#include "datastore/dataset.h"
#include "db_test.h"
#include "settings/flag_list.h"

#include <gtest/gtest.h>

#include <optional>

namespace zelvio::counter {
namespace {

// Plays the cashier: without an answer it behaves like a cancelled dialog and leaves value
// untouched. The answer is not used up, so it holds for later calls until a test changes it.
class ScriptedDialog : public QuantityPriceDialog {
public:
    bool ask(const QString &code, util::Money price, util::Quantity quantity, util::Money *value) override
    {
        // Recorded before the answer is looked at, so cancelled calls are listed too.
        asked << QStringLiteral("%1|%2|%3").arg(code, price.toDbText(), quantity.toDbText());
        if (!answer)
            return false;
        *value = *answer;
        return true;
    }
    std::optional<util::Money> answer;
    QStringList asked;
};

class RecordingNotice : public NotFoundNotice {
public:
    void show(const QString &barcode, const QString &message) override { shown << barcode + QLatin1Char('|') + message; }
    QStringList shown;
};

// The Enter path against a real database: definitions and products as the back office stores them.
class BarcodeEntryTest : public zelvio::test::DbTest {
protected:
    void SetUp() override
    {
        // The base class goes first because db() is needed to build the entry, and the basket
        // comes before the entry that takes a reference to it.
        DbTest::SetUp();
        basket = std::make_unique<Basket>(flags, prompter);
        entry = std::make_unique<BarcodeEntry>(db(), *basket, flags, prompter);
        entry->setSounds(&sounds);
        entry->setQuantityPriceDialog(&dialog);
        entry->setNotFoundNotice(&notice);
        // The lambda reads the member at each call, so a test can put another weight on the scale
        // after SetUp.
        entry->setScale(true, [this] { return scaleWeight; });
        basket->setSounds(&sounds);
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the entry refers to the basket and was given the database, so it
        // goes first and the base class last.
        entry.reset();
        basket.reset();
        DbTest::TearDown();
    }
    // Defines a prefix whose EAN-13 labels carry a five-digit product number and a five-digit
    // amount. With kind "Miktar" the amount is a weight, with "Fiyat" a price.
    void defineScale(const QString &prefix, const QString &kind)
    {
        db().exec(QStringLiteral("insert into nonplu_setup (NPLU_NO, NPLU_BARKODTIP, NPLU_PLUBOYUT, NPLU_FMBOYUT, "
                                 "NPLU_FMTURU, NPLU_KONTROL_HANESI) values (:NO, 'EAN-13', 5, 5, :KIND, 0)"),
                  {{QStringLiteral("NO"), prefix}, {QStringLiteral("KIND"), kind}});
    }
    void set(int flag, bool on)
    {
        flags.setState(flag, on ? settings::CheckState::Checked : settings::CheckState::Unchecked);
    }

    settings::FlagList flags;
    test::RecordingSounds sounds;
    ScriptedDialog dialog;
    RecordingNotice notice;
    util::Quantity scaleWeight;
    std::unique_ptr<Basket> basket;
    std::unique_ptr<BarcodeEntry> entry;
};

using Kind = EnterOutcome::Kind;

TEST_F(BarcodeEntryTest, QuantityPrefixThenScanAddsThatMany)
{
    addProduct(QStringLiteral("8690000000012"), QStringLiteral("SU"), 2.5);
    // A nine-digit number is not taken as a quantity, so the 3 that follows starts from a clean
    // state.
    EXPECT_FALSE(entry->multiplyKey(QStringLiteral("123456789")));
    ASSERT_TRUE(entry->multiplyKey(QStringLiteral("3")));
    EXPECT_EQ(basket->labels().adetLabel, QStringLiteral("3 x"));

    const EnterOutcome out = entry->enter(QStringLiteral("8690000000012"));
    EXPECT_EQ(out.kind, Kind::Added);
    EXPECT_TRUE(out.clearField);
    ASSERT_EQ(basket->lineCount(), 1);
    EXPECT_EQ(basket->line(0).quantity(), test::quantity("3"));
    EXPECT_EQ(basket->kTopLabel(), QStringLiteral("7,50"));
    // The sale used up the pending 3, so the next scan of the same code adds just one and the line
    // goes to 4.
    EXPECT_TRUE(entry->pending().UrunAdet.isZero());

    EXPECT_EQ(entry->enter(QStringLiteral("8690000000012")).kind, Kind::Raised);
    EXPECT_EQ(basket->line(0).quantity(), test::quantity("4"));
}

TEST_F(BarcodeEntryTest, ArticleAndInStoreCodesFindTheSixDigitProduct)
{
    addProduct(QStringLiteral("000042"), QStringLiteral("EKMEK"), 5);
    addProduct(QStringLiteral("123456"), QStringLiteral("PEYNİR"), 50);
    // 42 is filled up with zeros to 000042. In 31234566 the leading 3 and the closing check digit
    // 6 are dropped, which leaves 123456.
    EXPECT_EQ(entry->enter(QStringLiteral("42")).kind, Kind::Added);
    EXPECT_EQ(entry->enter(QStringLiteral("31234566")).kind, Kind::Added);
    ASSERT_EQ(basket->lineCount(), 2);
    EXPECT_EQ(basket->line(0).barcode(), QStringLiteral("000042"));
    EXPECT_EQ(basket->line(1).barcode(), QStringLiteral("123456"));
}

TEST_F(BarcodeEntryTest, WeightBarcodeSellsTheShortCodeByWeight)
{
    defineScale(QStringLiteral("27"), QStringLiteral("Miktar"));
    addProduct(QStringLiteral("2712345"), QStringLiteral("KAŞAR"), 200);
    // Splits into 27, 12345, 01250 and check digit 8, which is 1.250 of product 2712345. The
    // second label adds 0.750 to the same line, and 2 at 200 each makes 400,00.
    EXPECT_EQ(entry->enter(QStringLiteral("2712345012508")).kind, Kind::Added);
    EXPECT_EQ(entry->enter(QStringLiteral("2712345007508")).kind, Kind::Raised);
    ASSERT_EQ(basket->lineCount(), 1);
    EXPECT_EQ(basket->line(0).barcode(), QStringLiteral("2712345"));
    EXPECT_EQ(basket->line(0).quantity(), test::quantity("2"));
    EXPECT_EQ(basket->kTopLabel(), QStringLiteral("400,00"));
}

TEST_F(BarcodeEntryTest, DefinitionsAreReadOnceAndAgainWhenTheirWindowsQuerySavesOrReopens)
{
    defineScale(QStringLiteral("27"), QStringLiteral("Miktar"));
    addProduct(QStringLiteral("2712345"), QStringLiteral("KAŞAR"), 200);
    datastore::Dataset &window = *dm->mqNPlu;
    window.open();
    entry->nonPluDefinitions().follow(window);

    EXPECT_EQ(entry->enter(QStringLiteral("2712345012508")).kind, Kind::Added);
    EXPECT_EQ(entry->enter(QStringLiteral("2712345007508")).kind, Kind::Raised);
    // Two scans but one read: the definitions are kept after the first.
    EXPECT_EQ(entry->nonPluDefinitions().reads(), 1);
    EXPECT_EQ(basket->line(0).quantity(), test::quantity("2"));

    // The window saves 27 as a price label: the next scan reads it so.
    window.first();
    window.edit();
    window.setValue(QStringLiteral("NPLU_FMTURU"), QStringLiteral("Fiyat"));
    window.post();
    entry->SatisTemizle();
    EXPECT_EQ(entry->enter(QStringLiteral("2712345012508")).kind, Kind::Added);
    EXPECT_EQ(basket->line(0).quantity(), test::quantity("1"));
    // The same digits 01250 now mean a price of 1,25 for a quantity of 1.
    EXPECT_EQ(basket->kTopLabel(), QStringLiteral("1,25"));
    EXPECT_EQ(entry->nonPluDefinitions().reads(), 2);

    // The window's query opened again (as after login) sees a row another till added meanwhile.
    defineScale(QStringLiteral("28"), QStringLiteral("Miktar"));
    addProduct(QStringLiteral("2800001"), QStringLiteral("SUCUK"), 100);
    // The new row went straight to the database and not through the window's query, so reopening
    // that query is what makes the next scan read the definitions again.
    window.close();
    window.open();
    EXPECT_EQ(entry->enter(QStringLiteral("2800001005008")).kind, Kind::Added);
    EXPECT_EQ(basket->line(1).quantity(), test::quantity("0.5"));
    EXPECT_EQ(entry->nonPluDefinitions().reads(), 3);
}

TEST_F(BarcodeEntryTest, TypedShortCodeTakesTheScaleWeightOrIsRefused)
{
    defineScale(QStringLiteral("27"), QStringLiteral("Miktar"));
    addProduct(QStringLiteral("2712345"), QStringLiteral("KAŞAR"), 200);

    // A typed short code carries no amount, so the weight must come from the scale. A zero weight
    // is refused with a beep and a message, and nothing is sold.
    scaleWeight = util::Quantity();
    const EnterOutcome refused = entry->enter(QStringLiteral("2712345"));
    EXPECT_EQ(refused.kind, Kind::ScaleRefused);
    EXPECT_TRUE(refused.clearField);
    EXPECT_EQ(prompter.last(), QString::fromUtf16(kNoScaleWeightMessage));
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("beep")});
    EXPECT_TRUE(basket->isEmpty());

    scaleWeight = test::quantity("1.234");
    EXPECT_EQ(entry->enter(QStringLiteral("2712345")).kind, Kind::Added);
    EXPECT_EQ(basket->line(0).quantity(), test::quantity("1.234"));
    // 1.234 at 200 each is 246,80.
    EXPECT_EQ(basket->kTopLabel(), QStringLiteral("246,80"));
}

TEST_F(BarcodeEntryTest, CashierTypesThePriceOfAWeighedShortCode)
{
    set(settings::flag::CashierEntersWeighedValues, true);
    defineScale(QStringLiteral("28"), QStringLiteral("Fiyat"));
    addProduct(QStringLiteral("2812345"), QStringLiteral("BAKLAVA"), 300);

    dialog.answer.reset();
    const EnterOutcome cancelled = entry->enter(QStringLiteral("2812345"));
    EXPECT_EQ(cancelled.kind, Kind::DialogCancelled);
    // After a cancelled dialog the code stays in the field, unlike after a scale refusal, so the
    // cashier can press Enter again.
    EXPECT_FALSE(cancelled.clearField);
    EXPECT_TRUE(basket->isEmpty());

    dialog.answer = test::money("87.5");
    EXPECT_EQ(entry->enter(QStringLiteral("2812345")).kind, Kind::Added);
    // The dialog is opened with zero price and quantity, not with the stored price of 300, and the
    // cancelled call counts as well.
    EXPECT_EQ(dialog.asked, (QStringList{QStringLiteral("2812345|0|0"), QStringLiteral("2812345|0|0")}));
    EXPECT_EQ(basket->line(0).unitPrice(), test::money("87.5"));
    EXPECT_EQ(basket->line(0).quantity(), test::quantity("1"));
}

TEST_F(BarcodeEntryTest, PassiveProductKeepsTheFieldAndThePendingQuantity)
{
    const int id = addProduct(QStringLiteral("8690000000012"));
    db().exec(QStringLiteral("update urunler set URUN_DURUM = 'Pasif' where URUN_ID = :ID"), {{QStringLiteral("ID"), id}});
    entry->multiplyKey(QStringLiteral("2"));

    // The second scan shows that a refusal leaves nothing behind: same outcome, another message
    // and the 2 still pending.
    for (int scan = 0; scan < 2; ++scan) {
        const EnterOutcome out = entry->enter(QStringLiteral("8690000000012"));
        EXPECT_EQ(out.kind, Kind::Passive);
        EXPECT_FALSE(out.clearField);
        EXPECT_EQ(out.product.id, id);
    }
    EXPECT_EQ(prompter.texts(), QStringList(2, QString::fromUtf16(kPassiveProductMessage)));
    EXPECT_EQ(entry->pending().UrunAdet, test::quantity("2"));
    EXPECT_TRUE(basket->isEmpty());
}

TEST_F(BarcodeEntryTest, UnknownCodeShowsTheNoticeAndKeepsThePendingQuantity)
{
    entry->multiplyKey(QStringLiteral("2"));
    const EnterOutcome out = entry->enter(QStringLiteral("42"));
    EXPECT_EQ(out.kind, Kind::NotFound);
    EXPECT_TRUE(out.clearField);
    EXPECT_TRUE(out.refreshPhoto);
    // The notice shows the code as typed, not the six-digit form with leading zeros.
    EXPECT_EQ(notice.shown, QStringList{QStringLiteral("42|bu ürünün sistemde kaydı yok!")});
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("file:KavrenaHata.Wav")});
    EXPECT_EQ(basket->labels(), (ItemLabels{QStringLiteral(" ürün kaydı yok !!!"), QString(), QString()}));
    EXPECT_EQ(entry->pending().UrunAdet, test::quantity("2"));

    // Once the product exists, the same input sells it with the 2 entered before the failed try.
    addProduct(QStringLiteral("000042"), QStringLiteral("EKMEK"), 5);
    entry->enter(QStringLiteral("42"));
    EXPECT_EQ(basket->line(0).quantity(), test::quantity("2"));
}

TEST_F(BarcodeEntryTest, PendingQuantitySurvivesAStockRefusal)
{
    set(settings::flag::RefuseOutOfStock, true);
    // The last argument is the stock, so with the flag set the first product is refused and the
    // second has enough for 4.
    addProduct(QStringLiteral("111111"), QStringLiteral("YOK"), 5, 0);
    addProduct(QStringLiteral("222222"), QStringLiteral("VAR"), 5, 10);
    entry->multiplyKey(QStringLiteral("4"));

    const EnterOutcome refused = entry->enter(QStringLiteral("111111"));
    EXPECT_EQ(refused.kind, Kind::BasketRefused);
    EXPECT_TRUE(refused.clearField);
    EXPECT_EQ(prompter.last(), QString::fromUtf16(kOutOfStockMessage));

    EXPECT_EQ(entry->enter(QStringLiteral("222222")).kind, Kind::Added);
    EXPECT_EQ(basket->line(0).quantity(), test::quantity("4"));
}

TEST_F(BarcodeEntryTest, DeleteKeyRemovesTheFocusedLine)
{
    addProduct(QStringLiteral("111111"), QStringLiteral("A"), 5);
    addProduct(QStringLiteral("222222"), QStringLiteral("B"), 7);
    entry->enter(QStringLiteral("111111"));
    entry->enter(QStringLiteral("222222"));
    // The line added last has the focus, so 222222 goes and the total falls from 12 to 5,00.
    entry->deleteKey();
    ASSERT_EQ(basket->lineCount(), 1);
    EXPECT_EQ(basket->line(0).barcode(), QStringLiteral("111111"));
    EXPECT_EQ(basket->kTopLabel(), QStringLiteral("5,00"));
}

} // namespace
} // namespace zelvio::counter
