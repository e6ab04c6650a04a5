/*
 * Runs KeysetModel and KeysetView against a database table of 3000 generated products and compares
 * what they show with plain queries over the same table. makeModel sets page size, cache limit and
 * order before it calls reload(); expectedIds supplies the ids in the server's own order,
 * collation and NULL placement included. Tests of the view hand it boundary(), which runs the
 * view's work and counts how often that work ended in an exception. Failed reads are provoked by
 * renaming the table away and back, and estimated counts by an exact-count limit of 0.
 */
#include "ui/keyset_model.h"
#include "ui/keyset_view.h"

#include "datastore/errors.h"
#include "db_test.h"
#include "model_checker.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTest>

namespace zelvio::ui {
namespace {

using SortKey = KeysetModel::SortKey;

constexpr int rows = 3000;

// A catalogue with many equal names and brands (and no brand at all on every fifth product), so
// that paging must break ties by the key and get past NULLs.
class KeysetModelTest : public test::DbTest {
protected:
    // The base set-up comes first because the insert needs its db(). seq_1_to_3000 comes from
    // MariaDB's Sequence engine. Names run from AD 00 to AD 36, so each is shared by 81 or 82
    // products. Number 10, for example, gets barcode 8690000000010, name AD 10, no brand and stock
    // 10.
    void SetUp() override
    {
        DbTest::SetUp();
        db().exec(QStringLiteral(
                      "insert into urunler (URUN_BARKOD, URUN_TANIM, URUN_MARKA, URUN_MIKTAR) "
                      "select concat('869', lpad(seq, 10, '0')), concat('AD ', lpad(seq % 37, 2, '0')), "
                      "if(seq % 5 = 0, null, concat('M', seq % 7)), seq % 11 from seq_1_to_%1")
                      .arg(rows));
    }
    // By default 4 pages of 50 may be held, so 200 of the 3000 rows, which forces pages out during
    // a full scroll. The model comes back loaded; tests that set an estimator or a count limit
    // build their own, since they do so before the first reload().
    std::unique_ptr<KeysetModel> makeModel(const QList<SortKey> &sort, int pageSize = 50, int pages = 4)
    {
        auto m = std::make_unique<KeysetModel>(db(), QStringLiteral("urunler"), QStringLiteral("URUN_ID"),
                                               GridColumns{{QStringLiteral("URUN_BARKOD"), {}, ColumnFormat::Text},
                                                           {QStringLiteral("URUN_TANIM"), {}, ColumnFormat::Text},
                                                           {QStringLiteral("URUN_MARKA"), {}, ColumnFormat::Text},
                                                           {QStringLiteral("URUN_MIKTAR"), {}, ColumnFormat::Quantity}});
        m->setPageSize(pageSize);
        m->setMaxPages(pages);
        m->setSort(sort);
        m->reload();
        return m;
    }
    // The ids in the order the server gives for the whole table at once.
    QList<qlonglong> expectedIds(const QString &orderBy, const QString &where = {})
    {
        QList<qlonglong> ids;
        // Both parts are pasted into the SQL as text, so where has to bring its own keyword. An
        // orderBy that does not end in a unique column would leave ties in no fixed order.
        const auto rs = db().query(QStringLiteral("select URUN_ID from urunler ") + where + QStringLiteral(" order by ") + orderBy);
        for (const auto &r : rs.rows)
            ids << r[0].toLongLong();
        return ids;
    }

    // The window's command boundary as the view sees it: runs the work, notes what stopped it.
    KeysetView::Guard boundary()
    {
        // The returned function holds this, so a view must not use it after the test object is
        // gone. True means the work ran to its end; an exception of either kind stops here and
        // becomes false.
        return [this](const std::function<void()> &work) {
            try {
                work();
                return true;
            } catch (const datastore::SilentAbort &) {
                ++stopped;
            } catch (...) {
                ++stopped;
                ++unexpected;
            }
            return false;
        };
    }
    // Counts every exception caught by boundary(); unexpected counts just those other than
    // SilentAbort, so it is never the larger of the two.
    int stopped = 0;
    int unexpected = 0;
};

struct OrderCase {
    const char *name;
    // The flag beside each column is true for descending.
    QList<SortKey> sort;
    const char *fullOrder; // the same order written out for one plain query
};

void PrintTo(const OrderCase &c, std::ostream *os) { *os << c.name; }

class KeysetOrderTest : public KeysetModelTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(KeysetOrderTest, ScrollingDownAndUpGivesEveryRowOnceInOrderWithinABoundedCache)
{
    const OrderCase &c = GetParam();
    const QList<qlonglong> expected = expectedIds(QString::fromUtf8(c.fullOrder));
    // Stops here if the table holds anything but the generated products, as the loops below index
    // expected by row.
    ASSERT_EQ(expected.size(), rows);

    auto down = makeModel(c.sort);
    test::ModelChecker checker(down.get());
    ASSERT_EQ(down->rowCount(), rows);
    QList<qlonglong> seen;
    int mostHeld = 0;
    for (int r = 0; r < rows; ++r) {
        seen << down->key(r).toLongLong();
        // Asking for a key can load a page, so the cache is measured after each row; a single look
        // at the end would miss a peak in between.
        mostHeld = std::max(mostHeld, down->cachedRows());
    }
    // One comparison covers order, gaps and repeats, since each row adds exactly one id.
    EXPECT_EQ(seen, expected);
    EXPECT_LE(mostHeld, 4 * 50);
    EXPECT_TRUE(checker.failures().isEmpty()) << checker.failures().join(QLatin1Char('\n')).toStdString();

    // From the end (the reversed query), then upwards page by page.
    auto up = makeModel(c.sort);
    QList<qlonglong> backwards;
    // Ids are prepended, so the list ends up in ascending row order and can be compared with
    // expected as it is. mostHeld is not reset, so the second limit check covers both passes.
    for (int r = rows - 1; r >= 0; --r) {
        backwards.prepend(up->key(r).toLongLong());
        mostHeld = std::max(mostHeld, up->cachedRows());
    }
    EXPECT_EQ(backwards, expected);
    EXPECT_LE(mostHeld, 4 * 50);

    // Far jumps land on the same rows as the plain query.
    auto jumps = makeModel(c.sort);
    // 3 and 2999 go to the two ends, and 1000, 1001, 999 step around a multiple of the page size
    // in both directions.
    for (const int r : {1777, 3, 2999, 1000, 1001, 999, 2950})
        EXPECT_EQ(jumps->key(r).toLongLong(), expected[r]) << "row " << r;
}

// Where fullOrder names URUN_ID, its direction follows the first sort column: brand descending
// with name ascending ends in URUN_ID desc. A new case with the other direction would expect equal
// rows the wrong way round. The last argument builds the test name from the case name, so names
// must be unique and plain letters or digits.
INSTANTIATE_TEST_SUITE_P(
    Orders, KeysetOrderTest,
    ::testing::Values(OrderCase{"NameAscending", {{"URUN_TANIM", false}}, "URUN_TANIM, URUN_ID"},
                      OrderCase{"NameDescending", {{"URUN_TANIM", true}}, "URUN_TANIM desc, URUN_ID desc"},
                      OrderCase{"BrandWithNulls", {{"URUN_MARKA", false}}, "URUN_MARKA, URUN_ID"},
                      OrderCase{"BrandDescendingNameAscending",
                                {{"URUN_MARKA", true}, {"URUN_TANIM", false}},
                                "URUN_MARKA desc, URUN_TANIM, URUN_ID desc"},
                      OrderCase{"StockDescending", {{"URUN_MIKTAR", true}}, "URUN_MIKTAR desc, URUN_ID desc"},
                      // Unique and never NULL: no tiebreaker needed, the index is read as it is.
                      OrderCase{"BarcodeDescending", {{"URUN_BARKOD", true}}, "URUN_BARKOD desc"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(KeysetModelTest, OrderNamesOutsideTheColumnsNeverReachTheQuery)
{
    auto m = makeModel({});
    // URUN_ALISFIYAT and sleep(1) are not columns of this model and fall out; the other two keep
    // their order, and asc is left out of the text as the default.
    m->setSort(KeysetModel::parseOrder(QStringLiteral("URUN_TANIM DESC, URUN_ALISFIYAT, sleep(1), URUN_MARKA asc")));
    EXPECT_EQ(m->orderText(), QStringLiteral("URUN_TANIM DESC, URUN_MARKA"));
    // The valid name at the front does not rescue the piece: with the rest attached it matches no
    // column, and the order ends up empty.
    m->setSort(KeysetModel::parseOrder(QStringLiteral("URUN_TANIM; drop table urunler")));
    EXPECT_EQ(m->orderText(), QString());
}

TEST_F(KeysetModelTest, ConditionsNarrowTheRowsAndTheCount)
{
    auto m = makeModel({{"URUN_TANIM", false}});
    // The value is bound as :M, not written into the condition. M3 goes to numbers with seq % 7 =
    // 3 that are not multiples of 5: 429 less 86, so 343 rows.
    m->setConditions({QStringLiteral("URUN_MARKA = :M")}, {{QStringLiteral("M"), QStringLiteral("M3")}});
    m->reload();
    const QList<qlonglong> expected = expectedIds(QStringLiteral("URUN_TANIM, URUN_ID"), QStringLiteral("where URUN_MARKA = 'M3'"));
    ASSERT_EQ(m->rowCount(), expected.size());
    EXPECT_TRUE(m->isCountExact());
    for (int r = 0; r < m->rowCount(); ++r)
        ASSERT_EQ(m->key(r).toLongLong(), expected[r]);
}

TEST_F(KeysetModelTest, SearchLandsOnTheFirstRowStartingWithTheText)
{
    // The four backslashes here are two in the SQL text and one in the stored name.
    db().exec(QStringLiteral("insert into urunler (URUN_BARKOD, URUN_TANIM) values ('X1', 'ISPANAK'), ('X2', 'İNCİR'), "
                             "('X3', 'AD 3%'), ('X4', 'AD 30'), ('X5', 'AD 3!z'), ('X6', 'AD 3\\\\z')"));
    auto m = makeModel({{"URUN_TANIM", false}});
    const QList<qlonglong> expected = expectedIds(QStringLiteral("URUN_TANIM, URUN_ID"));
    // Slow, but independent of the search under test: it walks the expected order and fetches one
    // name at a time, comparing case-sensitively.
    const auto firstStarting = [&](const QString &prefix) {
        for (int r = 0; r < expected.size(); ++r) {
            const QString name = db().scalar(QStringLiteral("select URUN_TANIM from urunler where URUN_ID = :I"),
                                             {{QStringLiteral("I"), expected[r]}})
                                     .toString();
            if (name.startsWith(prefix))
                return r;
        }
        return -1;
    };
    // Far from any page read so far, so the row is reached through the server, not the cache.
    const int at = m->findAtOrAfter(QStringLiteral("URUN_TANIM"), QStringLiteral("AD 2"));
    // AD 00 to AD 19 come first and fill 20 * 81 + 3 = 1623 rows, so the hit is row 1623.
    EXPECT_EQ(at, firstStarting(QStringLiteral("AD 2")));
    EXPECT_EQ(m->key(at).toLongLong(), expected[at]);
    // Turkish letters: "i" is the dotted one; "%" is a letter like any other, not a wildcard.
    EXPECT_EQ(m->value(m->findAtOrAfter(QStringLiteral("URUN_TANIM"), QStringLiteral("i")), QStringLiteral("URUN_TANIM")),
              QVariant(QStringLiteral("İNCİR")));
    EXPECT_EQ(m->value(m->findAtOrAfter(QStringLiteral("URUN_TANIM"), QStringLiteral("AD 3%")), QStringLiteral("URUN_TANIM")),
              QVariant(QStringLiteral("AD 3%")));
    // Without its final z each name is a prefix that no other row has, so the exclamation mark and
    // the backslash must both be searched for literally.
    for (const QString &name : {QStringLiteral("AD 3!z"), QStringLiteral("AD 3\\z")}) {
        EXPECT_EQ(m->value(m->findAtOrAfter(QStringLiteral("URUN_TANIM"), name.chopped(1)), QStringLiteral("URUN_TANIM")),
                  QVariant(name));
    }
    EXPECT_EQ(m->findAtOrAfter(QStringLiteral("URUN_TANIM"), QStringLiteral("ZZZ")), -1);
}

TEST_F(KeysetModelTest, TypingInAColumnSortsByItAndFindsTheRowOnTheServer)
{
    auto m = makeModel({{"URUN_BARKOD", false}});
    KeysetView view(boundary());
    view.setKeysetModel(m.get());
    view.resize(600, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The current column decides what typing searches: column 1 is URUN_TANIM, while the model is
    // still sorted by URUN_BARKOD.
    view.setCurrentIndex(m->index(0, 1));
    QTest::keyClicks(&view, QStringLiteral("ad 17"));
    EXPECT_EQ(m->orderText(), QStringLiteral("URUN_TANIM"));
    const QList<qlonglong> expected = expectedIds(QStringLiteral("URUN_TANIM, URUN_ID"));
    // AD 00 to AD 16 fill 17 * 81 + 3 = 1380 rows, so this is row 1380; the check of row - 1 below
    // shows that it is the first AD 17.
    const int row = view.currentIndex().row();
    EXPECT_EQ(m->key(row).toLongLong(), expected[row]);
    EXPECT_EQ(m->value(row, QStringLiteral("URUN_TANIM")), QVariant(QStringLiteral("AD 17")));
    EXPECT_EQ(m->value(row - 1, QStringLiteral("URUN_TANIM")), QVariant(QStringLiteral("AD 16")));
    // A letter that matches nothing is refused: the search text and the row stay.
    QTest::keyClicks(&view, QStringLiteral("x"));
    EXPECT_EQ(view.searchText(), QStringLiteral("ad 17"));
    EXPECT_EQ(view.currentIndex().row(), row);
}

TEST_F(KeysetModelTest, HeaderClicksSortOnTheServerAndTurnTheOrderRound)
{
    auto m = makeModel({{"URUN_BARKOD", false}});
    KeysetView view(boundary());
    view.setKeysetModel(m.get());
    view.resize(600, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QStringList announced;
    // Connected after the model is set, so the list holds only what the clicks cause: one entry
    // for each.
    QObject::connect(&view, &KeysetView::orderChanged, [&](const QString &o) { announced << o; });
    const auto clickHeader = [&](int column) {
        QHeaderView *h = view.horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 5, 5));
    };
    const int before = m->queryCount();
    clickHeader(1);
    EXPECT_GT(m->queryCount(), before);
    EXPECT_EQ(m->key(0).toLongLong(), expectedIds(QStringLiteral("URUN_TANIM, URUN_ID")).first());
    // The same column again turns the order round, tiebreaker included, so the first row is now
    // the AD 36 product with the highest id.
    clickHeader(1);
    EXPECT_EQ(m->key(0).toLongLong(), expectedIds(QStringLiteral("URUN_TANIM desc, URUN_ID desc")).first());
    EXPECT_EQ(announced, (QStringList{QStringLiteral("URUN_TANIM"), QStringLiteral("URUN_TANIM DESC")}));
    EXPECT_EQ(view.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(KeysetModelTest, AWrongEstimateIsCorrectedByTheFirstFarRowAndTheEndComesFromTheReversedOrder)
{
    // One guess above the real 3000 and one below. From 5000 the loop asks for rows 4999 to 4960,
    // none of which exist; from 2000 it asks for 1999 to 1960, which all do.
    for (const qint64 estimate : {qint64(5000), qint64(2000)}) {
        auto m = std::make_unique<KeysetModel>(db(), QStringLiteral("urunler"), QStringLiteral("URUN_ID"),
                                               GridColumns{{QStringLiteral("URUN_TANIM"), {}, ColumnFormat::Text}});
        m->setEstimator([estimate] { return estimate; });
        // With a limit of 0 the model takes the estimator's number instead of counting, as the two
        // asserts after reload() confirm.
        m->setExactCountLimit(0);
        m->setPageSize(50);
        m->setSort({{QStringLiteral("URUN_TANIM"), false}});
        m->reload();
        ASSERT_FALSE(m->isCountExact());
        ASSERT_EQ(m->rowCount(), estimate);
        const QList<qlonglong> expected = expectedIds(QStringLiteral("URUN_TANIM, URUN_ID"));
        // The scroll bar dragged to the end of what the estimate promised: one count, then the rows.
        const int before = m->queryCount();
        for (int r = int(estimate) - 1; r >= int(estimate) - 40; --r) {
            const QVariant key = m->key(r);
            if (r < rows)
                ASSERT_EQ(key.toLongLong(), expected[r]) << r;
            else
                ASSERT_TRUE(key.isNull()) << r;
        }
        EXPECT_LE(m->queryCount() - before, 4); // not one per row asked
        // Pending events run first, so a correction put off until after the reads can arrive
        // before the count is checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(m->isCountExact());
        EXPECT_EQ(m->rowCount(), rows);
        EXPECT_EQ(m->key(rows - 1).toLongLong(), expected.last());
    }
}

TEST_F(KeysetModelTest, AFailedReadWhilePaintingLeavesRowsEmptyAndIsReportedOnce)
{
    auto m = makeModel({{"URUN_TANIM", false}});
    db().exec(QStringLiteral("rename table urunler to urunler_gone"));
    // A view calls data() while painting, and Qt does not support exceptions passing through its
    // event handling, so a failed read has to end as an empty string.
    EXPECT_NO_THROW({
        EXPECT_EQ(m->index(1500, 0).data(), QVariant(QString()));
        EXPECT_EQ(m->index(2500, 1).data(), QVariant(QString()));
    });
    // Rows already read still show.
    EXPECT_FALSE(m->index(0, 0).data().toString().isEmpty());
    EXPECT_EQ(prompter.shown.size(), 1u);
    db().exec(QStringLiteral("rename table urunler_gone to urunler"));
    // reload() also ends the failed state: row 1500, empty a moment ago, can be read again.
    m->reload();
    EXPECT_FALSE(m->index(1500, 0).data().toString().isEmpty());
}

TEST_F(KeysetModelTest, AViewTakesEveryFailedReadToItsBoundary)
{
    auto m = makeModel({{"URUN_TANIM", false}});
    KeysetView view(boundary());
    view.setKeysetModel(m.get());
    view.resize(600, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    db().exec(QStringLiteral("rename table urunler to urunler_gone"));

    // Scrolled far while the table is gone: the paint reads nothing, the failure reaches the boundary
    // after the paint, once.
    view.scrollTo(m->index(2500, 0));
    // Two paints in a row while the table is gone, to show that the second adds no further report.
    view.viewport()->repaint();
    view.viewport()->repaint();
    // The report arrives through the event loop, so it has to be waited for. A late second one
    // would push the count past 2 at the next check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopped == 1; }));
    // A header click asks the server through the boundary too, not past it.
    QHeaderView *h = view.horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 5, 5));
    // No wait here: the click must have gone through boundary() by the time mouseClick returns.
    EXPECT_EQ(stopped, 2);
    EXPECT_EQ(unexpected, 0);
    EXPECT_EQ(prompter.shown.size(), 2u); // the data module's own message for each

    db().exec(QStringLiteral("rename table urunler_gone to urunler"));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 5, 5));
    // With the table back the same click succeeds, so the count stays at 2 and row 0 has text
    // again.
    EXPECT_EQ(stopped, 2);
    EXPECT_FALSE(m->index(0, 0).data().toString().isEmpty());
}

TEST_F(KeysetModelTest, AnEstimatedCountIsMadeExactLater)
{
    // Refreshes the server's statistics for the table. No estimator is set in this test, so the
    // model starts from its own first count.
    db().exec(QStringLiteral("analyze table urunler"));
    auto m = std::make_unique<KeysetModel>(db(), QStringLiteral("urunler"), QStringLiteral("URUN_ID"),
                                           GridColumns{{QStringLiteral("URUN_BARKOD"), {}, ColumnFormat::Text}});
    m->setExactCountLimit(0);
    m->setSort({{QStringLiteral("URUN_BARKOD"), false}});
    m->reload();
    m->refineCount();
    EXPECT_TRUE(m->isCountExact());
    EXPECT_EQ(m->rowCount(), rows);
    // Row 2999 in barcode order is the last generated product: 869 followed by 3000 padded to ten
    // digits.
    EXPECT_EQ(m->value(rows - 1, QStringLiteral("URUN_BARKOD")), QVariant(QStringLiteral("8690000003000")));
}

} // namespace
} // namespace zelvio::ui
