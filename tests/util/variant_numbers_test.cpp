/*
 * Pins down how VarToDouble and VarToInt turn a QVariant into a plain number. Invalid and null
 * variants count as 0, while text that is no number and dates raise ConversionError. Accepted
 * inputs run through value-parameterized tables, one for each target type, and refusals are
 * checked separately.
 */
#include "util/errors.h"
#include "util/fixed_point.h"
#include "util/variant_numbers.h"

#include "qt_printers.h"

#include <QDate>
#include <gtest/gtest.h>

namespace zelvio::util {
namespace {

// The name becomes the test name suffix through the lambda at the instantiation, so it must be
// unique within its table and hold only characters that GoogleTest accepts, with no spaces or
// dashes.
struct DoubleCase {
    const char *name;
    QVariant value;
    double expected;
};

class VarToDoubleTest : public ::testing::TestWithParam<DoubleCase> {};

// EXPECT_DOUBLE_EQ allows a difference of 4 ULPs, so fractions with no exact binary form, such as
// 28.75001, can be compared.
TEST_P(VarToDoubleTest, Converts)
{
    EXPECT_DOUBLE_EQ(VarToDouble(GetParam().value), GetParam().expected);
}

// SqlNull has a type but no value, unlike Invalid. 1 << 40 does not fit in 32 bits, and in
// "1.234,5" the dot groups thousands and the comma marks decimals.
INSTANTIATE_TEST_SUITE_P(Cases, VarToDoubleTest, ::testing::Values(
    DoubleCase{"Invalid", QVariant(), 0},
    DoubleCase{"SqlNull", QVariant(QMetaType::fromType<double>()), 0},
    DoubleCase{"Double", QVariant(2.5), 2.5},
    DoubleCase{"Int", QVariant(7), 7},
    DoubleCase{"LongLong", QVariant(qlonglong(1) << 40), 1099511627776.0},
    DoubleCase{"DisplayText", QVariant(QStringLiteral("1.234,5")), 1234.5},
    // DECIMAL columns as the data layer reads them.
    DoubleCase{"Money", QVariant::fromValue(Money::parseDb(QStringLiteral("-1234.5678"))), -1234.5678},
    DoubleCase{"Quantity", QVariant::fromValue(Quantity::parseDb(QStringLiteral("0.125"))), 0.125},
    DoubleCase{"Rate", QVariant::fromValue(Rate::parseDb(QStringLiteral("28.75001"))), 28.75001}),
    [](const auto &info) { return std::string(info.param.name); });

struct IntCase {
    const char *name;
    QVariant value;
    int expected;
};

class VarToIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(VarToIntTest, Converts)
{
    EXPECT_EQ(VarToInt(GetParam().value), GetParam().expected);
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3, while 2.49 drops to 2. Blanks around
// integer text are ignored.
INSTANTIATE_TEST_SUITE_P(Cases, VarToIntTest, ::testing::Values(
    IntCase{"Invalid", QVariant(), 0},
    IntCase{"SqlNull", QVariant(QMetaType::fromType<int>()), 0},
    IntCase{"Int", QVariant(42), 42},
    IntCase{"Text", QVariant(QStringLiteral(" -3 ")), -3},
    IntCase{"HalfUp", QVariant(2.5), 3},
    IntCase{"NegativeHalf", QVariant(-2.5), -3},
    IntCase{"Below", QVariant(2.49), 2},
    IntCase{"MoneyHalf", QVariant::fromValue(Money::parseDb(QStringLiteral("2.5"))), 3},
    IntCase{"Quantity", QVariant::fromValue(Quantity::parseDb(QStringLiteral("18"))), 18}),
    [](const auto &info) { return std::string(info.param.name); });

struct BadCase {
    const char *name;
    QVariant value;
};

class VariantRefusalTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(VariantRefusalTest, VarToIntRefuses)
{
    EXPECT_THROW(VarToInt(GetParam().value), ConversionError);
}

// Fractional text is refused, not rounded, although the double 2.5 is rounded. 1e10 exceeds the
// 32-bit int maximum of 2147483647.
INSTANTIATE_TEST_SUITE_P(Cases, VariantRefusalTest, ::testing::Values(
    BadCase{"Letters", QVariant(QStringLiteral("abc"))},
    BadCase{"DecimalText", QVariant(QStringLiteral("12,5"))},
    BadCase{"EmptyText", QVariant(QStringLiteral(""))},
    BadCase{"TooBig", QVariant(1e10)},
    BadCase{"Date", QVariant(QDate(2023, 5, 7))}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(VarToDoubleRefusalTest, NonNumbersThrow)
{
    EXPECT_THROW(VarToDouble(QVariant(QStringLiteral("abc"))), ConversionError);
    EXPECT_THROW(VarToDouble(QVariant(QStringLiteral(""))), ConversionError);
    EXPECT_THROW(VarToDouble(QVariant(QDate(2023, 5, 7))), ConversionError);
}

} // namespace
} // namespace zelvio::util
