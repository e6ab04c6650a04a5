/*
 * Checks the decimal types Money, Quantity and Rate, which count whole units of a fixed decimal
 * place instead of using binary fractions. Values enter through the database form (point as
 * decimal mark), the display form (comma as decimal mark, points between thousands), doubles or
 * variants, go through arithmetic, and are compared exactly. Most tests pin down where a result is
 * rounded: once, halves away from zero, from the exact product or quotient. The rest cover refused
 * text, overflow, and the splitting of an amount into shares that add up again.
 */
#include "util/errors.h"
#include "util/fixed_point.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QDate>

#include <limits>
#include <numeric>
#include <stdexcept>

using zelvio::util::ConversionError;
using zelvio::util::Money;
using zelvio::util::Quantity;
using zelvio::util::Rate;

namespace {

// Test values are written in the database form, so the decimal mark is a point. A typing mistake
// throws ConversionError instead of giving a wrong number.
Money m(const char *db) { return Money::parseDb(QString::fromLatin1(db)); }
Quantity q(const char *db) { return Quantity::parseDb(QString::fromLatin1(db)); }

TEST(FixedPoint, SumsAreExact)
{
    EXPECT_EQ(m("0.1") + m("0.2"), m("0.3"));
    Money sum;
    for (int i = 0; i < 1000; ++i)
        sum += m("0.01");
    EXPECT_EQ(sum, Money::fromInt(10));
    EXPECT_EQ(sum.toDisplay(), QStringLiteral("10,00"));
    // The same sum in double is not 10: the reason this type exists.
    double d = 0;
    for (int i = 0; i < 1000; ++i)
        d += 0.01;
    EXPECT_NE(d, 10.0);
}

struct DbCase {
    // The text may carry spaces, a plus sign or trailing zeros; the back field is the one normal
    // form written for it, as in " 7.25 " and "7.25".
    const char *text;
    qint64 units; // ten-thousandths
    const char *back;
};

class FixedPointDbText : public testing::TestWithParam<DbCase> {};

TEST_P(FixedPointDbText, ReadsAndWritesTheDatabaseForm)
{
    const DbCase &c = GetParam();
    const Money v = Money::parseDb(QString::fromLatin1(c.text));
    EXPECT_EQ(v.units(), c.units) << c.text;
    EXPECT_EQ(v.toDbText(), QString::fromLatin1(c.back));
    // What is written must read back as the same value, even where the first reading had to round:
    // "1.00005" becomes 10001 units, is written as "1.0001" and reads as 10001 again.
    EXPECT_EQ(Money::parseDb(v.toDbText()), v);
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedPointDbText,
                         testing::Values(DbCase{"0", 0, "0"}, DbCase{"12", 120000, "12"},
                                         DbCase{"1234.5000", 12345000, "1234.5"},
                                         DbCase{"-0.0001", -1, "-0.0001"}, DbCase{" 7.25 ", 72500, "7.25"},
                                         DbCase{"+3.1", 31000, "3.1"}, DbCase{".5", 5000, "0.5"},
                                         DbCase{"99999999999999.9999", 999999999999999999LL, "99999999999999.9999"},
                                         // More places than the type holds: halves away from zero.
                                         DbCase{"1.00005", 10001, "1.0001"}, DbCase{"1.00004", 10000, "1"},
                                         DbCase{"-1.00005", -10001, "-1.0001"}, DbCase{"-0.00004", 0, "0"}));

TEST(FixedPoint, RefusesWhatIsNotANumber)
{
    // The database form takes no comma, no exponent and no inner space, and empty text is an error
    // here although the display form reads it as zero. Both readers must agree: parseDb throws
    // where tryParseDb returns no value.
    for (const char *bad : {"", "-", "abc", "1,5", "1.2.3", "1e5", "12a", "--1", "1 000"}) {
        EXPECT_THROW(Money::parseDb(QString::fromLatin1(bad)), ConversionError) << bad;
        EXPECT_FALSE(Money::tryParseDb(QString::fromLatin1(bad)).has_value()) << bad;
    }
    // Beyond 64 bits of ten-thousandths.
    EXPECT_THROW(Money::parseDb(QStringLiteral("999999999999999999999")), ConversionError);
    // The display reader is just as strict about a second comma or a stray letter.
    EXPECT_THROW(Money::parseDisplay(QStringLiteral("1,2,3")), ConversionError);
    EXPECT_THROW(Money::parseDisplay(QStringLiteral("12x")), ConversionError);
}

struct DisplayCase {
    const char *typed;
    qint64 units;
    const char *shown; // toDisplay(2)
};

class FixedPointDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(FixedPointDisplay, ReadsTurkishTextAndShowsTwoPlaces)
{
    const DisplayCase &c = GetParam();
    // Points are dropped and the comma becomes the decimal mark: "1.234,50" is 1234.50, held as
    // 12345000 units. The value keeps four places, and only the shown text is cut down to two.
    const Money v = Money::parseDisplay(QString::fromUtf8(c.typed));
    EXPECT_EQ(v.units(), c.units) << c.typed;
    EXPECT_EQ(v.toDisplay(2), QString::fromUtf8(c.shown)) << c.typed;
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedPointDisplay,
                         testing::Values(DisplayCase{"1.234,50", 12345000, "1.234,50"},
                                         DisplayCase{"", 0, "0,00"}, DisplayCase{"0,5", 5000, "0,50"},
                                         DisplayCase{"-3", -30000, "-3,00"},
                                         DisplayCase{"99.999.999,99", 999999999900LL, "99.999.999,99"},
                                         // A point typed as decimal mark is a thousands separator.
                                         DisplayCase{"12.5", 1250000, "125,00"},
                                         // Shown rounded halves away from zero, never "-0,00".
                                         DisplayCase{"1,005", 10050, "1,01"}, DisplayCase{"-1,005", -10050, "-1,01"},
                                         DisplayCase{"-0,004", -40, "0,00"},
                                         DisplayCase{"1000000", 10000000000LL, "1.000.000,00"}));

TEST(FixedPoint, DisplayWithOtherPlaces)
{
    // Rounding to no places gives 1235, and the point in the result is the thousands separator,
    // not a decimal mark.
    EXPECT_EQ(m("1234.5678").toDisplay(0), QStringLiteral("1.235"));
    EXPECT_EQ(m("1234.5678").toDisplay(4), QStringLiteral("1.234,5678"));
    // Places beyond the four that are held are filled with zeros.
    EXPECT_EQ(m("1.5").toDisplay(6), QStringLiteral("1,500000"));
    EXPECT_EQ(q("2.5").toDisplay(3), QStringLiteral("2,500"));
}

TEST(FixedPoint, DoublesAreReadThroughTheirFifteenDigits)
{
    EXPECT_EQ(Money::fromDouble(0.1), m("0.1"));
    // The double sum is 0.30000000000000004. Its first fifteen digits are 0.300000000000000, so
    // the noise is gone before the value is stored.
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2), m("0.3"));
    // The nearest double to 2.675 lies slightly below it; going through fifteen digits brings the
    // typed decimal back.
    EXPECT_EQ(Money::fromDouble(2.675), m("2.675"));
    // Two steps work together here: fifteen digits give exactly 1.00005, and that half is then
    // rounded away from zero to four places.
    EXPECT_EQ(Money::fromDouble(1.00005), m("1.0001"));
    EXPECT_EQ(Money::fromDouble(-12.5), m("-12.5"));
    EXPECT_THROW(Money::fromDouble(std::numeric_limits<double>::quiet_NaN()), ConversionError);
    EXPECT_THROW(Money::fromDouble(std::numeric_limits<double>::infinity()), ConversionError);
    // A finite double can still be too large for 64 bits of units, and this is refused like NaN
    // and infinity.
    EXPECT_THROW(Money::fromDouble(1e30), ConversionError);
}

struct ProductCase {
    const char *price;
    const char *quantity;
    const char *amount;
};

class FixedPointLineAmount : public testing::TestWithParam<ProductCase> {};

TEST_P(FixedPointLineAmount, RoundsOnceToFourPlaces)
{
    const ProductCase &c = GetParam();
    EXPECT_EQ(m(c.price) * q(c.quantity), m(c.amount)) << c.price << " x " << c.quantity;
    // The product is the same amount with the operands swapped, so callers may write price and
    // quantity in either order.
    EXPECT_EQ(q(c.quantity) * m(c.price), m(c.amount));
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedPointLineAmount,
                         testing::Values(ProductCase{"12.5", "3", "37.5"}, ProductCase{"1.236", "1.5", "1.854"},
                                         // 0,3333 × 0,125 = 0,0416625 → 0,0417
                                         ProductCase{"0.3333", "0.125", "0.0417"},
                                         // 0,0001 × 0,5 = 0,00005 → halves away from zero
                                         ProductCase{"0.0001", "0.5", "0.0001"},
                                         ProductCase{"-0.0001", "0.5", "-0.0001"},
                                         ProductCase{"19.99", "-2", "-39.98"}, ProductCase{"5", "0", "0"}));

TEST(FixedPoint, DivisionByARateRoundsOnce)
{
    // 100 TL at 28,75 TL per dollar is 3,478260869… dollars.
    EXPECT_EQ(m("100").dividedBy(Rate::parseDb(QStringLiteral("28.75"))), m("3.4783"));
    // 1 / 3 is 0.33333…, cut down to 0.3333, while 2 / 3 is 0.66666…, rounded up to 0.6667. The
    // negative case mirrors the positive one.
    EXPECT_EQ(m("1").dividedBy(Rate::parseDb(QStringLiteral("3"))), m("0.3333"));
    EXPECT_EQ(m("2").dividedBy(Rate::parseDb(QStringLiteral("3"))), m("0.6667"));
    EXPECT_EQ(m("-2").dividedBy(Rate::parseDb(QStringLiteral("3"))), m("-0.6667"));
    EXPECT_EQ(m("10").dividedBy(3), m("3.3333"));
    // A default Rate is zero. Division by zero is a std::domain_error for both the rate and the
    // integer overload, not a ConversionError.
    EXPECT_THROW(m("1").dividedBy(Rate()), std::domain_error);
    EXPECT_THROW(m("1").dividedBy(0), std::domain_error);
}

TEST(FixedPoint, PercentRoundingAndCutting)
{
    EXPECT_EQ(m("200").percent(Money::fromInt(18)), m("36"));
    EXPECT_EQ(m("9.99").percent(Money::fromInt(8)), m("0.7992"));
    // 10 % of 0.0125 is 0.00125, exactly half of the last place, so it goes up to 0.0013.
    EXPECT_EQ(m("0.0125").percent(Money::fromInt(10)), m("0.0013"));
    EXPECT_EQ(m("2.345").rounded(2), m("2.35"));
    EXPECT_EQ(m("-2.345").rounded(2), m("-2.35"));
    // truncated drops the digits and moves toward zero for both signs, unlike rounded: -1.239
    // becomes -1.23, not -1.24.
    EXPECT_EQ(m("2.999").truncated(2), m("2.99"));
    EXPECT_EQ(m("-1.239").truncated(2), m("-1.23"));
    EXPECT_EQ(m("7.5").rounded(0), m("8"));
}

// A rule that shows two decimals rounds the exact result once. Rounding the four-place result again
// would move a value that lies just below a half kuruş up to the next kuruş.
struct OnceCase {
    // Becomes part of the test name, so it must be unique within the suite and contain only
    // letters, digits and underscores.
    const char *name;
    Money value;
    Money expected;
};

// GoogleTest finds this overload through the argument's namespace and uses it in its messages, so
// a case is shown by name.
void PrintTo(const OnceCase &c, std::ostream *os) { *os << c.name; }

class FixedPointRoundsOnce : public testing::TestWithParam<OnceCase> {};

TEST_P(FixedPointRoundsOnce, ToTwoPlaces)
{
    const OnceCase &c = GetParam();
    // The work is already done when the parameter is built; the test only compares. An exception
    // from one of those expressions would therefore be raised outside this test body.
    EXPECT_EQ(c.value, c.expected);
}

// The last argument of times, dividedBy and percent is the number of places kept. The pairs sit on
// both sides of a half: 0.0099 × 0.5 = 0.00495 gives 0, while 0.01 × 0.5 = 0.005 gives 0.01.
// Likewise 1.236 × 3 = 3.708 gives 3.71, and 12.5 % of 33.33 = 4.16625 gives 4.17.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedPointRoundsOnce,
    testing::Values(
        // 0,0099 × 0,5 = 0,00495: two places 0,00; through four places (0,0050) it would be 0,01.
        OnceCase{"ProductBelowHalfAKurus", m("0.0099").times(q("0.5"), 2), m("0")},
        OnceCase{"ProductAtHalfAKurus", m("0.01").times(q("0.5"), 2), m("0.01")},
        OnceCase{"NegativeProduct", m("-0.0099").times(q("0.5"), 2), m("0")},
        OnceCase{"LineAmount", m("1.236").times(q("3"), 2), m("3.71")},
        // 0,0495 ÷ 10 = 0,00495 → 0,00 (via four places 0,0050 it would be 0,01).
        OnceCase{"QuotientBelowHalf", m("0.0495").dividedBy(Rate::fromInt(10), 2), m("0")},
        OnceCase{"QuotientByRate", m("100").dividedBy(Rate::parseDb(QStringLiteral("28.75")), 2), m("3.48")},
        OnceCase{"QuotientByCount", m("0.0495").dividedBy(10, 2), m("0")},
        // 0,0499 × 10 % = 0,00499 → 0,00 (via four places 0,0050 it would be 0,01).
        OnceCase{"PercentBelowHalf", m("0.0499").percent(Rate::fromInt(10), 2), m("0")},
        OnceCase{"DiscountOfARate", m("33.33").percent(Rate::parseDb(QStringLiteral("12.5")), 2), m("4.17")},
        OnceCase{"NoPlaces", m("2.5").times(q("1"), 0), m("3")},
        // Places beyond the type's are the type's own.
        OnceCase{"MorePlacesThanHeld", m("0.0001").times(q("0.5"), 9), m("0.0001")}),
    [](const testing::TestParamInfo<OnceCase> &info) { return std::string(info.param.name); });

TEST(FixedPoint, OverflowIsAnErrorNotAWrap)
{
    const Money big = Money::fromUnits(INT64_MAX);
    EXPECT_THROW(big + Money::fromUnits(1), std::overflow_error);
    // -big is one above the smallest 64-bit value, so subtracting one unit would still fit. Two
    // units are needed to leave the range.
    EXPECT_THROW(-big - Money::fromUnits(2), std::overflow_error);
    EXPECT_THROW(big * 2, std::overflow_error);
    EXPECT_THROW(big.times(Quantity::fromInt(2)), std::overflow_error);
}

TEST(FixedPoint, ConversionsBetweenPlaces)
{
    EXPECT_EQ(Money::from(q("1.234")), m("1.234"));
    // Quantity holds three places, one fewer than Money, so 1.2345 is rounded to 1.235. Going from
    // Quantity to Money loses nothing.
    EXPECT_EQ(Quantity::from(m("1.2345")), q("1.235"));
    // Rate holds more places than Money, and its fifth decimal is rounded away here.
    EXPECT_EQ(Money::from(Rate::parseDb(QStringLiteral("28.75005"))), m("28.7501"));
}

struct SpreadCase {
    const char *total;
    int parts;
    std::vector<const char *> shares;
};

class FixedPointSpread : public testing::TestWithParam<SpreadCase> {};

TEST_P(FixedPointSpread, WholeKurusThatAddUp)
{
    const SpreadCase &c = GetParam();
    // The whole kuruş are divided and the ones left over go to the first shares, one each. For
    // 0.05 in three parts, 5 = 3 × 1 + 2, so two shares get 0.02 and the last gets 0.01. With
    // 1.0051 in two parts, each gets 0.50 and the first also takes the 0.0051.
    const std::vector<Money> shares = zelvio::util::spreadEvenly(m(c.total), c.parts);
    // Stops the test on a different count, because the loop below indexes the expected list by the
    // position in the result.
    ASSERT_EQ(shares.size(), c.shares.size());
    for (size_t i = 0; i < shares.size(); ++i)
        EXPECT_EQ(shares[i], m(c.shares[i])) << "share " << i;
    // With no parts the list is empty and its sum is zero, which cannot match a total of 5.
    if (c.parts > 0) {
        EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), Money()), m(c.total));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedPointSpread,
                         testing::Values(SpreadCase{"10", 3, {"3.34", "3.33", "3.33"}},
                                         SpreadCase{"20", 2, {"10", "10"}},
                                         SpreadCase{"0.01", 3, {"0.01", "0", "0"}},
                                         SpreadCase{"0.05", 3, {"0.02", "0.02", "0.01"}},
                                         SpreadCase{"-10", 3, {"-3.34", "-3.33", "-3.33"}},
                                         // Below a kuruş stays with the first line.
                                         SpreadCase{"1.0051", 2, {"0.5051", "0.5"}},
                                         SpreadCase{"0", 2, {"0", "0"}}, SpreadCase{"5", 0, {}}));

TEST(FixedPoint, VariantsConvertCompareAndRead)
{
    zelvio::util::registerFixedPointTypes();
    const QVariant v = QVariant::fromValue(m("12.5"));
    EXPECT_DOUBLE_EQ(v.toDouble(), 12.5);
    EXPECT_EQ(v.toString(), QStringLiteral("12.5"));
    EXPECT_EQ(v, QVariant::fromValue(m("12.50")));
    EXPECT_NE(v, QVariant::fromValue(m("12.51")));

    // An empty variant reads as zero, not as an error.
    EXPECT_EQ(Money::fromVariant(QVariant()), Money());
    EXPECT_EQ(Money::fromVariant(v), m("12.5"));
    EXPECT_EQ(Money::fromVariant(QVariant::fromValue(q("1.5"))), m("1.5"));
    EXPECT_EQ(Money::fromVariant(QVariant(3)), m("3"));
    EXPECT_EQ(Money::fromVariant(QVariant(qlonglong(-4))), m("-4"));
    EXPECT_EQ(Money::fromVariant(QVariant(0.1)), m("0.1"));
    // A string in a variant is read in the display form, with a comma as decimal mark, although
    // toString above gives the database form with a point. The two are therefore not a round trip.
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("1.234,5"))), m("1234.5"));
    EXPECT_THROW(Money::fromVariant(QVariant(QStringLiteral("abc"))), ConversionError);
    // A type that holds no number is refused, so a wrong column does not pass as zero.
    EXPECT_THROW(Money::fromVariant(QVariant(QDate(2026, 1, 1))), ConversionError);
}

} // namespace
