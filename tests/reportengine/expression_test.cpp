/*
 * Checks the report expression language from source text to printed text. A table case goes
 * through compile(), which parses it and fills in by hand the indexes and builtins its names need,
 * then through evaluate() against FixedContext, and the result is compared as text. Further tests
 * compare long sums of money with exact totals, pin the wording of parse errors, split text
 * templates at their brackets and print values through formatValue(). Names and fields have to be
 * bound between parsing and evaluating, so a new case with a name needs an entry in compile() as
 * well.
 */
#include "qt_printers.h"

#include "reportengine/display_format.h"
#include "reportengine/expression.h"

#include "util/fixed_point.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelvio::reportengine {
namespace {

// Names resolve to a few fixed values: variables A = 'x', B = 2.5; a field fr1.F = 1,10 (Money).
class FixedContext : public EvalContext {
public:
    // Source and column are ignored, so whatever field a case names, it reads 1,10.
    Value field(int, int) const override { return Value::fromVariant(QVariant::fromValue(util::Money::parseDb(u"1.1"))); }
    // Decimal{25, 1} is 25 with one decimal place, that is 2,5. Index 0 is A and any other index
    // gives B, which has to agree with the indexes set in compile().
    Value variable(int index) const override { return index == 0 ? Value(QStringLiteral("x")) : Value(Decimal{25, 1}); }
    Value builtin(Builtin which) const override
    {
        switch (which) {
        case Builtin::Page:
            return Value(3);
        case Builtin::TotalPages:
            return Value(7);
        case Builtin::Date:
            return Value(QDate(2026, 12, 14));
        default:
            return Value();
        }
    }
    // Aggregates give an empty value here, so sums over bands cannot be checked through eval();
    // the layout tests do that on real rows.
    Value aggregate(int) const override { return Value(); }
};

// Binds the names the way the layout does, for the few names the context knows.
std::shared_ptr<Expression> compile(const QString &text)
{
    QString error;
    auto e = Expression::parse(text, &error);
    if (!e)
        return nullptr;
    // nodes() reaches the nodes of the expression in one list, so names deep inside calls and
    // operators are bound without walking the tree.
    for (ExprNode &n : e->nodes()) {
        if (n.kind == ExprNode::Name) {
            // A and B are matched exactly, the builtins without regard to case. A name that is
            // none of these falls through to Date, so a mistyped name in a new case prints
            // 14.12.2026 instead of failing to parse.
            if (n.name == u"A" || n.name == u"B")
                n.index = n.name == u"A" ? 0 : 1;
            else if (n.name.compare(u"Page", Qt::CaseInsensitive) == 0)
                n.builtin = Builtin::Page;
            else if (n.name.compare(u"TotalPages#", Qt::CaseInsensitive) == 0)
                n.builtin = Builtin::TotalPages;
            else
                n.builtin = Builtin::Date;
        }
        if (n.kind == ExprNode::Field) {
            n.source = 0;
            n.index = 0;
        }
        // The flag is set on operators and literals too, not just on the names and fields handled
        // above.
        n.bound = true;
    }
    return e;
}

QString eval(const QString &text)
{
    // A failed parse comes back as a marker text. It shows up as a plain mismatch in the table,
    // and it cannot be taken for the empty text that 1 / 0 is expected to give.
    auto e = compile(text);
    if (!e)
        return QStringLiteral("<parse error>");
    return e->evaluate(FixedContext()).toText();
}

struct Case {
    const char *expression;
    const char *printed;
};

// The printed texts are those of toText(): a decimal comma, no thousands separators and no
// trailing zeros. So 1,10 + 0,005 gives 1,105, and VAL reads the dot in '1.234,50' as grouping,
// which makes 1234,5 + 1 = 1235,5. A quotient that does not end, such as 10 / 3, is cut to eight
// places.
const Case kCases[] = {
    {"1 + 2 * 3", "7"},
    {"(1 + 2) * 3", "9"},
    {"0.1 + 0.2", "0,3"},                   // exact, not 0,30000000000000004
    {"10 / 4", "2,5"},
    {"10 / 3", "3,33333333"},
    {"1 / 0", ""},                           // an empty cell, not a stopped report
    {"-B", "-2,5"},
    {"B * 2", "5"},
    {"fr1.\"F\" * 3", "3,3"},                // Money stays exact
    {"fr1.F + 0.005", "1,105"},
    {"'Toplam: ' + 12.5", "Toplam: 12,5"},
    {"A + A", "xx"},
    {"'it''s'", "it's"},
    {"'[fr1.\"F\"]'", "[fr1.\"F\"]"},       // a bracket inside a text is just a character
    {"'Sayfa ' + Page + ' / ' + TotalPages#", "Sayfa 3 / 7"},
    {"Date", "14.12.2026"},
    {"IIF(B > 2, 'büyük', 'küçük')", "büyük"},
    {"IIF(1 = 2, 'a', 'b')", "b"},
    {"not (1 <> 1) and (2 >= 2 or 1 > 3)", "Evet"},
    {"'abc' < 'abd'", "Evet"},
    {"UPPER('istanbul ılık')", "İSTANBUL ILIK"},
    {"LOWER('İSTANBUL')", "istanbul"},
    {"TRIM('  a  ')", "a"},
    {"VAL('1.234,50') + 1", "1235,5"},
    {"STR(12) + STR(3)", "123"},
    {"LENGTH('çiçek')", "5"},
    {"COPY('Zelvio', 2, 3)", "elv"},
    {"ROUND(2.345, 2)", "2,35"},
    {"ROUND(-2.345, 2)", "-2,35"},           // halves away from zero
    {"FORMAT(1234.5, '#,##0.00')", "1.234,50"},
    {"FORMAT(Date, 'dd.MM.yyyy')", "14.12.2026"},
};

TEST(Expression, EvaluatesOperatorsFunctionsAndNamesExactly)
{
    for (const Case &c : kCases) {
        EXPECT_EQ(eval(QString::fromUtf8(c.expression)), QString::fromUtf8(c.printed)) << c.expression;
    }
}

TEST(Expression, SumsOfMoneyAreExact)
{
    // A thousand lines of 0,10 are exactly 100 (a double sum drifts away from it).
    Value sum(std::int64_t(0));
    const Value line = Value::fromVariant(QVariant::fromValue(util::Money::parseDb(u"0.1")));
    for (int i = 0; i < 1000; ++i)
        sum = add(sum, line);
    // The text has no decimals because the sum is exactly 100; a tiny remainder from binary
    // fractions would show up here as extra digits.
    EXPECT_EQ(sum.toText(), QStringLiteral("100"));
    // Database numbers arrive as doubles and are read through their 15 digits.
    Value dbSum(std::int64_t(0));
    for (int i = 0; i < 1000; ++i)
        dbSum = add(dbSum, Value::fromVariant(QVariant(0.1)));
    EXPECT_EQ(dbSum.toText(), QStringLiteral("100"));
}

// A report's total and the receipt's: the same lines give the same kuruş, halves away from zero,
// however many places the lines have.
TEST(Expression, ReportSumsRoundAsTheReceiptDoes)
{
    const std::vector<std::vector<const char16_t *>> baskets = {
        {u"0.0025", u"0.0025"},            // 0,005: up to 0,01
        {u"1.2345", u"2.0005", u"-0.0001"}, // 3,2349
        {u"0.1", u"0.2", u"0.0049"},        // 0,3049: stays 0,30
        {u"-0.0025", u"-0.0025"},           // -0,005: away from zero
        {u"999999.995"},
    };
    for (const auto &lines : baskets) {
        // Both totals run over the same amounts, one in Money and one through the engine's add(),
        // so a difference can come only from how the engine adds or rounds.
        util::Money receipt;
        Value report(std::int64_t(0));
        for (const char16_t *line : lines) {
            const util::Money amount = util::Money::parseDb(QString::fromUtf16(line));
            receipt += amount;
            report = add(report, Value::fromVariant(QVariant::fromValue(amount)));
        }
        SCOPED_TRACE(receipt.toDbText().toStdString());
        // The unrounded sum is handed to the formatter, so rounding happens once, at the end.
        // Rounding the lines first would turn 0,0025 + 0,0025 into 0,00 instead of 0,01.
        EXPECT_EQ(formatValue(report, DisplayFormat{FormatKind::Number, QStringLiteral("#,##0.00")}), receipt.toDisplay(2));
        // The decimal is dereferenced below, so a sum that is not a number has to end the test
        // here.
        ASSERT_TRUE(report.toDecimal());
        EXPECT_EQ(report.toDecimal()->to<4>(), receipt);
        // Rounds to two places first and then widens to the four places of Money, so 0,005 becomes
        // 0,0100 on both sides.
        EXPECT_EQ(report.toDecimal()->rounded(2).to<4>(), receipt.rounded(2));
    }
}

struct ParseError {
    const char *expression;
    const char *message;
};

const ParseError kErrors[] = {
    {"1 +", "İfade eksik"},
    {"(1 + 2", "\")\" eksik"},
    {"'abc", "Kapanmamış tırnak"},
    {"1 ? 2", "Beklenmeyen karakter \"?\""},
    {"FOO(1)", "Bilinmeyen işlev: FOO"},
    {"IIF(1, 2)", "IIF işlevi 3 bilgi alır"},
    {"SUM(SUM(1))", "SUM içinde başka bir toplam işlevi kullanılamaz"},
    {"SUM(1, 2)", "SUM işlevinin ikinci bilgisi bir bant adı olmalı"},
    {"\"KOLON\"", "Alan adının önünde veri kaynağı yok: \"KOLON\""},
};

TEST(Expression, ParseErrorsSayWhatIsWrong)
{
    for (const ParseError &c : kErrors) {
        // A fresh string for each case, so a message left by the case before cannot satisfy the
        // comparison.
        QString error;
        EXPECT_FALSE(Expression::parse(QString::fromUtf8(c.expression), &error)) << c.expression;
        EXPECT_EQ(error, QString::fromUtf8(c.message)) << c.expression;
    }
}

TEST(Expression, TextTemplatesSplitAtBracketsOutsideQuotes)
{
    QString error;
    const auto segments = parseTextTemplate(QStringLiteral("Ad: [fr1.\"AD\"] - [']x['] sonu"), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The segments alternate between literal and expression. The quoted ]x[ stays inside its own
    // expression, otherwise there would be more than five. The indexes below rely on this count.
    ASSERT_EQ(segments.size(), 5u);
    EXPECT_EQ(segments[0].literal, QStringLiteral("Ad: "));
    EXPECT_EQ(segments[1].expression->text(), QStringLiteral("fr1.\"AD\""));
    EXPECT_EQ(segments[2].literal, QStringLiteral(" - "));
    EXPECT_EQ(segments[3].expression->text(), QStringLiteral("']x['"));
    EXPECT_EQ(segments[4].literal, QStringLiteral(" sonu"));

    // A broken template gives no segments at all, not even the literal before the bracket, and the
    // reason is left in error.
    EXPECT_TRUE(parseTextTemplate(QStringLiteral("a [b"), &error).empty());
    EXPECT_EQ(error, QStringLiteral("Kapanmamış köşeli parantez: [b"));
    EXPECT_TRUE(parseTextTemplate(QStringLiteral("a [ ] b"), &error).empty());
    EXPECT_EQ(error, QStringLiteral("Köşeli parantezlerin içi boş"));
}

TEST(Expression, QuotedTextEvaluatesToItself)
{
    // The texts are chosen for what quoting can break: nothing at all, single quotes that must be
    // doubled, a text of quotes alone, and brackets that would otherwise look like a field.
    for (const char *text : {"", "it's", "''", "[fr1.\"AD\"]", "a ' b [ c ] ' d", "'"}) {
        const QString s = QString::fromUtf8(text);
        QString error;
        auto e = Expression::parse(quotedText(s), &error);
        ASSERT_TRUE(e) << text << error.toStdString();
        // The result must be one literal, not an expression that merely evaluates to the same
        // text.
        EXPECT_TRUE(e->isStringLiteral());
        EXPECT_EQ(e->evaluate(FixedContext()).toText(), s) << text;
    }
}

struct FormatCase {
    QVariant value;
    FormatKind kind;
    const char *pattern;
    const char *printed;
};

TEST(DisplayFormat, NumbersAndDatesPrintTheTurkishWay)
{
    // Less obvious rows: -0,004 rounds to zero and loses its minus sign, the text "1.234,5" is
    // read as a number and formatted, while "abc" passes through unchanged. An empty value prints
    // nothing, not 0,00. With FormatKind::None the value keeps its plain text form.
    const FormatCase cases[] = {
        {QVariant::fromValue(util::Money::parseDb(u"1234.5")), FormatKind::Number, "#,##0.00", "1.234,50"},
        {QVariant::fromValue(util::Money::parseDb(u"1234.5")), FormatKind::Number, "0.00", "1234,50"},
        {QVariant::fromValue(util::Money::parseDb(u"0.005")), FormatKind::Number, "#,##0.00", "0,01"},   // halves away from zero
        {QVariant::fromValue(util::Money::parseDb(u"-0.005")), FormatKind::Number, "#,##0.00", "-0,01"},
        {QVariant::fromValue(util::Money::parseDb(u"-0.004")), FormatKind::Number, "#,##0.00", "0,00"},
        {QVariant(12.5), FormatKind::Number, "0.##", "12,5"},
        {QVariant(12), FormatKind::Number, "0.##", "12"},
        {QVariant(1234567), FormatKind::Number, "#,##0 TL", "1.234.567 TL"},
        {QVariant(QStringLiteral("1.234,5")), FormatKind::Number, "#,##0.00", "1.234,50"},
        {QVariant(QStringLiteral("abc")), FormatKind::Number, "#,##0.00", "abc"},
        {QVariant(QDate(2026, 5, 7)), FormatKind::Date, "dd.MM.yyyy", "07.05.2026"},
        {QVariant(QDateTime(QDate(2026, 5, 7), QTime(13, 5))), FormatKind::Date, "HH:mm", "13:05"},
        {QVariant(QDate(2026, 5, 7)), FormatKind::None, "", "07.05.2026"},
        {QVariant::fromValue(util::Quantity::parseDb(u"2.5")), FormatKind::None, "", "2,5"},
        {QVariant(), FormatKind::Number, "#,##0.00", ""},
    };
    for (const FormatCase &c : cases) {
        EXPECT_EQ(formatValue(Value::fromVariant(c.value), DisplayFormat{c.kind, QString::fromUtf8(c.pattern)}),
                  QString::fromUtf8(c.printed))
            << c.value.toString().toStdString() << " " << c.pattern;
    }
}

} // namespace
} // namespace zelvio::reportengine
