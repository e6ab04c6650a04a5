/*
 * Checks how the filter rows of a report become SQL: buildConditions turns rows into WHERE
 * fragments with bound parameters and an order, and applyConditions works these into a query's
 * text. The database tests run the finished statement on a small table and compare the ids that
 * come back, so they judge the selection more than the wording. The other tests need no table and
 * compare statement texts, the Turkish ordering and the date, time and number helpers directly.
 */
#include "reports/filter_conditions.h"
#include "reports/rapor_param.h"
#include "reports/rapor_services.h"

#include "context_test.h"
#include "datastore/dataset.h"
#include "datastore/errors.h"
#include "util/errors.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <set>

namespace zelvio::reports {
namespace {

// The v texts are what the user sees, the d values what the query compares with. modified marks
// text that was typed and not picked, which turns the exact match of an mString row into a prefix
// search.
TKolonParam row(const QString &kind, const QString &dbType, const QString &field, const QString &v1,
                const QString &v2 = {}, const QVariant &d1 = {}, const QVariant &d2 = {}, bool modified = false)
{
    TKolonParam p;
    p.fieldCaption = field;
    p.fieldType = kind;
    p.fieldDBType = dbType;
    p.fieldName = field;
    p.fieldValue1 = v1;
    p.fieldValue2 = v2;
    // Without a d value the shown text doubles as the database value, and an empty text gives a
    // null variant. In the lookup case "Balık" with 15, the column is compared with 15.
    p.fieldDBValue1 = d1.isValid() ? d1 : (v1.isEmpty() ? QVariant() : QVariant(v1));
    p.fieldDBValue2 = d2.isValid() ? d2 : (v2.isEmpty() ? QVariant() : QVariant(v2));
    p.valModified = modified;
    return p;
}


// A small table with a text, a whole number, an amount, a date with its time in a second column (as
// the transactions table keeps them), a Unix time and a brand id. Rows 4 to 10 hold texts a user
// may type that mean something to SQL or to LIKE.
class FilterConditionsDb : public test::ContextTest {
protected:
    void SetUp() override
    {
        ContextTest::SetUp();
        db().exec(QStringLiteral("CREATE TABLE rp_t (ID INT PRIMARY KEY, AD VARCHAR(40), SAYI INT, TUTAR DECIMAL(10,2), "
                                 "ISLEM_TARIH DATE, ISLEM_SAAT TIME, ANI BIGINT, MARKA_ID INT)"));
        struct R {
            int id;
            const char *ad;
            int sayi;
            const char *tutar;
            QDate date;
            QTime time;
            int marka;
        };
        // Rows 4 to 10 have SAYI = 100 + ID, amount 0, June dates and brand 9, so cases on
        // numbers, amounts and dates can aim at rows 1 to 3 without catching the text samples. A
        // new row has to stay out of those ranges too, or the expected sets change.
        const R rows[] = {
            {1, "Armut", 5, "12.50", QDate(2024, 5, 1), QTime(9, 0), 1},
            {2, "Ayva", 10, "3.00", QDate(2024, 5, 2), QTime(18, 30), 2},
            {3, "Balık", 15, "7.25", QDate(2024, 5, 3), QTime(12, 0), 3},
            {4, "50% indirim", 104, "0", QDate(2024, 6, 4), QTime(0, 0), 9},
            {5, "50X indirim", 105, "0", QDate(2024, 6, 5), QTime(0, 0), 9},
            {6, "x_y", 106, "0", QDate(2024, 6, 6), QTime(0, 0), 9},
            {7, "xzy", 107, "0", QDate(2024, 6, 7), QTime(0, 0), 9},
            {8, "C:\\yol", 108, "0", QDate(2024, 6, 8), QTime(0, 0), 9},
            {9, "O'Neil", 109, "0", QDate(2024, 6, 9), QTime(0, 0), 9},
            {10, ":AD", 110, "0", QDate(2024, 6, 10), QTime(0, 0), 9},
        };
        for (const R &r : rows) {
            // ANI is the moment of the two date and time columns in seconds since 1970. QDateTime
            // reads them as local time, so day limits over ANI have to be worked out in the same
            // zone.
            db().exec(QStringLiteral("INSERT INTO rp_t VALUES (:ID, :AD, :SAYI, :TUTAR, :T, :S, :ANI, :M)"),
                      {{QStringLiteral("ID"), r.id},
                       {QStringLiteral("AD"), QString::fromUtf8(r.ad)},
                       {QStringLiteral("SAYI"), r.sayi},
                       {QStringLiteral("TUTAR"), QString::fromLatin1(r.tutar)},
                       {QStringLiteral("T"), r.date},
                       {QStringLiteral("S"), r.time},
                       {QStringLiteral("ANI"), QDateTime(r.date, r.time).toSecsSinceEpoch()},
                       {QStringLiteral("M"), r.marka}});
        }
    }

    // Returns the ids in the order the query delivers them, which the sorting test relies on. The
    // markers in the text have no values until the loop copies them from c, so that has to happen
    // before open().
    std::vector<int> ids(const QString &sql, const FilterConditions &c)
    {
        datastore::Dataset q(db(), QStringLiteral("q"), applyConditions(sql, c));
        for (const QString &name : c.params.names())
            q.params().set(name, c.params.value(name));
        q.open();
        std::vector<int> out;
        for (q.first(); !q.eof(); q.next())
            out.push_back(q.value(QStringLiteral("ID")).toInt());
        return out;
    }
    // The query has no ORDER BY, so the ids are compared as a set.
    std::set<int> matching(const QList<TKolonParam> &rows)
    {
        const std::vector<int> v = ids(QStringLiteral("SELECT ID FROM rp_t"), buildConditions(rows, {}, false));
        return {v.begin(), v.end()};
    }
};

struct Case {
    const char *what;
    TKolonParam row;
    std::set<int> expected;
};

// A row that yields no condition leaves all ten ids: an empty list, an unknown kind and a date
// over a "referans" column are passed over, not refused. The list cases use the stored forms, bare
// ids or quoted captions; the doubled quote in 'O''Neil' is undone to find row 9.
TEST_F(FilterConditionsDb, EachKindAndColumnTypeSelectsTheExpectedRows)
{
    const QString s = QStringLiteral("string"), i = QStringLiteral("integer");
    const std::set<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The expected sets make a near miss show. Typed "50%" finds row 4 but not row 5, which a live
    // LIKE wildcard would match too; "x_" leaves out row 7 in the same way. Ranges include both
    // ends. From 01.05. 10:00 to 03.05. 12:00, row 1 at 09:00 falls out and row 3 sits on the
    // upper limit. Row 2 at 18:30 stays although its hour is past 12:00, so date and time have to
    // be compared as one moment.
    const Case cases[] = {
        {"typed text is a prefix", row("mString", s, "AD", "Ar", {}, {}, {}, true), {1}},
        {"chosen text is exact", row("mString", s, "AD", "Ar"), {}},
        {"chosen full text", row("mString", s, "AD", "Armut"), {1}},
        {"text range", row("mString", s, "AD", "Armut", "Balık"), {1, 2, 3}},
        {"percent typed means itself", row("mString", s, "AD", "50%", {}, {}, {}, true), {4}},
        {"underscore typed means itself", row("mString", s, "AD", "x_", {}, {}, {}, true), {6}},
        {"backslash typed means itself", row("mString", s, "AD", "C:\\", {}, {}, {}, true), {8}},
        {"quote typed", row("mString", s, "AD", "O'N", {}, {}, {}, true), {9}},
        {"marker-like text is a value", row("mString", s, "AD", ":AD"), {10}},
        {"exclamation mark typed", row("mString", s, "AD", "!", {}, {}, {}, true), {}},
        {"ids from the lookup, range", row("mString", i, "SAYI", "Armut", "Ayva", 5, 10), {1, 2}},
        {"id from the lookup", row("mString", i, "SAYI", "Balık", {}, 15), {3}},
        {"whole number", row("mInteger", i, "SAYI", "10"), {2}},
        {"whole number range", row("mInteger", i, "SAYI", "5", "15"), {1, 2, 3}},
        {"whole number as text", row("mInteger", s, "SAYI", "15"), {3}},
        {"amount", row("mFloat", i, "TUTAR", "12,50", {}, "12.5"), {1}},
        {"amount range", row("mFloat", i, "TUTAR", "3,00", "7,25", "3", "7.25"), {2, 3}},
        {"date", row("mDate", s, "ISLEM_TARIH", "02.05.2024"), {2}},
        {"date range", row("mDate", s, "ISLEM_TARIH", "1.5.2024", "02.05.2024"), {1, 2}},
        {"day over Unix times", row("mDate", i, "ANI", "02.05.2024", {}, QDate(2024, 5, 2)), {2}},
        {"days over Unix times", row("mDate", i, "ANI", "01.05.2024", "02.05.2024", QDate(2024, 5, 1), QDate(2024, 5, 2)), {1, 2}},
        {"date with time, one moment", row("mDateTime", s, "ISLEM_TARIH", "01.05.2024 09:00:00"), {1}},
        {"date with time, range", row("mDateTime", s, "ISLEM_TARIH", "01.05.2024 10:00:00", "03.05.2024 12:00:00"), {2, 3}},
        {"moment range over Unix times",
         row("mDateTime", i, "ANI", "01.05.2024 10:00:00", "03.05.2024 12:00:00", QDateTime(QDate(2024, 5, 1), QTime(10, 0)),
             QDateTime(QDate(2024, 5, 3), QTime(12, 0))),
         {2, 3}},
        {"list of captions", row("mListLink", s, "AD", "Armut,O'Neil", {}, "'Armut','O''Neil'"), {1, 9}},
        {"list of ids", row("mListLink", "referans", "MARKA_ID", "Bir,Üç", {}, "1,3"), {1, 3}},
        {"list of numbers", row("mListLink", i, "SAYI", "5,15", {}, "'5','15'"), {1, 3}},
        {"empty list", row("mListLink", s, "AD", ""), all},
        {"date over a column kind with no rule", row("mDate", "referans", "ISLEM_TARIH", "02.05.2024"), all},
        {"unknown kind", row("mBilinmez", s, "AD", "Armut"), all},
        {"kind ignores letter case", row("MSTRING", s, "AD", "Ayva"), {2}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(matching({c.row}), c.expected) << c.what;

    // Rows add up with AND, in their order.
    EXPECT_EQ(matching({row("mInteger", i, "SAYI", "5", "110"), row("mString", s, "AD", "x", {}, {}, {}, true)}),
              (std::set<int>{6, 7}));
}

TEST_F(FilterConditionsDb, ValuesAreBoundOneMarkerPerListElement)
{
    const FilterConditions c = buildConditions({row("mListLink", "referans", "MARKA_ID", "Bir,İki", {}, "1,2")}, {}, false);
    ASSERT_EQ(c.where.size(), 1);
    // Each list element needs a marker of its own: one marker holding "1,2" would be compared as a
    // single value.
    EXPECT_EQ(c.where[0], QStringLiteral("MARKA_ID IN (:RP_1, :RP_2)"));
    EXPECT_EQ(c.params.value(QStringLiteral("RP_1")).toLongLong(), 1);
    EXPECT_EQ(c.params.value(QStringLiteral("RP_2")).toLongLong(), 2);

    // Nothing a user typed reaches the text of the statement.
    const FilterConditions hostile
        = buildConditions({row("mString", "string", "AD", "x' OR '1'='1", {}, {}, {}, true)}, {}, false);
    EXPECT_FALSE(hostile.where.join(u' ').contains(QStringLiteral("OR")));
    // Not marked as typed, the whole text is compared for equality and no row has it. Pasted into
    // the SQL, '1'='1' would let all ten rows through.
    EXPECT_EQ(matching({row("mString", "string", "AD", "x' OR '1'='1")}), std::set<int>{});
}

TEST_F(FilterConditionsDb, ExceptionListSkipsCaptionsWhateverTheirCase)
{
    TKolonParam name = row("mString", "string", "AD", "Armut");
    name.fieldCaption = QStringLiteral("ÜRÜN ADI");
    TKolonParam number = row("mInteger", "integer", "SAYI", "10");
    number.fieldCaption = QStringLiteral("İŞLEM SAYISI");
    for (const QString &skip : {QStringLiteral("ürün adı"), QStringLiteral("Ürün Adı"), QStringLiteral("ÜRÜN ADI")}) {
        const FilterConditions c = buildConditions({name, number}, {skip}, false);
        // A skipped row uses up no marker number, so the remaining condition is still RP_1.
        EXPECT_EQ(c.where, QStringList{QStringLiteral("SAYI = :RP_1")}) << skip.toStdString();
    }
    EXPECT_EQ(buildConditions({name, number}, {QStringLiteral("işlem sayısı")}, false).where.size(), 1);
}

TEST_F(FilterConditionsDb, SortRowReplacesTheOrderExceptOnTheSubReportQuery)
{
    TKolonParam sort;
    sort.fieldCaption = QStringLiteral("SIRALAMA");
    sort.fieldType = QStringLiteral("mCombo");
    sort.fieldDBType = QStringLiteral("string");
    // In a sort row the second value pair is no upper limit. It holds the choices, captions and
    // columns in the same order and split by |, while the first pair holds the choice made.
    sort.fieldValue2 = QStringLiteral("\"Ada Göre\"|\"Sayıya Göre\"");
    sort.fieldDBValue2 = QStringLiteral("AD|SAYI");
    // SAYI < 20 keeps rows 1 to 3. The query's own order gives 15, 10, 5, so ids 3, 2, 1; sorting
    // by AD gives Armut, Ayva, Balık, so 1, 2, 3. The result thus tells which order was in force.
    const QString sql = QStringLiteral("SELECT ID FROM rp_t WHERE SAYI < 20 ORDER BY SAYI DESC");

    // Empty: the query's own order.
    EXPECT_EQ(ids(sql, buildConditions({sort}, {}, false)), (std::vector<int>{3, 2, 1}));
    sort.fieldValue1 = QStringLiteral("Ada Göre");
    sort.fieldDBValue1 = QStringLiteral("AD");
    EXPECT_EQ(ids(sql, buildConditions({sort}, {}, false)), (std::vector<int>{1, 2, 3}));
    // With the last argument true the sort choice is ignored.
    EXPECT_EQ(ids(sql, buildConditions({sort}, {}, true)), (std::vector<int>{3, 2, 1}));
    // A query without an order of its own gets one.
    EXPECT_EQ(ids(QStringLiteral("SELECT ID FROM rp_t WHERE SAYI < 20 LIMIT 2"), buildConditions({sort}, {}, false)),
              (std::vector<int>{1, 2}));
    // An order that is not one of the row's columns never reaches the query, whatever put it there.
    for (const char *order : {"AD; DROP TABLE rp_t", "sleep(1)", "AD, (select 1)", "ID"}) {
        SCOPED_TRACE(order);
        sort.fieldDBValue1 = QString::fromLatin1(order);
        // ID is a real column and is still refused, because it is not among AD|SAYI. The error
        // comes while the conditions are built, before there is a statement to run.
        EXPECT_THROW(buildConditions({sort}, {}, false), datastore::UsageError);
    }
    // Clearing keeps the captions and columns to choose from.
    sort.clear();
    EXPECT_TRUE(sort.fieldValue1.isEmpty());
    EXPECT_EQ(sort.fieldDBValue2.toString(), QStringLiteral("AD|SAYI"));
}

TEST_F(FilterConditionsDb, ParametreImportNumbersAfterTheQuerysOwnMarkersAndBindsThem)
{
    TRaporParam run(context());
    run.NodeCreate(QStringLiteral("AD"), QStringLiteral("mString"), QStringLiteral("string"), QStringLiteral("AD"), {},
                   false, QStringLiteral("none"), true, QStringLiteral("A"), {}, QStringLiteral("A"), {});
    datastore::Dataset &q = *dm->pGetQ;
    // The filter has to apply to the OR as a whole. Row 1 meets SAYI = 5 and rows 2 to 10 meet
    // SAYI >= 10; of these, names starting with A leave 1 and 2. Without brackets AND would bind
    // tighter, and rows 2 to 10 would pass unfiltered.
    q.setSql(QStringLiteral("SELECT ID FROM rp_t WHERE SAYI >= :RP_1 OR SAYI = :RP_2 GROUP BY ID ORDER BY ID"));
    // A filter numbered from 1 would overwrite this 10, so the import has to continue at RP_3 and
    // keep both values.
    q.params().set(QStringLiteral("RP_1"), 10);
    q.params().set(QStringLiteral("RP_2"), 5);
    run.ParametreImport(q, {});
    EXPECT_TRUE(q.sql().contains(QStringLiteral("AD LIKE :RP_3")));
    q.open();
    std::vector<int> got;
    for (q.first(); !q.eof(); q.next())
        got.push_back(q.value(QStringLiteral("ID")).toInt());
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
}

TEST_F(FilterConditionsDb, ValueThatIsNoDateIsRefused)
{
    // February has no 31st. Dropping the condition instead of throwing would show more rows than
    // were asked for.
    EXPECT_THROW(buildConditions({row("mDate", "string", "ISLEM_TARIH", "31.02.2024")}, {}, false), util::ConversionError);
    EXPECT_THROW(buildConditions({row("mInteger", "integer", "SAYI", "on")}, {}, false), util::ConversionError);
}

TEST(ApplyConditions, WhereGoesBeforeTheClausesOfTheOuterQueryOnly)
{
    FilterConditions c;
    c.where << QStringLiteral("A = :RP_1") << QStringLiteral("B = :RP_2");
    // Clause words inside a sub-select, a string, a backquoted name or a comment do not count. An
    // existing WHERE body is bracketed first, so the added conditions hold for both halves of X =
    // 1 OR Y = 2. The new text goes before a trailing semicolon, newline or comment; inside the
    // comment it would have no effect.
    const struct {
        const char *sql;
        const char *expected;
    } cases[] = {
        {"SELECT * FROM t", "SELECT * FROM t WHERE (A = :RP_1) AND (B = :RP_2)"},
        {"SELECT * FROM t\n", "SELECT * FROM t WHERE (A = :RP_1) AND (B = :RP_2)\n"},
        {"SELECT * FROM t;", "SELECT * FROM t WHERE (A = :RP_1) AND (B = :RP_2);"},
        {"SELECT K, SUM(X) FROM t GROUP BY K ORDER BY K", "SELECT K, SUM(X) FROM t WHERE (A = :RP_1) AND (B = :RP_2) GROUP BY K ORDER BY K"},
        {"SELECT * FROM t WHERE X = 1 OR Y = 2 ORDER BY K",
         "SELECT * FROM t WHERE ( X = 1 OR Y = 2) AND (A = :RP_1) AND (B = :RP_2) ORDER BY K"},
        {"select * from t where x=1\norder by k limit 5", "select * from t where ( x=1) AND (A = :RP_1) AND (B = :RP_2)\norder by k limit 5"},
        {"SELECT * FROM (SELECT * FROM u WHERE z=1 ORDER BY z) s LIMIT 3",
         "SELECT * FROM (SELECT * FROM u WHERE z=1 ORDER BY z) s WHERE (A = :RP_1) AND (B = :RP_2) LIMIT 3"},
        {"SELECT 'where x order by' AS W, `group` FROM t -- where\n",
         "SELECT 'where x order by' AS W, `group` FROM t WHERE (A = :RP_1) AND (B = :RP_2) -- where\n"},
        {"SELECT * FROM t WHERE K IN (SELECT K FROM u GROUP BY K)",
         "SELECT * FROM t WHERE ( K IN (SELECT K FROM u GROUP BY K)) AND (A = :RP_1) AND (B = :RP_2)"},
    };
    for (const auto &k : cases)
        EXPECT_EQ(applyConditions(QString::fromUtf8(k.sql), c).toStdString(), k.expected) << k.sql;

    FilterConditions sort;
    sort.orderBy = QStringLiteral("AD");
    // DESC goes with the old order, while LIMIT stays behind the new one.
    EXPECT_EQ(applyConditions(QStringLiteral("SELECT * FROM t ORDER BY K DESC LIMIT 3"), sort),
              QStringLiteral("SELECT * FROM t ORDER BY AD LIMIT 3"));
    EXPECT_EQ(applyConditions(QStringLiteral("SELECT * FROM t ORDER BY K"), sort), QStringLiteral("SELECT * FROM t ORDER BY AD"));
    sort.where = c.where;
    EXPECT_EQ(applyConditions(QStringLiteral("SELECT * FROM t"), sort),
              QStringLiteral("SELECT * FROM t WHERE (A = :RP_1) AND (B = :RP_2) ORDER BY AD"));
    // A WHERE added at the end of a UNION would filter the second SELECT only, so such a query is
    // refused.
    EXPECT_THROW(applyConditions(QStringLiteral("SELECT A FROM t UNION SELECT A FROM u"), c), datastore::UsageError);
    // Nothing to add: the text stays as it was.
    EXPECT_EQ(applyConditions(QStringLiteral("SELECT 1"), FilterConditions{}), QStringLiteral("SELECT 1"));
}

TEST(TurkishOrder, ComparesByTheTurkishAlphabetOrByValue)
{
    const struct {
        const char *a, *b;
        int expected;
    } cases[] = {
        {"ı", "i", -1}, {"I", "i", -1}, {"İ", "ı", 1}, {"c", "ç", -1}, {"ç", "d", -1}, {"Çay", "Dut", -1},
        {"o", "ö", -1}, {"ş", "t", -1}, {"ğ", "h", -1}, {"Z", "A", 1}, {"IRMAK", "ırmak", 0}, {"ab", "abc", -1},
        {"abc", "ab", 1}, {"a-b", "a b", 0}, {"a b", "ab", -1}, {"10", "9", 1}, {"2,5", "10", -1},
        {"02.01.2024", "01.02.2024", -1}, {"", "", 0}, {"", "a", -1},
    };
    for (const auto &k : cases)
        EXPECT_EQ(CompareStringSeKoHako(QString::fromUtf8(k.a), QString::fromUtf8(k.b)), k.expected) << k.a << " / " << k.b;
}

TEST(ReportServices, DateTimeAndNumberForms)
{
    EXPECT_EQ(TarihRotate(QStringLiteral("7.5.2023")), QStringLiteral("2023-05-07"));
    EXPECT_EQ(TarihRotate(QStringLiteral("07.05.2023 14:05:09")), QStringLiteral("2023-05-07"));
    EXPECT_EQ(TarihRotate(QDate(2023, 5, 7)), QStringLiteral("2023-05-07"));
    // An impossible day gives an empty text here, where buildConditions throws.
    EXPECT_EQ(TarihRotate(QStringLiteral("32.05.2023")), QString());
    // Missing seconds become 00, and a date without a time counts as midnight.
    EXPECT_EQ(SaatRotate(QStringLiteral("07.05.2023 4:05")), QStringLiteral("04:05:00"));
    EXPECT_EQ(SaatRotate(QStringLiteral("07.05.2023")), QStringLiteral("00:00:00"));
    // The dot groups thousands and the comma marks decimals. The output has a decimal point, no
    // grouping and no trailing zeros.
    EXPECT_EQ(formatFloat(util::Money::parseDisplay(u"1.234,50")), QStringLiteral("1234.5"));
    EXPECT_EQ(formatFloat(util::Money::fromInt(3)), QStringLiteral("3"));
    // The result is the zero-based position in the list, or -1 when nothing matches.
    EXPECT_EQ(StringToCaseSelect(QStringLiteral("işlem"), {QStringLiteral("A"), QStringLiteral("İŞLEM")}), 1);
    EXPECT_EQ(StringToCaseSelect(QStringLiteral("islem"), {QStringLiteral("ISLEM")}), -1); // dotted and dotless i differ
}

} // namespace
} // namespace zelvio::reports
