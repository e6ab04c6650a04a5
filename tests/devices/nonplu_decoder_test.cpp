#include "devices/nonplu_decoder.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace zelvio::devices {
namespace {

NonPluDefinition definition(int prefix, int p, int k, int f, NonPluValueKind kind)
{
    NonPluDefinition d;
    d.prefix = prefix;
    d.productLength = p;
    d.checkDigitLength = k;
    d.valueLength = f;
    d.valueKind = kind;
    d.decimals = 3;
    return d;
}

// The shop's table as the decoders see it: weight with and without the scale's own check digit,
// a price layout, and a layout whose value field runs into the EAN check digit.
NonPluDecoder shopDecoder()
{
    return NonPluDecoder({
        definition(27, 5, 0, 5, NonPluValueKind::Quantity),
        definition(28, 5, 1, 4, NonPluValueKind::Quantity),
        definition(29, 4, 0, 6, NonPluValueKind::Price),
        definition(21, 5, 1, 5, NonPluValueKind::Quantity),
        definition(22, 6, 0, 4, NonPluValueKind::Unknown),
    });
}

struct DecodeCase {
    const char *name;
    const char16_t *code;
    NonPluMatch match;
    const char16_t *shortCode;
    NonPluValueKind kind;
    qint64 thousandths;
};

class NonPluDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(NonPluDecodeTest, DecodesByTheDefinitionOfItsPrefix)
{
    const DecodeCase &c = GetParam();
    const NonPluDecodeResult r = shopDecoder().decode(QString::fromUtf16(c.code));
    EXPECT_EQ(r.match, c.match);
    EXPECT_EQ(r.shortCode, QString::fromUtf16(c.shortCode));
    if (c.match != NonPluMatch::NotApplicable) {
        EXPECT_EQ(r.valueKind, c.kind);
    }
    if (c.match == NonPluMatch::Decoded) {
        EXPECT_EQ(r.valueThousandths, c.thousandths);
    }
}

// The value field is thousandths whatever the definition says; it reaches the basket exactly.
TEST(NonPluValue, ThousandthsAreAnExactQuantityOrPrice)
{
    const NonPluDecoder decoder = shopDecoder();
    const NonPluDecodeResult weight = decoder.decode(QStringLiteral("2712345012508"));
    EXPECT_EQ(weight.quantity(), util::Quantity::parseDb(QStringLiteral("1.25")));
    const NonPluDecodeResult price = decoder.decode(QStringLiteral("2912999999998"));
    EXPECT_EQ(price.price(), util::Money::parseDb(QStringLiteral("999.999")));
    EXPECT_EQ(price.price().toDisplay(2), QStringLiteral("1.000,00"));
}

constexpr auto Q = NonPluValueKind::Quantity;
constexpr auto P = NonPluValueKind::Price;
constexpr auto U = NonPluValueKind::Unknown;
constexpr auto NA = NonPluMatch::NotApplicable;
constexpr auto SC = NonPluMatch::ShortCodeOnly;
constexpr auto DEC = NonPluMatch::Decoded;

INSTANTIATE_TEST_SUITE_P(
    Table, NonPluDecodeTest,
    ::testing::Values(
        // weight 01250 after a five-digit product code: 1.25 kg
        DecodeCase{"WeightNoCheckDigit", u"2712345012508", DEC, u"2712345", Q, 1250},
        // K = 1: digit 8 after the product code is the scale's check digit, value 1250
        DecodeCase{"WeightWithScaleCheckDigit", u"2812345812501", DEC, u"2812345", Q, 1250},
        // price 012500 thousandths = 12.5
        DecodeCase{"Price", u"2912340125005", DEC, u"291234", P, 12500},
        // K = 1 and P + F = 10: the value field takes the EAN check digit as its last digit
        DecodeCase{"ValueEndsOnEanCheckDigit", u"2112345901257", DEC, u"2112345", Q, 1257},
        // the value is decoded even for an unknown kind; the caller simply does not use it
        DecodeCase{"UnknownKindStillSplit", u"2212345612345", DEC, u"22123456", U, 1234},
        DecodeCase{"ZeroValue", u"2712345000000", DEC, u"2712345", Q, 0},
        // a defined prefix with another length is the short code itself
        DecodeCase{"TwelveDigitsNotDecoded", u"271234501250", SC, u"271234501250", Q, 0},
        DecodeCase{"ShortCodeTypedAlone", u"2712345", SC, u"2712345", Q, 0},
        DecodeCase{"FourteenDigits", u"27123450125080", SC, u"27123450125080", Q, 0},
        // not applicable: no definition, outside 20 … 29, not all digits, too short for a prefix
        DecodeCase{"PrefixWithoutDefinition", u"2312345012508", NA, u"", Q, 0},
        DecodeCase{"PrefixBelowRange", u"1912345012508", NA, u"", Q, 0},
        DecodeCase{"OrdinaryEan13", u"8690000000001", NA, u"", Q, 0},
        DecodeCase{"NotAllDigits", u"27123450125X8", NA, u"", Q, 0},
        DecodeCase{"NonAsciiDigits", u"\u0662\u0667123450125", NA, u"", Q, 0},
        DecodeCase{"SingleDigit", u"2", NA, u"", Q, 0},
        DecodeCase{"Empty", u"", NA, u"", Q, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NonPluDecoder, IgnoresRowsThatCannotDescribeAThirteenDigitCode)
{
    // Hand-edited rows: the code is then looked up as it is, never cut at a meaningless place.
    const NonPluDecoder decoder({
        definition(24, -1, 0, 5, Q),
        definition(25, 5, 0, 0, Q),
        definition(26, 6, 1, 5, Q), // 2 + 6 + 1 + 5 = 14 digits
        definition(20, 5, -1, 5, Q),
    });
    for (const char16_t *code : {u"2412345012508", u"2512345012508", u"2612345012508", u"2012345012508"}) {
        SCOPED_TRACE(QString::fromUtf16(code).toStdString());
        EXPECT_EQ(decoder.decode(QString::fromUtf16(code)).match, NA);
        EXPECT_EQ(decoder.productCardBarcode(QString::fromUtf16(code)).outcome, NonPluCardOutcome::NotApplicable);
    }
}

TEST(NonPluDecoder, FirstRowOfAPrefixWins)
{
    const NonPluDecoder decoder({definition(27, 5, 0, 5, Q), definition(27, 4, 0, 5, P)});
    const NonPluDecodeResult r = decoder.decode(QStringLiteral("2712345012508"));
    EXPECT_EQ(r.shortCode, QStringLiteral("2712345"));
    EXPECT_EQ(r.valueKind, Q);
}

struct CardCase {
    const char *name;
    const char16_t *barcode;
    NonPluCardOutcome outcome;
    const char16_t *shortCode;
};

class NonPluCardTest : public ::testing::TestWithParam<CardCase> {};

TEST_P(NonPluCardTest, StoresWeighedProductsUnderTheirShortCode)
{
    const CardCase &c = GetParam();
    const NonPluCardResult r = shopDecoder().productCardBarcode(QString::fromUtf16(c.barcode));
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.shortCode, QString::fromUtf16(c.shortCode));
    switch (c.outcome) {
    case NonPluCardOutcome::Accepted:
        EXPECT_EQ(r.barcodeKind, QStringLiteral("NONPLU"));
        EXPECT_TRUE(r.message.isEmpty());
        break;
    case NonPluCardOutcome::Refused:
        EXPECT_EQ(r.message, QStringLiteral("Girilen barkod NonPlu tanımında belirtilen uzunlukta değil."));
        EXPECT_TRUE(r.barcodeKind.isEmpty());
        break;
    case NonPluCardOutcome::NotApplicable:
        EXPECT_TRUE(r.barcodeKind.isEmpty());
        EXPECT_TRUE(r.message.isEmpty());
        break;
    }
}

constexpr auto ACC = NonPluCardOutcome::Accepted;
constexpr auto REF = NonPluCardOutcome::Refused;
constexpr auto NONE = NonPluCardOutcome::NotApplicable;

INSTANTIATE_TEST_SUITE_P(
    Table, NonPluCardTest,
    ::testing::Values(
        CardCase{"ExactLengthUnchanged", u"2712345", ACC, u"2712345"},
        CardCase{"FullBarcodeCut", u"2712345012508", ACC, u"2712345"},
        CardCase{"OneDigitLongerCut", u"27123456", ACC, u"2712345"},
        CardCase{"OneDigitShortRefused", u"271234", REF, u""},
        // P = 6 for prefix 22: seven characters are one too few
        CardCase{"SevenCharactersLongerPRefused", u"2212345", REF, u""},
        CardCase{"UndefinedPrefix", u"2312345", NONE, u""},
        CardCase{"OutsideRange", u"3012345", NONE, u""},
        CardCase{"LettersFirst", u"AB12345", NONE, u""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace zelvio::devices
