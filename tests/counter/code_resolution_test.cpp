/*
 * Drives the step that turns what was typed or scanned at the counter into a lookup key, a refusal
 * or a question to the cashier. Tables of cases feed resolveCode with a fixed set of scale
 * definitions, and a parameterised test compares kind, key, values and message. A second table
 * follows a question through to its answer, which withDialogValue turns into an ordinary lookup.
 * The remaining tests check what reaches the pending entry: applyTo writes a resolution into it,
 * while the quantity prefix functions change its quantity together with the item labels.
 */
#include "counter/code_resolution.h"
#include "counter/counter_messages.h"
#include "devices/nonplu_decoder.h"
#include "qt_printers.h"
#include "settings/flag_list.h"

#include <gtest/gtest.h>

#include <optional>

namespace zelvio::counter {
namespace {

using devices::NonPluDefinition;
using devices::NonPluValueKind;

// The lengths describe the digits after the two-digit prefix, in the order product, check digit,
// value. With (27, 5, 0, 5) the code 2712345012508 splits into 27, 12345 and 01250, and the last 8
// belongs to none of them. The number of decimals stays at the struct's default, and the cases
// below rely on 01250 reading as 1.25.
NonPluDefinition definition(int prefix, int p, int k, int f, NonPluValueKind kind)
{
    NonPluDefinition d;
    d.prefix = prefix;
    d.productLength = p;
    d.checkDigitLength = k;
    d.valueLength = f;
    d.valueKind = kind;
    return d;
}

// The shop's definitions for every case: 27 weighs, 28 prices, 25 weighs with a check digit.
const devices::NonPluDecoder kDecoder({definition(27, 5, 0, 5, NonPluValueKind::Quantity),
                                       definition(28, 5, 0, 5, NonPluValueKind::Price),
                                       definition(25, 5, 1, 4, NonPluValueKind::Quantity)});

// Separate bits, because the test picks each setting out with a mask.
enum Flags { None = 0, NoInStore = 1, CashierEnters = 2 };

struct ResolveCase {
    const char *name;
    QString text;
    int flags;
    bool scaleInUse;
    QString scaleWeight; // as the scale reader parsed it, in database form; empty: no reading
    ResolutionKind kind;
    // Expected to be empty when the outcome is Empty or Refused.
    QString key;
    const char *quantity; // database texts; null for none
    const char *price;
    // Last and defaulted, so that rows without a refusal can leave it out; null then stands for an
    // empty message.
    const char16_t *message = nullptr;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const ResolveCase &c, std::ostream *os) { *os << c.name; }

// The rows pin the order of the rules. Up to six digits are padded to an article code (42 becomes
// 000042) unless a shorter text is itself a defined prefix, as 25 is. Eight digits starting with 3
// lose their first and last digit, so 31234566 gives 123456. Under a defined prefix, 13 digits are
// decoded, 7 or 12 digits need a weight or the cashier, and 14 digits are looked up unchanged.
const ResolveCase kCases[] = {
    {"EmptyDoesNothing", "", None, false, {}, ResolutionKind::Empty, {}, nullptr, nullptr},
    {"ArticleCodeAsIs", "123456", None, false, {}, ResolutionKind::Lookup, "123456", nullptr, nullptr},
    {"ShortCodeIsPaddedToAnArticle", "42", None, false, {}, ResolutionKind::Lookup, "000042", nullptr, nullptr},
    {"NoPaddingWhenInStoreBarcodesAreOff", "42", NoInStore, false, {}, ResolutionKind::Lookup, "42", nullptr, nullptr},
    {"InStoreEan8GivesTheArticle", "31234566", None, false, {}, ResolutionKind::Lookup, "123456", nullptr, nullptr},
    {"InStoreEan8AsIsWhenOff", "31234566", NoInStore, false, {}, ResolutionKind::Lookup, "31234566", nullptr, nullptr},
    {"OtherEightDigitsAsIs", "41234566", None, false, {}, ResolutionKind::Lookup, "41234566", nullptr, nullptr},
    {"NonDigitsAsIs", "AB12", None, false, {}, ResolutionKind::Lookup, "AB12", nullptr, nullptr},
    {"Ean13AsIs", "8690000000012", None, false, {}, ResolutionKind::Lookup, "8690000000012", nullptr, nullptr},
    {"WeightBarcode", "2712345012508", None, false, {}, ResolutionKind::Lookup, "2712345", "1.25", nullptr},
    {"PriceBarcodeLeavesTheQuantity", "2812345012508", None, false, {}, ResolutionKind::Lookup, "2812345", nullptr, "1.25"},
    {"ScaleCheckDigitIsSkipped", "2512345912501", None, false, {}, ResolutionKind::Lookup, "2512345", "1.25", nullptr},
    {"PrefixWithoutDefinitionIsAnOrdinaryCode", "2612345012508", None, false, {}, ResolutionKind::Lookup,
     "2612345012508", nullptr, nullptr},
    {"ShortPrefixWithoutDefinitionIsPadded", "26", None, false, {}, ResolutionKind::Lookup, "000026", nullptr, nullptr},
    // Six digits are an article code even under a defined prefix.
    {"SixDigitsUnderADefinedPrefix", "271234", None, true, "1.000", ResolutionKind::Lookup, "271234", nullptr, nullptr},
    {"ShortCodeTakesTheScaleWeight", "2712345", None, true, "1.234", ResolutionKind::Lookup, "2712345", "1.234", nullptr},
    {"ShortCodeWithAnEmptyPan", "2712345", None, true, "0.00", ResolutionKind::Refused, {}, nullptr, nullptr,
     kNoScaleWeightMessage},
    {"ShortCodeWithANegativeWeight", "2712345", None, true, "-0.250", ResolutionKind::Refused, {}, nullptr, nullptr,
     kNoScaleWeightMessage},
    {"ShortCodeWithoutScaleOrCashierEntry", "2712345", None, false, "1.234", ResolutionKind::Refused, {}, nullptr, nullptr,
     kEnableCashierEntryMessage},
    {"TypedPrefixGoesTheScaleWay", "25", None, true, "0.5", ResolutionKind::Lookup, "25", "0.5", nullptr},
    {"TypedPrefixAsksTheCashier", "25", CashierEnters, false, {}, ResolutionKind::AskQuantityOrPrice, "25", nullptr, nullptr},
    {"TwelveDigitsAreNotDecoded", "271234501250", CashierEnters, false, {}, ResolutionKind::AskQuantityOrPrice,
     "271234501250", nullptr, nullptr},
    {"LongerThanAScaleBarcodeIsLookedUpAsIs", "27123450125081", CashierEnters, false, {}, ResolutionKind::Lookup,
     "27123450125081", nullptr, nullptr},
};

class ResolveCodeTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveCodeTest, KeyValuesOrRefusal)
{
    const ResolveCase &c = GetParam();
    CodeResolutionInput input;
    input.text = c.text;
    input.noInStoreBarcodes = c.flags & NoInStore;
    input.cashierEntersWeighed = c.flags & CashierEnters;
    input.scaleInUse = c.scaleInUse;
    // An absent reading becomes a default Quantity without going through the parser, so the rows
    // need no text for it.
    input.scaleWeight = c.scaleWeight.isEmpty() ? util::Quantity() : util::Quantity::parseDb(c.scaleWeight);

    const CodeResolution r = resolveCode(input, kDecoder);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.key, c.key);
    // A missing value must be nullopt and not zero: a zero would count as a value of its own and
    // fail the comparison.
    EXPECT_EQ(r.quantity, c.quantity ? std::optional(util::Quantity::parseDb(QString::fromLatin1(c.quantity))) : std::nullopt);
    EXPECT_EQ(r.unitPrice, c.price ? std::optional(util::Money::parseDb(QString::fromLatin1(c.price))) : std::nullopt);
    EXPECT_EQ(r.message, c.message ? QString::fromUtf16(c.message) : QString());
}

// The case names become part of the test names, so they must be unique and use plain letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, ResolveCodeTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ResolveCode, FlagsComeFromTheSettingsList)
{
    settings::FlagList flags;
    flags.setState(settings::flag::NoInStoreBarcodes, settings::CheckState::Checked);
    CodeResolutionInput input;
    // Filled once with one flag checked and again after the second, which shows that each flag
    // reaches its own field.
    input.setFlags(flags);
    EXPECT_TRUE(input.noInStoreBarcodes);
    EXPECT_FALSE(input.cashierEntersWeighed);
    flags.setState(settings::flag::CashierEntersWeighedValues, settings::CheckState::Checked);
    input.setFlags(flags);
    EXPECT_TRUE(input.cashierEntersWeighed);
}

// The same answer, 0.75, is given in each case; the two optionals say where it must arrive.
struct DialogCase {
    const char *name;
    NonPluValueKind kind;
    std::optional<util::Quantity> quantity;
    std::optional<util::Money> price;
};

void PrintTo(const DialogCase &c, std::ostream *os) { *os << c.name; }

class DialogAnswerTest : public ::testing::TestWithParam<DialogCase> {};

TEST_P(DialogAnswerTest, ConfirmedValueGoesWhereTheDefinitionSays)
{
    const DialogCase &c = GetParam();
    // Built per case, since the value kind under test is part of the definition and kDecoder fixes
    // it for prefix 27.
    const devices::NonPluDecoder decoder({definition(27, 5, 0, 5, c.kind)});
    CodeResolutionInput input;
    // Prefix and product number without a value part, so with cashier entry on there is nothing to
    // decode and the question must be asked.
    input.text = QStringLiteral("2712345");
    input.cashierEntersWeighed = true;
    // Both pending values are set, and to different numbers, to prove that the dialog opens with
    // each in its own place.
    input.pending.UrunAdet = util::Quantity::fromInt(2);
    input.pending.BirimFiyat = util::Money::parseDb(QStringLiteral("9.5"));

    const CodeResolution asked = resolveCode(input, decoder);
    // Fatal, because the answer below is built on this resolution.
    ASSERT_EQ(asked.kind, ResolutionKind::AskQuantityOrPrice);
    EXPECT_EQ(asked.dialogCode, QStringLiteral("2712345"));
    EXPECT_EQ(asked.dialogQuantity, util::Quantity::fromInt(2));
    EXPECT_EQ(asked.dialogPrice, util::Money::parseDb(QStringLiteral("9.5")));

    // The answer is passed as Money even when it is a weight; for the Quantity kind it must come
    // out as the quantity 0.75.
    const CodeResolution answered = asked.withDialogValue(util::Money::parseDb(QStringLiteral("0.75")));
    EXPECT_EQ(answered.kind, ResolutionKind::Lookup);
    EXPECT_EQ(answered.key, QStringLiteral("2712345"));
    EXPECT_EQ(answered.quantity, c.quantity);
    EXPECT_EQ(answered.unitPrice, c.price);
}

const DialogCase kDialogCases[] = {
    {"Quantity", NonPluValueKind::Quantity, util::Quantity::parseDb(QStringLiteral("0.75")), {}},
    {"Price", NonPluValueKind::Price, {}, util::Money::parseDb(QStringLiteral("0.75"))},
    {"NeitherLeavesThePendingValues", NonPluValueKind::Unknown, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DialogAnswerTest, ::testing::ValuesIn(kDialogCases),
                         [](const auto &info) { return std::string(info.param.name); });

// 2812345012508 splits into key 2812345 and price 1.25. The entry's quantity must survive, because
// the resolution carries none.
TEST(ResolveCode, ScaleValueWaitsAsPendingWithTheKey)
{
    CodeResolutionInput input;
    input.text = QStringLiteral("2812345012508");
    PendingEntry pending;
    pending.UrunAdet = util::Quantity::fromInt(3);
    resolveCode(input, kDecoder).applyTo(pending);
    EXPECT_EQ(pending.BarkodFind, QStringLiteral("2812345"));
    EXPECT_EQ(pending.UrunAdet, util::Quantity::fromInt(3)); // a price label leaves the quantity typed before it
    EXPECT_EQ(pending.BirimFiyat, util::Money::parseDb(QStringLiteral("1.25")));
}

// ---- quantity prefix

struct PrefixCase {
    const char *name;
    QString field;
    bool taken;
    // The rows that are not taken expect 7, the quantity the test puts in the pending entry
    // beforehand.
    int quantity;
    QString label;
};

void PrintTo(const PrefixCase &c, std::ostream *os) { *os << c.name; }

class QuantityPrefixTest : public ::testing::TestWithParam<PrefixCase> {};

// The limit is on the number, not on the length of the text: 99999999 passes and 123456789 does
// not, yet a long run of zeros ending in 5 is taken as 5. The label repeats the digits as typed,
// so 007 shows "007 x" while the quantity is 7.
const PrefixCase kPrefixCases[] = {
    {"SmallNumber", "3", true, 3, "3 x"},
    {"LargestAllowed", "99999999", true, 99999999, "99999999 x"},
    {"NineDigitsAreIgnored", "123456789", false, 7, "önceki"},
    {"EmptyFieldIsIgnored", "", false, 7, "önceki"},
    {"NonDigitsAreIgnored", "3a", false, 7, "önceki"},
    {"LeadingZerosKeepTheTypedDigits", "007", true, 7, "007 x"},
    {"ManyLeadingZerosStillSmall", "0000000000000000000005", true, 5, "0000000000000000000005 x"},
};

TEST_P(QuantityPrefixTest, PendingQuantityAndLabel)
{
    const PrefixCase &c = GetParam();
    PendingEntry pending;
    pending.UrunAdet = util::Quantity::fromInt(7);
    ItemLabels labels{QStringLiteral("ad"), QStringLiteral("önceki"), QStringLiteral("1,00")};

    EXPECT_EQ(applyQuantityPrefix(c.field, pending, labels), c.taken);
    EXPECT_EQ(pending.UrunAdet, util::Quantity::fromInt(c.quantity));
    EXPECT_EQ(labels.adetLabel, c.label);
    // The other two labels are cleared exactly when the prefix is taken, so the flag doubles as
    // the expected emptiness.
    EXPECT_EQ(labels.AciklamaLabel.isEmpty(), c.taken);
    EXPECT_EQ(labels.bFiyatLabel.isEmpty(), c.taken);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuantityPrefixTest, ::testing::ValuesIn(kPrefixCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(QuantityPrefix, EscapeFallsBackToOne)
{
    PendingEntry pending;
    pending.UrunAdet = util::Quantity::fromInt(5);
    ItemLabels labels{QStringLiteral("ad"), QStringLiteral("5 x"), QStringLiteral("1,00")};
    cancelQuantityPrefix(pending, labels);
    EXPECT_EQ(pending.UrunAdet, util::Quantity::fromInt(1));
    // The quantity label goes back to a bare "1", without the " x" that marks a typed prefix.
    EXPECT_EQ(labels, (ItemLabels{QString(), QStringLiteral("1"), QString()}));

    // At one or none there is nothing to cancel, and the labels stay.
    const ItemLabels shown{QStringLiteral("ad"), QStringLiteral("x"), QStringLiteral("y")};
    labels = shown;
    // A default Quantity is zero, and cancelling must leave it so instead of raising it to one.
    pending.UrunAdet = util::Quantity();
    cancelQuantityPrefix(pending, labels);
    EXPECT_TRUE(pending.UrunAdet.isZero());
    EXPECT_EQ(labels, shown);
}

} // namespace
} // namespace zelvio::counter
