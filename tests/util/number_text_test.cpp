/*
 * Checks the conversions between doubles, exact decimal values and the text shown to users or sent
 * to the database. Display text has a comma as decimal mark and points between thousands; database
 * text has a point and no grouping. The readers refuse what is not a number, and the writers
 * either cut toward zero or round halves away from zero. Doubles are treated as the decimal of up
 * to fifteen digits that a user sees, so binary noise does not change a result.
 */
#include "util/errors.h"
#include "util/fixed_point.h"
#include "util/number_text.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zelvio::util {
namespace {

struct ParseCase {
    QString text;
    double expected;
};

class StripThousandSepTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(StripThousandSepTest, ReadsDisplayText)
{
    // Points are removed first and the comma is the decimal mark, so "1.234.567" is 1234567 and
    // ",5" is 0.5. Empty text is zero. The comparison does not tell -0 from 0, so the sign of "-0"
    // is not checked.
    EXPECT_DOUBLE_EQ(StripThousandSep(GetParam().text), GetParam().expected) << GetParam().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, StripThousandSepTest, ::testing::Values(
    ParseCase{"1.234,50", 1234.5},
    ParseCase{"1.234.567", 1234567},
    ParseCase{"", 0},
    ParseCase{"12.5", 125}, // a point typed as decimal mark is a thousands separator
    ParseCase{"-1,5", -1.5},
    ParseCase{"+3", 3},
    ParseCase{" 7 ", 7},
    ParseCase{",5", 0.5},
    ParseCase{"1,5E3", 1500},
    ParseCase{"-0", 0}));

class NotANumberTest : public ::testing::TestWithParam<QString> {};

// Both readers must refuse the same text. A single space is an error although empty text is zero,
// and a space between digits does not count as grouping.
TEST_P(NotANumberTest, EveryReaderRefusesIt)
{
    const QString text = GetParam();
    EXPECT_THROW(StripThousandSep(text), ConversionError);
    EXPECT_THROW(FormatFloat(text), ConversionError);
}

INSTANTIATE_TEST_SUITE_P(Cases, NotANumberTest, ::testing::Values(
    "abc", "12a4", "1,2,3", ",", "-", "1e", "1,5E", " ", "1 000", "--1", "0x10",
    QStringLiteral("\u0661\u0662"), // Arabic-Indic digits are not the digits of a price
    "1e999"));                       // beyond a double

TEST(ConversionErrorTest, MessageNamesTheText)
{
    try {
        StripThousandSep("abc");
        // Without this line the test would pass when nothing is thrown, because the check sits in
        // the handler.
        FAIL() << "no error";
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'abc' geçerli bir sayı değil."));
    }
}

struct TextCase {
    QString input;
    QString expected;
};

class FormatFloatTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FormatFloatTest, DisplayTextToDatabaseText)
{
    // Reads the display form and writes the shortest database form. "1.250" is therefore 1250,
    // while "1,250" is 1.25 with its last zero dropped.
    EXPECT_EQ(FormatFloat(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatFloatTest, ::testing::Values(
    TextCase{"1.234,50", "1234.5"},
    TextCase{"1.250", "1250"},
    TextCase{"1,250", "1.25"},
    TextCase{"0,3", "0.3"},
    TextCase{"-12,5", "-12.5"},
    TextCase{"", "0"},
    TextCase{"1.000.000.000.000.000", "1E15"}));

struct DoubleToTextCase {
    double value;
    QString expected;
};

class GeneralFormTest : public ::testing::TestWithParam<DoubleToTextCase> {};

TEST_P(GeneralFormTest, ShortestFifteenDigitText)
{
    EXPECT_EQ(generalForm(GetParam().value), GetParam().expected);
    // The expected text is in the display form. The database form differs only in its decimal
    // mark, so one table serves both functions. General form has no grouping, so each comma is a
    // decimal mark.
    QString database = GetParam().expected;
    EXPECT_EQ(FormatFloatE(GetParam().value), database.replace(',', '.'));
}

INSTANTIATE_TEST_SUITE_P(Cases, GeneralFormTest, ::testing::Values(
    DoubleToTextCase{1234.5, "1234,5"},
    DoubleToTextCase{0.3, "0,3"},
    DoubleToTextCase{0.1 + 0.2, "0,3"}, // binary noise beyond 15 digits is not a digit of the amount
    DoubleToTextCase{12, "12"},
    DoubleToTextCase{12.5, "12,5"},
    DoubleToTextCase{3, "3"},
    DoubleToTextCase{-0.0, "0"},
    DoubleToTextCase{-7.25, "-7,25"},
    DoubleToTextCase{999999999999999, "999999999999999"},
    DoubleToTextCase{1e15, "1E15"},
    DoubleToTextCase{123456789012345678.0, "1,23456789012346E17"},
    DoubleToTextCase{0.0001, "0,0001"},
    DoubleToTextCase{0.000015, "1,5E-5"}));

struct DigitsCase {
    double value;
    int digits;
    double expected;
};

class NumToNumTest : public ::testing::TestWithParam<DigitsCase> {};

// Cutting works on the decimal value and not on the stored binary one: 0.1 + 0.2 stays 0.3 at one
// digit. Negative numbers also move toward zero, so -1.239 gives -1.23.
TEST_P(NumToNumTest, CutsTowardZero)
{
    EXPECT_DOUBLE_EQ(NumToNum(GetParam().value, GetParam().digits), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumToNumTest, ::testing::Values(
    DigitsCase{2.999, 2, 2.99},
    DigitsCase{-1.239, 2, -1.23},
    DigitsCase{5, 2, 5},
    DigitsCase{1.005, 2, 1.0},
    DigitsCase{1234.5678, 0, 1234},
    DigitsCase{0.1 + 0.2, 1, 0.3},  // 0,30000000000000004 is 0,3 to the user
    DigitsCase{0.000015, 2, 0},      // an exponent-form amount is cut by value, not by its text
    DigitsCase{2.5e15, 1, 2.5e15}));

struct FormatCase {
    double value;
    int digits;
    QString expected;
};

class NumToStrTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumToStrTest, CutGroupedText)
{
    // Cuts like NumToNum, then groups and pads: 1234.567 becomes "1.234,56" and 5 becomes "5,00".
    // When the cut leaves nothing, as with -0.001 at two digits, the minus sign goes too.
    EXPECT_EQ(NumToStr(GetParam().value, GetParam().digits), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumToStrTest, ::testing::Values(
    FormatCase{1234.567, 2, "1.234,56"},
    FormatCase{5, 2, "5,00"},
    FormatCase{0.999, 2, "0,99"},
    FormatCase{-1234567.891, 1, "-1.234.567,8"},
    FormatCase{999, 0, "999"},
    FormatCase{1000, 0, "1.000"},
    FormatCase{0.05, 3, "0,050"},
    FormatCase{-0.001, 2, "0,00"},
    FormatCase{0, 0, "0"}));

class RoundToNearestStrTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(RoundToNearestStrTest, RoundedGroupedText)
{
    // Takes the same kind of input as NumToStr but rounds: 0.999 is "1,00" here and "0,99" there.
    // Grouping follows the rounding, because a carry can add a digit, as in 999999.995, which
    // becomes "1.000.000,00".
    EXPECT_EQ(RoundToNearestStr(GetParam().value, GetParam().digits), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundToNearestStrTest, ::testing::Values(
    FormatCase{1234.5, 2, "1.234,50"},
    FormatCase{0.999, 2, "1,00"},
    FormatCase{1.005, 2, "1,01"},   // 1,00499999… in binary; rounded as the decimal the user sees
    FormatCase{2.5, 0, "3"},
    FormatCase{-2.5, 0, "-3"},      // halves away from zero, not to even
    FormatCase{0.05, 1, "0,1"},
    FormatCase{999999.995, 2, "1.000.000,00"},
    FormatCase{0.004, 2, "0,00"},
    FormatCase{-0.004, 2, "0,00"},
    FormatCase{1234567.891, 0, "1.234.568"},
    FormatCase{38.123456, 2, "38,12"}));

TEST(NumberTextTest, NonFiniteAmountsHaveNoText)
{
    // The writers throw for these values, so "nan" or "inf" cannot end up on screen or in a
    // database statement.
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    for (double v : values) {
        EXPECT_THROW(NumToStr(v, 2), ConversionError);
        EXPECT_THROW(RoundToNearestStr(v, 2), ConversionError);
        EXPECT_THROW(NumToNum(v, 2), ConversionError);
        EXPECT_THROW(FormatFloatE(v), ConversionError);
    }
}

TEST(NumberTextTest, ExactValuesInGeneralAndTrimmedForm)
{
    EXPECT_EQ(generalForm(Money::parseDb(QStringLiteral("-1234.5000"))), QStringLiteral("-1234,5"));
    EXPECT_EQ(generalForm(Quantity::parseDb(QStringLiteral("3"))), QStringLiteral("3"));
    // Exact values are written without an exponent, unlike the double overload, which gives 1,5E-5
    // for 0.000015.
    EXPECT_EQ(generalForm(Rate::parseDb(QStringLiteral("0.00001"))), QStringLiteral("0,00001"));
    // Rounds first and trims afterwards. 1234.5005 has a half in the fourth place and becomes
    // 1.234,501, while 1234.4996 becomes 1.234,500 and then loses its two zeros.
    EXPECT_EQ(RoundToNearestStrTrimmed(Money::parseDb(QStringLiteral("1234.5005")), 3), QStringLiteral("1.234,501"));
    EXPECT_EQ(RoundToNearestStrTrimmed(Money::parseDb(QStringLiteral("1234.4996")), 3), QStringLiteral("1.234,5"));
    EXPECT_EQ(RoundToNearestStrTrimmed(Quantity::parseDb(QStringLiteral("12")), 3), QStringLiteral("12"));
    // The second argument is the number of decimals that must stay, so only two of the four are
    // removed. Without it, the decimal mark goes together with the last zero.
    EXPECT_EQ(trimDecimalZeros(QStringLiteral("1.234,5000"), 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(trimDecimalZeros(QStringLiteral("1.200,000")), QStringLiteral("1.200"));
    EXPECT_EQ(trimDecimalZeros(QStringLiteral("1.200")), QStringLiteral("1.200")); // no decimals: grouping stays
}

} // namespace
} // namespace zelvio::util
