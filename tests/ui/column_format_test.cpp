/*
 * Checks two conversions: formatCell, which turns a typed value into grid text, and the pair
 * fieldText and fieldValueFromText, which carry a value to an edit box and back. Two tables drive
 * the parameterized tests, one row for each expected result, and a last test sends values out as
 * text and reads them in again. Both tables are filled before main runs, so an exception while
 * parsing a Money or Rate literal would end the program before a test reports anything.
 */
#include "ui/column_format.h"
#include "ui/field_text.h"
#include "util/errors.h"
#include "util/fixed_point.h"

#include "qt_printers.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace zelvio::ui;
using zelvio::util::Money;
using zelvio::util::Quantity;
using zelvio::util::Rate;

namespace {

QVariant money(const char *db) { return QVariant::fromValue(Money::parseDb(QString::fromLatin1(db))); }
// Money, Quantity and Rate have no named enumerator, as Qt numbers such types at run time; the
// cast lets their ids pass through the QMetaType::Type parameter of fieldValueFromText.
QMetaType::Type typeOf(QMetaType meta) { return QMetaType::Type(meta.id()); }

struct CellCase {
    QVariant value;
    ColumnFormat format;
    const char *expected;
};

// Rounding and trailing zeros depend on the format: Money fixes two places, Quantity allows up to
// three and drops zeros at the end, so 1234.5678 gives 1.234,57 or 1.234,568. Auto on an exact
// type acts like Quantity, as Rate 28.7505 becoming 28,751 shows.
const CellCase cellCases[] = {
    {1234.5, ColumnFormat::Money, "1.234,50"},
    {-1234567.891, ColumnFormat::Money, "-1.234.567,89"},
    {0.005, ColumnFormat::Money, "0,01"}, // halves away from zero
    {2.0, ColumnFormat::Quantity, "2"},
    {1234.5678, ColumnFormat::Quantity, "1.234,568"},
    {0.25, ColumnFormat::Quantity, "0,25"},
    {2.5, ColumnFormat::Auto, "2,5"},
    {20, ColumnFormat::Auto, "20"},
    {qlonglong(8690000000001), ColumnFormat::Auto, "8690000000001"}, // never grouped like an amount
    {QDate(2023, 5, 7), ColumnFormat::Auto, "07.05.2023"},
    {QDateTime(QDate(2023, 5, 7), QTime(9, 5, 3)), ColumnFormat::Auto, "07.05.2023 09:05:03"},
    {QDateTime(QDate(2023, 5, 7), QTime(9, 5, 3)), ColumnFormat::Date, "07.05.2023"},
    {QTime(23, 59, 1), ColumnFormat::Auto, "23:59:01"},
    {QVariant(), ColumnFormat::Money, ""},
    {QStringLiteral("Şeker"), ColumnFormat::Auto, "Şeker"},
    {QStringLiteral("abc"), ColumnFormat::Money, "abc"}, // a text in a money column is shown as it is
    // DECIMAL columns read as exact values: shown as the doubles they replace were.
    {money("1234.5678"), ColumnFormat::Money, "1.234,57"},
    {money("1234.5678"), ColumnFormat::Quantity, "1.234,568"},
    {money("1234.5678"), ColumnFormat::Auto, "1.234,568"},
    {money("0.005"), ColumnFormat::Money, "0,01"},
    {money("-0.004"), ColumnFormat::Money, "0,00"},
    {money("12.5"), ColumnFormat::Integer, "13"},
    {QVariant::fromValue(Quantity::parseDb(QStringLiteral("2.5"))), ColumnFormat::Auto, "2,5"},
    {QVariant::fromValue(Rate::parseDb(QStringLiteral("28.75005"))), ColumnFormat::Money, "28,75"},
    {QVariant::fromValue(Rate::parseDb(QStringLiteral("28.7505"))), ColumnFormat::Auto, "28,751"},
};

class CellText : public ::testing::TestWithParam<CellCase> {};

} // namespace

TEST_P(CellText, ShowsTheProgramsRegionalFormat)
{
    const CellCase &c = GetParam();
    EXPECT_EQ(formatCell(c.value, c.format), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cells, CellText, ::testing::ValuesIn(cellCases));

namespace {

struct TextToFieldCase {
    QMetaType::Type type;
    const char *text;
    QVariant expected; // invalid QVariant with `fails` for conversion errors
    bool fails = false;
};

// A text of spaces is no number and gives null, while spaces in a QString field are data and stay.
// Quantity holds three places, so 1,2345 is rounded to 1.235, where Rate keeps all five of
// 28,75005.
const TextToFieldCase textCases[] = {
    {QMetaType::QString, "  boşluklu  ", QStringLiteral("  boşluklu  ")},
    {QMetaType::QString, "", QString(QLatin1String(""))},
    {QMetaType::Int, "-1", -1},
    {QMetaType::Int, "", QVariant()},
    {QMetaType::Int, "12,5", QVariant(), true},
    {QMetaType::Double, "1.234,56", 1234.56},
    {QMetaType::Double, "  ", QVariant()},
    {QMetaType::Double, "on iki", QVariant(), true},
    {QMetaType::QDate, "07.05.2023", QDate(2023, 5, 7)},
    {QMetaType::QDate, "7.5.2023", QDate(2023, 5, 7)},
    {QMetaType::QDate, "", QVariant()},
    {QMetaType::QDate, "31.02.2023", QVariant(), true},
    {QMetaType::QDateTime, "07.05.2023 14:30", QDateTime(QDate(2023, 5, 7), QTime(14, 30))},
    {QMetaType::QDateTime, "07.05.2023", QDateTime(QDate(2023, 5, 7), QTime(0, 0))},
    {QMetaType::QTime, "9:05:03", QTime(9, 5, 3)},
    {QMetaType::QTime, "25:00", QVariant(), true},
    // Exact fields take the typed text exactly, with every place they hold.
    {typeOf(QMetaType::fromType<Money>()), "1.234,5678", money("1234.5678")},
    {typeOf(QMetaType::fromType<Money>()), "0,1", money("0.1")},
    {typeOf(QMetaType::fromType<Money>()), "", QVariant()},
    {typeOf(QMetaType::fromType<Money>()), "12,5,3", QVariant(), true},
    {typeOf(QMetaType::fromType<Quantity>()), "1,2345", QVariant::fromValue(Quantity::parseDb(QStringLiteral("1.235")))},
    {typeOf(QMetaType::fromType<Rate>()), "28,75005", QVariant::fromValue(Rate::parseDb(QStringLiteral("28.75005")))},
};

class TextToField : public ::testing::TestWithParam<TextToFieldCase> {};

} // namespace

TEST_P(TextToField, ConvertsOrRefuses)
{
    const TextToFieldCase &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    // A refused text must throw and not come back as null, because null is the proper result for a
    // blank number box.
    if (c.fails) {
        EXPECT_THROW(fieldValueFromText(c.type, text), zelvio::util::ConversionError);
        return;
    }
    const QVariant v = fieldValueFromText(c.type, text);
    EXPECT_EQ(v.isNull(), c.expected.isNull());
    if (!c.expected.isNull()) {
        EXPECT_EQ(v, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, TextToField, ::testing::ValuesIn(textCases));

TEST(FieldText, TextsOfStoredValuesReadBackToTheSameValue)
{
    // Edge values: a leap day, a negative amount whose only decimal is in the fourth place, a rate
    // of 0.00001. Money -1234.0001 would lose its last digit under the Auto format's three places,
    // so fieldText has to write more than a grid cell shows.
    const QVariant values[] = {1234.5, -0.125, 20, QDate(2024, 2, 29), QDateTime(QDate(2024, 2, 29), QTime(23, 1, 2)),
                               QTime(7, 8, 9), money("-1234.0001"), QVariant::fromValue(Rate::parseDb(QStringLiteral("0.00001")))};
    for (const QVariant &v : values) {
        SCOPED_TRACE(v.toString().toStdString());
        EXPECT_EQ(fieldValueFromText(QMetaType::Type(v.typeId()), fieldText(v)), v);
    }
}
