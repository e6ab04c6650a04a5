/*
 * Checks a decimal number kept as whole units and a count of places, read from doubles, from
 * Turkish text and from database text, and turned into Money. Trailing zeros are dropped, so
 * 1.234,50 is held as 12345 with one place.
 */
#include "util/decimal.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zelvio::util {
namespace {

struct DoubleCase {
    double value;
    std::int64_t units;
    int decimals;
};

TEST(Decimal, ReadsDoublesThroughFifteenDigitsAtTheMostPlacesThatFit)
{
    // 123456789012.345 with eight places would need about 1.2e19 units, more than 64 bits signed
    // can hold, so it keeps three. 0.000000015 is one and a half units of the eighth place and
    // rounds up to 2.
    const DoubleCase cases[] = {
        {0.1, 1, 1},
        {0.29, 29, 2},
        {-1234.5, -12345, 1},
        {1e-9, 0, 0},                              // below the eighth place
        {0.000000015, 2, 8},                       // the eighth place rounded by the rule
        {123456789012.345, 123456789012345, 3},    // too large for eight places: fewer, digits kept
        {1e18, 1000000000000000000, 0},
    };
    for (const DoubleCase &c : cases) {
        SCOPED_TRACE(c.value);
        const auto d = Decimal::fromDouble(c.value);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->units, c.units);
        EXPECT_EQ(d->decimals, c.decimals);
    }
    for (double bad : {1e20, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(Decimal::fromDouble(bad)) << bad;
}

TEST(Decimal, TextsAndFixedValuesMeetAtTheSameRule)
{
    EXPECT_EQ(Decimal::parse(QStringLiteral("1.234,50")), (Decimal{12345, 1}));
    // The dot groups thousands in program text but is the decimal point in database text, so 1.234
    // reads as 1234 here and as 1234 thousandths from parseDb().
    EXPECT_EQ(Decimal::parse(QStringLiteral("1.234")), (Decimal{1234, 0}));
    EXPECT_EQ(Decimal::parse(QStringLiteral("-0,25")), (Decimal{-25, 2}));
    EXPECT_EQ(Decimal::parseDb(u"1.234"), (Decimal{1234, 3}));
    EXPECT_EQ(Decimal::parseDb(u"0.123456785"), (Decimal{12345679, 8}));
    EXPECT_FALSE(Decimal::parse(QStringLiteral("12a")));
    EXPECT_FALSE(Decimal::parseDb(u"99999999999999999999"));

    // A value with more places than Money becomes Money as Money rounds its own products.
    EXPECT_EQ((Decimal{123455, 5}.to<4>()), Money::parseDb(u"1.2346"));
    EXPECT_EQ((Decimal{-123455, 5}.to<4>()), Money::parseDb(u"-1.2346"));
    EXPECT_EQ((Decimal{5, 0}.to<4>()), Money::fromInt(5));
    EXPECT_EQ(Decimal::of(Money::parseDb(u"2.50")), (Decimal{25, 1}));
    for (const char16_t *text : {u"0.005", u"-0.005", u"0.0049", u"2.675", u"-2.675"}) {
        const Money m = Money::parseDb(QString::fromUtf16(text));
        EXPECT_EQ(Decimal::of(m).rounded(2).to<4>(), m.rounded(2)) << QString::fromUtf16(text).toStdString();
    }
    // Four places multiply the units by 10000, which the largest value cannot take without
    // overflowing.
    EXPECT_THROW((Decimal{std::numeric_limits<std::int64_t>::max(), 0}.to<4>()), std::overflow_error);
}

} // namespace
} // namespace zelvio::util
