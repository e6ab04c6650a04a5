/*
 * Exercises the permission tree without a database: build() hangs flat rows under their parents,
 * stateOf() and find() look nodes up by a path of captions joined with backslashes, and
 * setChecked() changes states. A parent of 0 marks a top node. Stored states are kept as they came
 * until something is ticked; a tick then runs down to the children and is summed up again in the
 * parents. The last test copies such a tree into a Qt widget and compares the two.
 */
#include "qt_printers.h"
#include "users/permission_tree.h"
#include "users/ui/permission_tree_widget.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace zelvio::users {
namespace {

// Takes the state last so that it can be left out; in PermissionRow itself it stands before the
// caption.
PermissionRow row(int id, int parent, const char *caption, int st = state::NotGranted)
{
    return {id, parent, st, QString::fromUtf8(caption)};
}

QStringList pathsInTreeOrder(const PermissionTree &t)
{
    QStringList out;
    for (const int i : t.treeOrder())
        out << t.path(i);
    return out;
}

TEST(PermissionTreeTest, ChildrenListedBeforeTheirParentsArePlacedInLaterPasses)
{
    // Server order is not tree order: a grandchild first, its parent after, a top node last.
    PermissionTree t;
    // One scan from the front would meet 41 before its parent 40, and 40 before its parent 30, so
    // the rows have to be gone through again. YENİ ÜRÜN stays ahead of ÜRÜN SİL, as in the list.
    EXPECT_TRUE(t.build({row(41, 40, "TÜM İŞLEMLERİ SİL"), row(2, 1, "YENİ ÜRÜN"), row(40, 30, "DİĞER İŞLEMLER"),
                         row(1, 0, "ÜRÜNLER"), row(3, 1, "ÜRÜN SİL"), row(30, 0, "TANIMLAR")}));
    EXPECT_EQ(pathsInTreeOrder(t),
              (QStringList{QStringLiteral("ÜRÜNLER"), QStringLiteral("ÜRÜNLER\\YENİ ÜRÜN"), QStringLiteral("ÜRÜNLER\\ÜRÜN SİL"),
                           QStringLiteral("TANIMLAR"), QStringLiteral("TANIMLAR\\DİĞER İŞLEMLER"),
                           QStringLiteral("TANIMLAR\\DİĞER İŞLEMLER\\TÜM İŞLEMLERİ SİL")}));
    EXPECT_EQ(t.unplacedCount(), 0);
}

TEST(PermissionTreeTest, LeftoverRowsKeepWhatWasPlaced)
{
    struct Case {
        const char *what;
        std::vector<PermissionRow> rows;
        int placed;
        int unplaced;
    };
    // In the first case 1 and 2 are placed, while 6 waits for 5 and 5 for the absent 99. In the
    // loop, 7 and 8 each wait for the other, so building must end although rows are left.
    const Case cases[] = {
        {"missing parent", {row(1, 0, "A"), row(5, 99, "YETİM"), row(6, 5, "YETİMİN ÇOCUĞU"), row(2, 1, "B")}, 2, 2},
        {"loop", {row(1, 0, "A"), row(7, 8, "X"), row(8, 7, "Y")}, 1, 2},
        {"nothing at the top", {row(7, 8, "X")}, 0, 1},
    };
    for (const Case &c : cases) {
        PermissionTree t;
        EXPECT_FALSE(t.build(c.rows)) << c.what;
        EXPECT_EQ(t.size(), c.placed) << c.what;
        EXPECT_EQ(t.unplacedCount(), c.unplaced) << c.what;
    }
}

TEST(PermissionTreeTest, PathsAreFoundInTurkishUpperCaseAndMissingOnesAnswerZero)
{
    PermissionTree t;
    ASSERT_TRUE(t.build({row(1, 0, "ÜRÜNLER", 2), row(2, 1, "YENİ ÜRÜN", 3), row(3, 0, "İşlemler", 1)}));
    struct Case {
        const char *path;
        int state;
    } cases[] = {
        {"ÜRÜNLER", 2},           {"ürünler\\yeni ürün", 3}, {"İŞLEMLER", 1}, {"işlemler", 1},
        {"IŞLEMLER", 0},         {"ÜRÜNLER\\", 0},          {"YENİ ÜRÜN", 0}, {"", 0},
        {"ÜRÜNLER\\YENİ ÜRÜN\\X", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(t.stateOf(QString::fromUtf8(c.path)), c.state) << c.path;
}

TEST(PermissionTreeTest, CaptionsAreCutToFiftyCharacters)
{
    const QString longCaption = QString(60, QChar(u'Ş'));
    PermissionTree t;
    ASSERT_TRUE(t.build({{1, 0, 1, longCaption}}));
    EXPECT_EQ(t.node(0).caption, QString(50, QChar(u'Ş')));
    EXPECT_EQ(t.stateOf(QString(50, QChar(u'Ş'))), 1);
}

TEST(PermissionTreeTest, TickingCascadesDownAndSettlesTheParents)
{
    PermissionTree t;
    ASSERT_TRUE(t.build({row(30, 0, "TANIMLAR"), row(31, 30, "A"), row(40, 30, "DİĞER"), row(41, 40, "X"),
                         row(42, 40, "Y")}));
    auto stateOf = [&](const char *p) { return t.stateOf(QString::fromUtf8(p)); };

    t.setChecked(t.find(QStringLiteral("TANIMLAR\\DİĞER")), state::Granted);
    EXPECT_EQ(stateOf("TANIMLAR\\DİĞER\\X"), state::Granted);
    EXPECT_EQ(stateOf("TANIMLAR\\DİĞER\\Y"), state::Granted);
    EXPECT_EQ(stateOf("TANIMLAR\\A"), state::NotGranted);
    EXPECT_EQ(stateOf("TANIMLAR"), state::PartlyGranted);

    t.setChecked(t.find(QStringLiteral("TANIMLAR\\DİĞER\\Y")), state::NotGranted);
    EXPECT_EQ(stateOf("TANIMLAR\\DİĞER"), state::PartlyGranted);
    EXPECT_EQ(stateOf("TANIMLAR"), state::PartlyGranted);

    t.setChecked(t.find(QStringLiteral("TANIMLAR")), state::Granted);
    for (const int i : t.treeOrder())
        EXPECT_EQ(t.node(i).state, state::Granted) << t.path(i).toStdString();

    t.setChecked(t.find(QStringLiteral("TANIMLAR\\A")), state::NotGranted);
    t.setChecked(t.find(QStringLiteral("TANIMLAR\\DİĞER")), state::NotGranted);
    EXPECT_EQ(stateOf("TANIMLAR"), state::NotGranted); // all children alike again
}

TEST(PermissionTreeTest, TheCheckTreeMirrorsTheNodesAndTheirStoredStates)
{
    PermissionTree t;
    // A parent stored as granted keeps showing granted although its child is not: nothing was
    // ticked yet, and saving must write back what was stored.
    ASSERT_TRUE(t.build({row(1, 0, "ÜRÜNLER", 2), row(2, 1, "YENİ ÜRÜN", 1), row(3, 0, "RAPORLAR", 3)}));
    QTreeWidget w;
    fillTreeWidget(t, &w);
    ASSERT_EQ(w.topLevelItemCount(), 2);
    EXPECT_EQ(w.topLevelItem(0)->text(0), QStringLiteral("ÜRÜNLER"));
    // State 2 shows as checked, 1 as unchecked and 3 as half checked, even for RAPORLAR, which has
    // no children to be summed up from.
    EXPECT_EQ(w.topLevelItem(0)->checkState(0), Qt::Checked);
    ASSERT_EQ(w.topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(w.topLevelItem(0)->child(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(w.topLevelItem(1)->checkState(0), Qt::PartiallyChecked);

    int items = 0;
    // The iterator reaches nested items as well, and nodeOfItem() leads back from an item to its
    // node. The equal count shows that no node was left out.
    for (QTreeWidgetItemIterator it(&w); *it; ++it, ++items)
        EXPECT_EQ(t.node(nodeOfItem(*it)).caption, (*it)->text(0));
    EXPECT_EQ(items, t.size());
}

} // namespace
} // namespace zelvio::users
