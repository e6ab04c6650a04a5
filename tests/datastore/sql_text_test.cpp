/*
 * Checks the functions that rewrite SQL text before it reaches the server: values put in place of
 * markers, a condition or an ordering merged into a finished select, a typed text turned into a
 * prefix pattern, a name put in backticks. The first tests compare plain strings and need no
 * database. Those on the SqlTextDb fixture send the produced text to a server, because its answer
 * depends on how the server itself reads escapes and quotes.
 */
#include "datastore/params.h"
#include "datastore/dataset.h"
#include "datastore/errors.h"
#include "datastore/sql_text.h"
#include "db_test.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

using namespace zelvio::datastore;

namespace {

// The angle brackets make a bound value visible: 1 comes out as <1>, so an expected text can tell
// a replaced marker from a digit that was already there. A null becomes a bare NULL.
QString fakeLiteral(const QVariant &v) { return v.isNull() ? QStringLiteral("NULL") : QLatin1Char('<') + v.toString() + QLatin1Char('>'); }

} // namespace

TEST(NamedParameters, OnlyMarkersInCodeAreReplaced)
{
    // The rows cover the places where a colon is not a marker: the three kinds of quotes, a
    // doubled quote and a backslash-escaped quote inside a string, the three comment styles, :=
    // and the double colon. In 'a\':A' the escaped quote does not end the string, so :A is still
    // text and only :B after it is bound.
    struct Case {
        const char *sql;
        const char *bound;
    } cases[] = {
        {"select * from t where a = :A and b = :b", "select * from t where a = <1> and b = <2>"},
        {"select ':A', \":A\", `:A` from t where x = :A", "select ':A', \":A\", `:A` from t where x = <1>"},
        {"select '12:30' , 'it''s :A' from t", "select '12:30' , 'it''s :A' from t"},
        {"select 'a\\':A' from t where y=:B", "select 'a\\':A' from t where y=<2>"},
        {"select 1 -- :A\nfrom t # :B\nwhere z = :A /* :B */", "select 1 -- :A\nfrom t # :B\nwhere z = <1> /* :B */"},
        {"set @x := 5; select @x::A", "set @x := 5; select @x::A"},
        {"insert into t values (:A,:B)", "insert into t values (<1>,<2>)"},
    };
    // The keys are upper case while the first row writes :b and expects <2>, so the lookup has to
    // ignore case.
    Params p{{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(bindParameters(QString::fromUtf8(c.sql), p, fakeLiteral), QString::fromUtf8(c.bound));
    }
}

TEST(NamedParameters, MissingValueIsAProgrammingError)
{
    // A marker without a value must stop the statement, not go out as NULL or as raw text.
    EXPECT_THROW(bindParameters(QStringLiteral("select :NOPE"), Params{}, fakeLiteral), UsageError);
    // Names come back as spelled, in order of appearance and with repeats; ':c' is inside a string
    // and does not count.
    EXPECT_EQ(parameterNames(QStringLiteral("select :a, :B, ':c', :a")), (QStringList{"a", "B", "a"}));
}

TEST(SqlText, AddWhereJoinsTheTopLevelCondition)
{
    // The old condition gets its own parentheses because AND binds tighter than OR: without them,
    // a = 1 or b = 2 AND c = 3 would let every row with a = 1 through whatever its c. A where
    // inside a subquery or a string is not the top-level one, a closing semicolon is dropped, and
    // a blank condition leaves the text as it was.
    struct Case {
        const char *sql;
        const char *cond;
        const char *expected;
    } cases[] = {
        {"select * from urunler", "URUN_ID = 1", "select * from urunler WHERE (URUN_ID = 1)"},
        {"select * from kdv order by KDV_ID Desc", "KDV_ORAN > 0", "select * from kdv WHERE (KDV_ORAN > 0) order by KDV_ID Desc"},
        {"select * from t where a = 1 or b = 2", "c = 3", "select * from t WHERE (a = 1 or b = 2) AND (c = 3)"},
        {"select * from t where a = 1 group by a order by a limit 5", "c = 3",
         "select * from t WHERE (a = 1) AND (c = 3) group by a order by a limit 5"},
        {"select (select x from u where u.id = t.id) as x from t", "t.id = 2",
         "select (select x from u where u.id = t.id) as x from t WHERE (t.id = 2)"},
        {"select 'where' from t;", "a = 1", "select 'where' from t WHERE (a = 1)"},
        {"select * from t", "  ", "select * from t"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(addWhere(QString::fromUtf8(c.sql), QString::fromUtf8(c.cond)), QString::fromUtf8(c.expected));
    }
}

TEST(SqlText, SetOrderByReplacesOrAdds)
{
    // The ordering has to land before LIMIT, whether it replaces one or is new. An empty ordering
    // removes the existing clause, and the one inside the parenthesised subquery stays untouched.
    struct Case {
        const char *sql;
        const char *order;
        const char *expected;
    } cases[] = {
        {"select * from t", "a desc", "select * from t ORDER BY a desc"},
        {"select * from t order by b", "a", "select * from t ORDER BY a"},
        {"select * from t order by b limit 10", "a", "select * from t ORDER BY a limit 10"},
        {"select * from t limit 10", "a", "select * from t ORDER BY a limit 10"},
        {"select * from t order by b", "", "select * from t"},
        {"select * from (select * from u order by z) q", "a", "select * from (select * from u order by z) q ORDER BY a"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(setOrderBy(QString::fromUtf8(c.sql), QString::fromUtf8(c.order)), QString::fromUtf8(c.expected));
    }
}

namespace {

class SqlTextDb : public zelvio::test::DbTest {};

// Prefix searches (the paged lists, the report filters) share one rule: what is typed matches only
// itself, "%", "_", "!" and "\\" included, whether or not the server treats a backslash as an escape.
TEST_F(SqlTextDb, PrefixMatchesTakeEveryTypedCharacterLiterally)
{
    // Each special character stands between the same two letters, and "axb" is the control: if the
    // % or _ in "a%" or "a_" worked as a wildcard, "axb" would be found too.
    const char *names[] = {"a%b", "a_b", "a!b", "a\\b", "axb", "a!%"};
    int n = 0;
    for (const char *name : names) {
        db().exec(QStringLiteral("insert into urunler (URUN_BARKOD, URUN_TANIM) values (:B, :T)"),
                  {{QStringLiteral("B"), QStringLiteral("L%1").arg(++n)}, {QStringLiteral("T"), QString::fromLatin1(name)}});
    }
    struct Case {
        const char *typed;
        const char *found; // the names found, sorted, joined by " "
    };
    // "a!%" must find only the name that holds both characters, while "a!" finds two. A lone "%"
    // finds nothing because no name starts with it; read as a wildcard it would return all six.
    const Case cases[] = {
        {"a%", "a%b"}, {"a_", "a_b"}, {"a!", "a!% a!b"}, {"a!%", "a!%"}, {"a\\", "a\\b"},
        {"ax", "axb"}, {"%", ""},     {"_", ""},         {"a", "a!% a!b a%b a\\b a_b axb"},
    };
    for (const char *mode : {"", "NO_BACKSLASH_ESCAPES"}) {
        SCOPED_TRACE(*mode ? mode : "backslash escapes");
        // The mode is appended to the session's current ones, so those stay in force. It lasts for
        // the rest of the session, which is why the pass without it runs first.
        if (*mode)
            db().exec(QStringLiteral("set session sql_mode = concat(@@sql_mode, ',%1')").arg(QString::fromLatin1(mode)));
        for (const Case &c : cases) {
            SCOPED_TRACE(c.typed);
            QStringList found;
            // likeCondition writes the comparison around the marker and likePrefix makes the value
            // bound to it, so the two are tested as a pair.
            for (const Row &r : db().query(QStringLiteral("select URUN_TANIM from urunler where ")
                                               + likeCondition(QStringLiteral("URUN_TANIM"), QStringLiteral(":P")),
                                           {{QStringLiteral("P"), likePrefix(QString::fromLatin1(c.typed))}})
                                    .rows)
                found << r.front().toString();
            // The query asks for no order, so the names are sorted before they are compared.
            found.sort();
            EXPECT_EQ(found.join(u' '), QString::fromLatin1(c.found));
        }
    }
}

// Identifiers are quoted with their backticks doubled: a table whose name holds one is read, added
// to, changed and emptied through a dataset like any other.
TEST_F(SqlTextDb, QuotedNamesDoubleTheirBackticks)
{
    EXPECT_EQ(quotedName(QStringLiteral("a`b")), QStringLiteral("`a``b`"));
    const QString table = QStringLiteral("tek`tirnak");
    // ORDER is a reserved word, so the dataset's writes work only if column names are quoted as
    // well.
    db().exec(QStringLiteral("create table ") + quotedName(table)
              + QStringLiteral(" (ID int auto_increment primary key, `ORDER` varchar(20))"));
    Dataset d(db(), QStringLiteral("d"), QStringLiteral("select * from ") + quotedName(table));
    // The table name is handed over bare, unlike in the select above; quoted here, its backticks
    // would be doubled a second time.
    d.setTable(table, {QStringLiteral("ID")});
    d.open();
    d.append();
    d.setValue(QStringLiteral("ORDER"), QStringLiteral("bir"));
    d.post();
    // The test never sets ID, so a positive value means that the key generated by the server came
    // back into the current row.
    EXPECT_GT(d.value(QStringLiteral("ID")).toInt(), 0);
    d.edit();
    d.setValue(QStringLiteral("ORDER"), QStringLiteral("iki"));
    d.post();
    // Read past the dataset, so this shows what was stored and not what the dataset remembers.
    EXPECT_EQ(scalar(QStringLiteral("select `ORDER` from ") + quotedName(table)).toString(), QStringLiteral("iki"));
    d.remove();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ") + quotedName(table)).toInt(), 0);
}

} // namespace
