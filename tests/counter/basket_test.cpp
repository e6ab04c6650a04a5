/*
 * Drives a basket through scans, discounts, removals, a reset and a restore, with fakes that
 * record messages, sounds and customer display events. The fixture's scan() passes typed values
 * through a shared pending entry, which the basket zeroes after an accepted add. Two tables of
 * cases cover adding and discounting; the single tests cover cells, labels, currency texts and the
 * focused line. Amounts are compared as exact decimals and shown totals as Turkish text, so a
 * rounding step in the wrong place shows up. Recordings pile up within a test, so they are cleared
 * just before the step being checked.
 */
#include "counter/basket.h"
#include "counter/counter_messages.h"
#include "counter_fakes.h"
#include "qt_printers.h"
#include "scripted_prompter.h"
#include "settings/flag_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelvio::counter {
namespace {

using test::money;
using test::product;
using test::quantity;
using C = BasketColumn;

class BasketTest : public ::testing::Test {
protected:
    BasketTest()
    {
        // Both are attached before the first scan, so that the recordings hold its events too.
        basket.setSounds(&sounds);
        basket.setCustomerDisplay(&display);
    }

    // One scan: the pending values as the entry field left them (database texts; empty for none),
    // then the add with the line of the same barcode, as the Enter path does it.
    Basket::AddOutcome scan(const ProductRow &p, const char *pendingQuantity = "0", const char *pendingPrice = "0")
    {
        pending.UrunAdet = quantity(pendingQuantity);
        pending.BirimFiyat = money(pendingPrice);
        pending.BarkodFind = p.barcode;
        return basket.SepeteEkle(p, basket.findLine(p.barcode), pending);
    }

    // Switches the setting that makes the basket refuse sales above the stock figure; the cases
    // state it explicitly either way.
    void setStockRule(bool on)
    {
        flags.setState(settings::flag::RefuseOutOfStock, on ? settings::CheckState::Checked : settings::CheckState::Unchecked);
    }

    // The flags and the prompter are handed to the basket's constructor, so they must stay
    // declared above it.
    settings::FlagList flags;
    zelvio::test::ScriptedPrompter prompter;
    test::RecordingSounds sounds;
    test::RecordingDisplay display;
    Basket basket{flags, prompter};
    PendingEntry pending;
};

// ---- adding and raising lines

struct Scan {
    // The default texts mean nothing was typed: the basket then adds one unit at the product's
    // sale price.
    ProductRow product;
    const char *quantity = "0";
    const char *price = "0";
};

// Database texts, compared exactly.
struct ExpectedLine {
    // Quantities and amounts use a decimal point here, while AddCase::total is the label text with
    // a decimal comma.
    QString barcode;
    const char *quantity;
    const char *unitPrice;
    const char *amount;
};

// The scans run in order against one basket. The lines, the total and the messages describe the
// state after the last of them, so a refused scan shows as a missing line plus a message.
struct AddCase {
    const char *name;
    bool stockRule;
    std::vector<Scan> scans;
    std::vector<ExpectedLine> lines;
    QString total;
    QStringList messages;
};

// GoogleTest finds this overload by argument type and prints the case name on failure; without it
// the struct would be dumped as raw bytes.
void PrintTo(const AddCase &c, std::ostream *os) { *os << c.name; }

class BasketAddTest : public BasketTest, public ::testing::WithParamInterface<AddCase> {};

// Three decimals make the rounding visible: three single scans give 3 × 1,24 = 3,72, while one
// scan of three gives 3 × 1,236 = 3,708, so 3,71. The case table copies these constants, so they
// must stay defined above it.
const ProductRow kOdd = product(QStringLiteral("8690000000012"), "1.236");
const ProductRow kCheese = product(QStringLiteral("2712345"), "10", "100", QStringLiteral("KG"));
const QString kOutOfStock = QString::fromUtf16(kOutOfStockMessage);

// A new line's amount comes from the exact price and is rounded to two places; a raised line is
// its stored, rounded price times the new quantity. So 3 at 1,236 stores the price 1,24, and one
// more makes 4 × 1,24 = 4,96. A raise also ignores a newly typed price: 0,5 kg at 12 and then 0,75
// kg at 15 stay at 12, giving 1,25 × 12 = 15. With the stock rule on, stock is cut to whole units
// before the comparison: 1,5 covers 1 but not 2.
const AddCase kAddCases[] = {
    {"SameProductThreeTimesIsOneLineAtTheRoundedPrice", false,
     {{kOdd}, {kOdd}, {kOdd}},
     {{QStringLiteral("8690000000012"), "3", "1.24", "3.72"}}, QStringLiteral("3,72"), {}},
    {"WeighedTwiceKeepsTheFirstPrice", false,
     {{kCheese, "0.5", "12"}, {kCheese, "0.75", "15"}},
     {{QStringLiteral("2712345"), "1.25", "12", "15"}}, QStringLiteral("15,00"), {}},
    {"ScalePriceWithThreeDecimalsThenOneMore", false,
     {{kOdd, "3", "1.236"}, {kOdd}},
     {{QStringLiteral("8690000000012"), "4", "1.24", "4.96"}}, QStringLiteral("4,96"), {}},
    {"WeightsAddUpWithoutBinaryNoise", false,
     {{kCheese, "0.1"}, {kCheese, "0.2"}},
     {{QStringLiteral("2712345"), "0.3", "10", "3"}}, QStringLiteral("3,00"), {}},
    // A raised line's amount is not rounded to kuruş: 1,24 × 0,125 kg = 0,155.
    {"RaisedWeighedLineKeepsFourPlaces", false,
     {{product(QStringLiteral("1"), "1.236"), "0.1"}, {product(QStringLiteral("1"), "1.236"), "0.025"}},
     {{QStringLiteral("1"), "0.125", "1.24", "0.155"}}, QStringLiteral("0,16"), {}},
    // 0,0099 × 0,5 = 0,00495 is 0,00 rounded once; rounded through four places it would be 0,01.
    {"NewLineAmountIsRoundedOnce", false,
     {{product(QStringLiteral("1"), "0.0099"), "0.5"}},
     {{QStringLiteral("1"), "0.5", "0.01", "0"}}, QStringLiteral("0,00"), {}},
    {"TwoProductsTwoLinesInScanOrder", false,
     {{kOdd}, {kCheese, "2"}, {kOdd}},
     {{QStringLiteral("8690000000012"), "2", "1.24", "2.48"}, {QStringLiteral("2712345"), "2", "10", "20"}},
     QStringLiteral("22,48"), {}},
    {"StockRuleOffSellsWithoutStock", false,
     {{product(QStringLiteral("1"), "5", "0")}},
     {{QStringLiteral("1"), "1", "5", "5"}}, QStringLiteral("5,00"), {}},
    {"StockBelowOneIsZero", true,
     {{product(QStringLiteral("1"), "5", "0.4")}}, {}, QStringLiteral("0,00"), {kOutOfStock}},
    // Fractions are cut, not rounded: 0,9 in stock is no whole unit to sell.
    {"StockFractionIsCutNotRounded", true,
     {{product(QStringLiteral("1"), "5", "0.9")}}, {}, QStringLiteral("0,00"), {kOutOfStock}},
    {"StockOneAndAHalfCoversOneButNotTwo", true,
     {{product(QStringLiteral("1"), "5", "1.5"), "1"}, {product(QStringLiteral("2"), "5", "1.5"), "2"}},
     {{QStringLiteral("1"), "1", "5", "5"}}, QStringLiteral("5,00"), {kOutOfStock}},
    {"PendingQuantityAboveStockIsRefused", true,
     {{product(QStringLiteral("1"), "5", "5"), "6"}}, {}, QStringLiteral("0,00"), {kOutOfStock}},
    {"NegativeStockIsRefused", true,
     {{product(QStringLiteral("1"), "5", "-2")}}, {}, QStringLiteral("0,00"), {kOutOfStock}},
    // The rule looks at the stock figure only, not at what the basket already holds.
    {"BasketHoldingTheWholeStockStillTakesMore", true,
     {{product(QStringLiteral("1"), "5", "5"), "5"}, {product(QStringLiteral("1"), "5", "5")}},
     {{QStringLiteral("1"), "6", "5", "30"}}, QStringLiteral("30,00"), {}},
    {"NoPriceAnywhereIsRefused", false,
     {{product(QStringLiteral("1"), "0")}}, {}, QStringLiteral("0,00"),
     {QString::fromUtf16(kNoSalePriceMessage)}},
    {"PendingPriceStandsInForAMissingSalePrice", false,
     {{product(QStringLiteral("1"), "0"), "2", "7.5"}},
     {{QStringLiteral("1"), "2", "7.5", "15"}}, QStringLiteral("15,00"), {}},
};

TEST_P(BasketAddTest, LinesAndTotal)
{
    const AddCase &c = GetParam();
    setStockRule(c.stockRule);
    // Outcomes are not checked here, because some cases contain refused scans; the state left
    // behind is what counts.
    for (const Scan &s : c.scans)
        scan(s.product, s.quantity, s.price);

    // This must stop the test on a mismatch, since the loop below indexes the expected lines by
    // the basket's count.
    ASSERT_EQ(basket.lineCount(), int(c.lines.size()));
    for (int i = 0; i < basket.lineCount(); ++i) {
        SCOPED_TRACE(i);
        const BasketLine &line = basket.line(i);
        EXPECT_EQ(line.barcode(), c.lines[size_t(i)].barcode);
        EXPECT_EQ(line.quantity(), quantity(c.lines[size_t(i)].quantity));
        EXPECT_EQ(line.unitPrice(), money(c.lines[size_t(i)].unitPrice));
        EXPECT_EQ(line.amount(), money(c.lines[size_t(i)].amount));
    }
    EXPECT_EQ(basket.kTopLabel(), c.total);
    EXPECT_EQ(prompter.texts(), c.messages);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, BasketAddTest, ::testing::ValuesIn(kAddCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Uses a typed price and a quantity above one, so that cells holding one unit's figure can be told
// from those holding the whole line's.
TEST_F(BasketTest, NewLineCarriesEveryCellTheRecordingReads)
{
    ProductRow p = product(QStringLiteral("8690000000012"), "1.236");
    p.purchasePrice = money("0.8249");
    p.vatRate = 18;
    p.unit = QStringLiteral("KG");
    p.barcodeKind = QStringLiteral("NONPLU");
    ASSERT_EQ(scan(p, "3", "1.236"), Basket::AddOutcome::Added);

    const BasketLine &line = basket.line(0);
    EXPECT_EQ(line.cell(C::cBARKOD), QVariant(p.barcode));
    EXPECT_EQ(line.cell(C::cURUNADI), QVariant(p.name));
    EXPECT_EQ(line.cell(C::cMARKA), QVariant(p.brand));
    EXPECT_EQ(line.cell(C::cBIRIM), QVariant(QStringLiteral("KG")));
    // Number cells hold exact values of their kind.
    EXPECT_EQ(line.cell(C::cADET).metaType(), QMetaType::fromType<util::Quantity>());
    EXPECT_EQ(line.cell(C::cTUTAR).metaType(), QMetaType::fromType<util::Money>());
    EXPECT_EQ(line.money(C::cBRFIYAT), money("1.24"));
    EXPECT_EQ(line.money(C::cTUTAR), money("3.71"));   // 3 × 1,236, not 3 × 1,24
    // The purchase price is rounded to two places as well: 0,8249 becomes 0,82.
    EXPECT_EQ(line.money(C::cALISFIYAT), money("0.82"));
    EXPECT_EQ(line.money(C::cLINE_KDV), money("0.22")); // one unit: 1,236 × 18 / 100
    EXPECT_EQ(line.cell(C::cKDVORAN).toInt(), 18);
    EXPECT_EQ(line.cell(C::cURUNID).toInt(), p.id);
    EXPECT_EQ(line.cell(C::cBARKODTIP), QVariant(QStringLiteral("NONPLU")));
    // An ordinary add leaves these cells null, so code reading them must cope with a missing
    // value.
    for (C never : {C::cLINE_INDIRIM, C::cMATRAH, C::sISK, C::cKDVGRUP, C::cNPLU})
        EXPECT_TRUE(line.cell(never).isNull()) << QString::fromUtf16(basketColumnInfo(never).name).toStdString();

    // The label shows this addition cut, not rounded: 3,708 → 3,70.
    EXPECT_EQ(basket.labels().bFiyatLabel, QStringLiteral("3,70"));
    EXPECT_EQ(basket.labels().adetLabel, QStringLiteral("3 KG"));
    EXPECT_EQ(basket.labels().AciklamaLabel, QStringLiteral(" ÜRÜN 8690000000012"));
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("embedded:TADA")});
    // The total goes out before the product, and the product event carries the rounded line
    // amount, 3,71, not the cut 3,70 of the label.
    EXPECT_EQ(display.events, (QStringList{QStringLiteral("total:3,71"), QStringLiteral("product:ÜRÜN 8690000000012|3|KG|3.71")}));
    EXPECT_EQ(basket.currentLine(), 0);
    // An accepted add consumes the typed values; left in place, they would apply to the next
    // product as well.
    EXPECT_TRUE(pending.UrunAdet.isZero());
    EXPECT_TRUE(pending.BirimFiyat.isZero());
}

// The VAT of one unit is the rate applied to the exact price, rounded once: 0,0277 × 18 % is
// 0,004986, which is 0,00 (rounded through four places, 0,0050, it would be 0,01).
TEST_F(BasketTest, UnitVatIsRoundedOnceFromTheExactPrice)
{
    scan(product(QStringLiteral("1"), "0.0277"));
    EXPECT_EQ(basket.line(0).money(C::cLINE_KDV), money("0"));
    // An ordinary price for contrast: 10,5 × 18 % is exactly 1,89.
    scan(product(QStringLiteral("2"), "10.5"));
    EXPECT_EQ(basket.line(1).money(C::cLINE_KDV), money("1.89"));
}

// The labels describe what was just added, 2 × 2,50 = 5,00, while the display gets the quantity
// added together with the amount of the whole line, 3 × 2,5 = 7,5. The unit ADET is shown as AD in
// both.
TEST_F(BasketTest, RaisedLineShowsThisAdditionAndTheLineAmountOnTheDisplay)
{
    const ProductRow p = product(QStringLiteral("1"), "2.5", "100", QStringLiteral("ADET"));
    scan(p);
    display.events.clear();
    ASSERT_EQ(scan(p, "2"), Basket::AddOutcome::Raised);
    EXPECT_EQ(basket.labels().bFiyatLabel, QStringLiteral("5,00"));
    EXPECT_EQ(basket.labels().adetLabel, QStringLiteral("2 AD"));
    EXPECT_EQ(display.events.last(), QStringLiteral("product:ÜRÜN 1|2|AD|7.5"));
}

// The leading space counts towards the 38, which leaves room for 37 characters of the name.
TEST_F(BasketTest, LongNameLabelIsCutTo38CharactersWithTheLeadingSpace)
{
    ProductRow p = product(QStringLiteral("1"), "1");
    p.name = QString(50, QLatin1Char('A'));
    scan(p);
    EXPECT_EQ(basket.labels().AciklamaLabel, QLatin1Char(' ') + QString(37, QLatin1Char('A')));
}

TEST_F(BasketTest, RefusalChangesNothingAndKeepsThePendingValues)
{
    setStockRule(true);
    // Fills the labels and leaves one line, so that the checks below have something a refusal
    // could wrongly disturb.
    scan(product(QStringLiteral("1"), "5", "10"), "2");
    const ItemLabels labelsBefore = basket.labels();
    sounds.played.clear();
    display.events.clear();

    pending.UrunAdet = quantity("3");
    pending.BirimFiyat = money("4");
    // The index -1 means that no line holds this product yet.
    EXPECT_EQ(basket.SepeteEkle(product(QStringLiteral("2"), "5", "0"), -1, pending), Basket::AddOutcome::OutOfStock);

    EXPECT_EQ(basket.lineCount(), 1);
    EXPECT_EQ(basket.labels(), labelsBefore);
    // The typed values survive, unlike after an accepted add, which zeroes them.
    EXPECT_EQ(pending.UrunAdet, quantity("3"));
    EXPECT_EQ(pending.BirimFiyat, money("4"));
    EXPECT_TRUE(sounds.played.isEmpty());
    EXPECT_TRUE(display.events.isEmpty());
}

// ---- discount

struct DiscountCase {
    // The entered text is read as a rate when byRate is set and as an amount otherwise. The amount
    // and rate fields are what both discount figures must show afterwards, whichever one was
    // typed.
    const char *name;
    const char *lineAmount; // one line of quantity 1 at this price
    bool byRate;
    const char *entered;
    const char *amount;
    const char *rate;
    QString total;
    bool errorSound;
};

void PrintTo(const DiscountCase &c, std::ostream *os) { *os << c.name; }

class BasketDiscountTest : public BasketTest, public ::testing::WithParamInterface<DiscountCase> {};

// The two figures are kept in step through the rounded amount. For 33,33 at 12,5 %, the discount
// is 4,16625, stored as 4,17; worked back, 4,17 / 33,33 gives 12,51 %, which replaces the typed
// rate, and 29,16 remains to pay. A discount above the sum is dropped to zero with the error
// sound, while one equal to it is accepted and leaves 0,00. A negative amount also becomes zero,
// but silently.
const DiscountCase kDiscountCases[] = {
    {"AmountGivesTheRate", "50", false, "5", "5", "10", QStringLiteral("45,00"), false},
    {"AmountLargerThanTheSumIsDropped", "8", false, "10", "0", "0", QStringLiteral("8,00"), true},
    {"AmountEqualToTheSumIsAllowed", "8", false, "8", "8", "100", QStringLiteral("0,00"), false},
    {"NegativeAmountIsNoDiscount", "8", false, "-2", "0", "0", QStringLiteral("8,00"), false},
    // The field holds two decimals: 1,005 is 1,01.
    {"AmountIsRoundedToTheField", "10", false, "1.005", "1.01", "10.1", QStringLiteral("8,99"), false},
    // 1 of 3 is 33,333… %: two decimals.
    {"RateOfAnAmountHasTwoDecimals", "3", false, "1", "1", "33.33", QStringLiteral("2,00"), false},
    {"RateIsReshownFromTheRoundedAmount", "33.33", true, "12.5", "4.17", "12.51", QStringLiteral("29,16"), false},
    {"RateAbove100IsDropped", "10", true, "150", "0", "0", QStringLiteral("10,00"), true},
    {"ZeroRateClearsTheAmount", "10", true, "0", "0", "0", QStringLiteral("10,00"), false},
};

TEST_P(BasketDiscountTest, AmountRateAndTotal)
{
    const DiscountCase &c = GetParam();
    scan(product(QStringLiteral("1"), c.lineAmount));
    // Drops the sound of the scan, leaving what the discount entry plays.
    sounds.played.clear();
    if (c.byRate)
        basket.discountRateEntered(util::Rate::parseDb(QString::fromLatin1(c.entered)));
    else
        basket.discountAmountEntered(money(c.entered));

    EXPECT_EQ(basket.sIskonto(), money(c.amount));
    EXPECT_EQ(basket.sIskontoOran(), util::Rate::parseDb(QString::fromLatin1(c.rate)));
    EXPECT_EQ(basket.kTopLabel(), c.total);
    EXPECT_EQ(sounds.played.contains(QStringLiteral("file:KavrenaHata.Wav")), c.errorSound);
}

INSTANTIATE_TEST_SUITE_P(Cases, BasketDiscountTest, ::testing::ValuesIn(kDiscountCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The discount is checked again whenever a removal changes the sum. 25 − 15 leaves 10, but without
// the first line only 5 remains, less than the discount, so it is dropped whole rather than
// reduced to fit, and the error sound plays.
TEST_F(BasketTest, DiscountIsDroppedWhenLinesFallBelowIt)
{
    scan(product(QStringLiteral("1"), "20"));
    scan(product(QStringLiteral("2"), "5"));
    basket.discountAmountEntered(money("15"));
    EXPECT_EQ(basket.kTopLabel(), QStringLiteral("10,00"));
    sounds.played.clear();

    basket.removeLine(0);
    EXPECT_TRUE(basket.sIskonto().isZero());
    EXPECT_EQ(basket.kTopLabel(), QStringLiteral("5,00"));
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("file:KavrenaHata.Wav")});
}

// The amount set by setIndirim lowers the base for the rate but not the total: 100 − 20 = 80, 10 %
// of that is 8, and 100 − 8 = 92 is to be paid.
TEST_F(BasketTest, DiscountBaseLeavesOutTheDiscountsDisplay)
{
    scan(product(QStringLiteral("1"), "100"));
    basket.setIndirim(money("20"));
    EXPECT_EQ(basket.IskontoMatrah(), money("80"));
    basket.discountRateEntered(util::Rate::fromInt(10));
    EXPECT_EQ(basket.sIskonto(), money("8"));
    EXPECT_EQ(basket.kTopLabel(), QStringLiteral("92,00"));
}

// ---- totals, currencies, removal and reset

TEST_F(BasketTest, CurrencyEquivalentsFollowTheTotal)
{
    // The total is divided by each rate and rounded to two places: 1234,5 / 30 = 41,15 and 1234,5
    // / 32,5 = 37,984…, shown as 37,98.
    const test::FixedRates rates("30", "32.5", "0");
    basket.setCurrencyRates(&rates);
    scan(product(QStringLiteral("1"), "1000"), "1");
    scan(product(QStringLiteral("2"), "234.5"), "1");
    EXPECT_EQ(basket.kTopLabel(), QStringLiteral("1.234,50"));
    EXPECT_EQ(basket.lUsd(), QStringLiteral("41,15"));
    EXPECT_EQ(basket.lEuro(), QStringLiteral("37,98"));
    EXPECT_EQ(basket.lSterlin(), QString()); // a rate of 0 has no equivalent
}

// With no rate source set, the total's own text stands in all three fields; they are not left
// empty.
TEST_F(BasketTest, WithoutRatesTheEquivalentsEqualTheTotal)
{
    scan(product(QStringLiteral("1"), "12.345"), "1");
    EXPECT_EQ(basket.lUsd(), QStringLiteral("12,35"));
    EXPECT_EQ(basket.lEuro(), QStringLiteral("12,35"));
    EXPECT_EQ(basket.lSterlin(), QStringLiteral("12,35"));
}

TEST_F(BasketTest, DeletingTheOnlyLineLeavesZeroEverywhere)
{
    const test::FixedRates rates("30", "32.5", "40");
    basket.setCurrencyRates(&rates);
    scan(product(QStringLiteral("1"), "99.99"));
    basket.removeLine(0);
    EXPECT_TRUE(basket.isEmpty());
    // -1 stands for no focused line.
    EXPECT_EQ(basket.currentLine(), -1);
    EXPECT_TRUE(basket.eGToplam().isZero());
    for (const QString &text : {basket.kTopLabel(), basket.lUsd(), basket.lEuro(), basket.lSterlin()})
        EXPECT_EQ(text, QStringLiteral("0,00"));
    // Removing the last remaining line also empties the item labels, which a removal that leaves
    // other lines need not do.
    EXPECT_EQ(basket.labels(), ItemLabels{});
}

// The labels keep describing the latest scan even though its line is the one removed here. The
// focus was on that line, at index 2, and falls back to the new last line, index 1.
TEST_F(BasketTest, DeletingALaterLineKeepsTheLabelsAndMovesTheFocus)
{
    scan(product(QStringLiteral("1"), "1"));
    scan(product(QStringLiteral("2"), "2"));
    scan(product(QStringLiteral("3"), "3"));
    const ItemLabels labels = basket.labels();
    basket.removeLine(2);
    EXPECT_EQ(basket.labels(), labels);
    EXPECT_EQ(basket.currentLine(), 1);
    EXPECT_EQ(basket.kTopLabel(), QStringLiteral("3,00"));
    basket.removeLine(5); // no such line: nothing happens
    EXPECT_EQ(basket.lineCount(), 2);
}

TEST_F(BasketTest, DeleteFromTheEntryFieldShowsThePendingQuantity)
{
    scan(product(QStringLiteral("1"), "1"));
    scan(product(QStringLiteral("2"), "2"));
    // Scanning leaves the focus on the newest line, so it is moved back to make the first product
    // the one deleted.
    basket.setCurrentLine(0);
    PendingEntry typed;
    typed.UrunAdet = quantity("4");
    basket.removeCurrentLineFromEntry(typed);
    ASSERT_EQ(basket.lineCount(), 1);
    EXPECT_EQ(basket.line(0).barcode(), QStringLiteral("2"));
    EXPECT_EQ(basket.kTopLabel(), QStringLiteral("2,00"));
    // This removal replaces the quantity label with the typed number, without a unit, and empties
    // the other two labels, although a line remains in the basket.
    EXPECT_EQ(basket.labels().adetLabel, QStringLiteral("4"));
    EXPECT_TRUE(basket.labels().AciklamaLabel.isEmpty());
    EXPECT_TRUE(basket.labels().bFiyatLabel.isEmpty());

    // Nothing typed: the label stays empty rather than showing a stray "0".
    basket.setCurrentLine(0);
    basket.removeCurrentLineFromEntry(PendingEntry{});
    EXPECT_EQ(basket.lineCount(), 0);
    EXPECT_EQ(basket.labels().adetLabel, QString());
}

TEST_F(BasketTest, SatisTemizleStartsANewSale)
{
    const test::FixedRates rates("28.75", "31.2", "36.123456", QStringLiteral("07.05.2023"));
    basket.setCurrencyRates(&rates);
    int cleared = 0;
    // A connection to a lambda without a context object runs directly inside the emitting call, so
    // the counter is up to date as soon as SatisTemizle returns.
    QObject::connect(&basket, &Basket::cleared, [&] { ++cleared; });
    scan(product(QStringLiteral("1"), "50"));
    basket.discountAmountEntered(money("5"));
    // The scan above zeroed the pending values, so they are filled again to show that the reset
    // clears them.
    pending.UrunAdet = quantity("3");
    pending.BirimFiyat = money("2");
    display.events.clear();

    basket.SatisTemizle(pending);

    EXPECT_TRUE(basket.isEmpty());
    EXPECT_TRUE(pending.UrunAdet.isZero());
    EXPECT_TRUE(pending.BirimFiyat.isZero());
    EXPECT_TRUE(basket.sIskonto().isZero());
    EXPECT_TRUE(basket.sIskontoOran().isZero());
    EXPECT_TRUE(basket.eGToplam().isZero());
    EXPECT_EQ(basket.kTopLabel(), QStringLiteral("0,00"));
    EXPECT_EQ(basket.lUsd(), QStringLiteral("0,00"));
    EXPECT_EQ(basket.lSterlin(), QStringLiteral("0,00"));
    EXPECT_EQ(basket.labels(), ItemLabels{});
    // The hints join the rates' date, the currency sign and the rate at five decimals, so
    // 36,123456 appears as 36,12346. They are filled by the reset, while the equivalents go back
    // to zero.
    EXPECT_EQ(basket.iDolarHint(), QStringLiteral("07.05.2023 - $28,75000"));
    EXPECT_EQ(basket.iEuroHint(), QStringLiteral("07.05.2023 - €31,20000"));
    EXPECT_EQ(basket.iSterlinHint(), QStringLiteral("07.05.2023 - £36,12346"));
    // The greeting is the sole event: no zero total is sent to the customer along with it.
    EXPECT_EQ(display.events, QStringList{QStringLiteral("welcome")});
    EXPECT_EQ(cleared, 1);
}

// A held basket comes back as it was shown, its currency texts included, when its lines give the
// total that was held; lines that give another total (a file that was replaced) are what is shown
// and recorded, so everything is recomputed from them. Every reader takes text cells exactly.
TEST_F(BasketTest, RestoredBasketShowsTheHeldTotalsAndReadsTextCells)
{
    // The cells hold Turkish text as shown on screen, so 1.234,50 must be read with the point as
    // thousands separator and the comma as decimal sign.
    BasketLine a;
    a.cell(C::cBARKOD) = QStringLiteral("1");
    a.cell(C::cADET) = QStringLiteral("2");
    a.cell(C::cBRFIYAT) = QStringLiteral("617,25");
    a.cell(C::cTUTAR) = QStringLiteral("1.234,50");
    a.cell(C::cLINE_INDIRIM) = QStringLiteral("");
    BasketLine b;
    b.cell(C::cBARKOD) = QStringLiteral("2");
    b.cell(C::cTUTAR) = 0.5; // a plain number, as older held baskets may carry
    BasketTotals held;
    held.indirim = money("5");
    held.discount = money("35");
    held.discountRate = util::Rate::parseDb(QStringLiteral("2.83"));
    // The lines give 1234,50 + 0,50 = 1235, and less the discount of 35 that is 1200. The held
    // figure differs, so the held currency texts must not be used either.
    held.grandTotal = money("1234.56"); // not what the lines give
    held.usd = QStringLiteral("42,94");
    held.euro = QStringLiteral("39,57");
    held.sterling = QStringLiteral("34,18");
    display.events.clear();
    basket.restore({a, b}, held);
    // The held discount is still applied when the totals are recomputed; only the results are
    // replaced. The separate indirim of 5 is not subtracted.
    EXPECT_EQ(basket.eGToplam(), money("1200"));
    EXPECT_EQ(basket.kTopLabel(), QStringLiteral("1.200,00"));
    EXPECT_NE(basket.lEuro(), QStringLiteral("39,57"));
    EXPECT_EQ(display.events, QStringList{QStringLiteral("total:1.200,00")});

    held.grandTotal = money("1200");
    display.events.clear();
    basket.restore({a, b}, held);
    // With a matching total the held values come back unchanged, including currency texts that no
    // rate in this test could produce.
    EXPECT_EQ(basket.totals(), held);
    EXPECT_EQ(basket.kTopLabel(), QStringLiteral("1.200,00"));
    EXPECT_EQ(basket.lEuro(), QStringLiteral("39,57"));
    // The customer sees the recalled total too, not the greeting of the empty counter.
    EXPECT_EQ(display.events, QStringList{QStringLiteral("total:1.200,00")});
    // The column sum is taken before any discount and mixes a text cell with a plain number.
    EXPECT_EQ(basket.KolonToplam(C::cTUTAR), money("1235"));
    // An empty text and a cell that was never set both add nothing to the sum.
    EXPECT_TRUE(basket.KolonToplam(C::cLINE_INDIRIM).isZero());

    // A scan of a restored product raises its line from the text cells and totals again.
    scan(product(QStringLiteral("1"), "999"));
    // The quantity goes from 2 to 3 at the stored price, and the scanned price of 999 is ignored:
    // 3 × 617,25 = 1851,75. With the other line's 0,50 and less the discount of 35, the total is
    // 1817,25.
    EXPECT_EQ(basket.line(0).quantity(), quantity("3"));
    EXPECT_EQ(basket.line(0).amount(), money("1851.75"));
    EXPECT_EQ(basket.eGToplam(), money("1817.25"));
}

TEST_F(BasketTest, ArrowKeysMoveTheFocusedLineWithinTheBasket)
{
    basket.moveCurrentLine(1); // an empty basket has nothing to focus
    EXPECT_EQ(basket.currentLine(), -1);
    for (const char *code : {"1", "2", "3", "4"})
        scan(product(QString::fromLatin1(code), "1"));
    // Each scan of a new product takes the focus, so the fourth line holds it.
    EXPECT_EQ(basket.currentLine(), 3);
    basket.moveCurrentLine(-1);
    EXPECT_EQ(basket.currentLine(), 2);
    basket.moveCurrentLine(-10);
    EXPECT_EQ(basket.currentLine(), 0);
    basket.moveCurrentLine(-1);
    EXPECT_EQ(basket.currentLine(), 0);
    basket.moveCurrentLine(2);
    EXPECT_EQ(basket.currentLine(), 2);
    basket.moveCurrentLine(10);
    EXPECT_EQ(basket.currentLine(), 3);

    // With nothing focused, the direction decides the entry point: down starts at the first line
    // and up at the last. Plain clamping of -1 - 1 would give 0 instead of 3.
    basket.setCurrentLine(-1);
    basket.moveCurrentLine(1);
    EXPECT_EQ(basket.currentLine(), 0);
    basket.setCurrentLine(-1);
    basket.moveCurrentLine(-1);
    EXPECT_EQ(basket.currentLine(), 3);
}

} // namespace
} // namespace zelvio::counter
