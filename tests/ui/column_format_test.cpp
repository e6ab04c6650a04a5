#include "ui/column_format.h"
#include "ui/field_text.h"
#include "util/errors.h"

#include "qt_printers.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace zelvio::ui;

namespace {

struct CellCase {
    QVariant value;
    ColumnFormat format;
    const char *expected;
};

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
};

class TextToField : public ::testing::TestWithParam<TextToFieldCase> {};

} // namespace

TEST_P(TextToField, ConvertsOrRefuses)
{
    const TextToFieldCase &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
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
    const QVariant values[] = {1234.5, -0.125, 20, QDate(2024, 2, 29), QDateTime(QDate(2024, 2, 29), QTime(23, 1, 2)),
                               QTime(7, 8, 9)};
    for (const QVariant &v : values) {
        SCOPED_TRACE(v.toString().toStdString());
        EXPECT_EQ(fieldValueFromText(QMetaType::Type(v.typeId()), fieldText(v)), v);
    }
}
