/*
 * Checks that a grid's column order, widths and hidden columns survive a trip through an ini file,
 * and that a missing or partly unreadable layout does no harm. Two tests drive DataGrid over the
 * fixture's dataset and compare headers through stateOf; the last calls restoreGridLayout on a
 * bare QTableView header with hand-written entries. An entry is stored under the column's key as
 * position;width;visible.
 */
#include "db_test.h"
#include "ui/data_grid.h"
#include "ui/grid_layout_file.h"
#include "ui/grid_view.h"
#include "util/inifile.h"

#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

using namespace zelvio::ui;
using zelvio::test::DbTest;

namespace layout_test {

struct ColumnState {
    int visual;
    int width;
    bool hidden;
    bool operator==(const ColumnState &) const = default;
};

// Entries are in logical order, so equal lists mean the same column sits at the same place. Qt
// gives width 0 for a hidden section, so the width kept behind a hidden column is not compared.
inline std::vector<ColumnState> stateOf(const QHeaderView &h)
{
    std::vector<ColumnState> s;
    for (int logical = 0; logical < h.count(); ++logical)
        s.push_back({h.visualIndex(logical), h.sectionSize(logical), h.isSectionHidden(logical)});
    return s;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ColumnState; otherwise a failed comparison prints raw bytes.
inline void PrintTo(const ColumnState &c, std::ostream *os)
{
    *os << '{' << c.visual << ',' << c.width << ',' << c.hidden << '}';
}

} // namespace layout_test

using layout_test::stateOf;

namespace {

// The position in this list is the logical index the tests use: 3 is the price, 4 the id. The
// first string is also the key in the ini file.
const GridColumns columns = {
    {QStringLiteral("URUN_BARKOD"), QStringLiteral("ÜRÜN BARKOD")},
    {QStringLiteral("URUN_TANIM"), QStringLiteral("ÜRÜN TANIM")},
    {QStringLiteral("URUN_MARKA"), QStringLiteral("MARKA")},
    {QStringLiteral("URUN_SATISFIYAT"), QStringLiteral("SATIŞ FİYATI"), ColumnFormat::Money},
    {QStringLiteral("URUN_ID"), QStringLiteral("ID")},
};

} // namespace

class GridLayoutTest : public DbTest {
protected:
    QTemporaryDir dir;
    // Only builds the path; nothing exists there until a test saves, which
    // MissingFileChangesNothing relies on.
    QString file() const { return dir.filePath(QStringLiteral("urunler.ini")); }
};

TEST_F(GridLayoutTest, SavedLayoutComesBackInANewGrid)
{
    dm->mqUrunler->open();
    DataGrid first;
    first.setDataset(dm->mqUrunler, columns);
    QHeaderView &h = *first.view()->horizontalHeader();
    h.resizeSection(1, 240);
    h.resizeSection(3, 95);
    h.moveSection(h.visualIndex(3), 0); // price first
    // moveSection takes visual positions, hence the lookup: the first move gave 3,0,1,2,4, so
    // column 0 is now at 1, and moving it to 4 gives 3,1,2,4,0.
    h.moveSection(h.visualIndex(0), 4); // barcode last
    first.setColumnHidden(4, true);
    first.saveLayout(file(), QStringLiteral("tvUrun"));

    EXPECT_EQ(zelvio::util::load_inifile(file(), QStringLiteral("tvUrun"), QStringLiteral("URUN_SATISFIYAT")),
              QStringLiteral("0;95;1"));

    DataGrid second;
    second.setDataset(dm->mqUrunler, columns);
    // Without this difference the comparison after the restore would pass even if nothing were
    // restored.
    EXPECT_NE(stateOf(*second.view()->horizontalHeader()), stateOf(h));
    EXPECT_TRUE(second.restoreLayout(file(), QStringLiteral("tvUrun")));
    EXPECT_EQ(stateOf(*second.view()->horizontalHeader()), stateOf(h));

    // Saving again replaces the file rather than piling up old keys.
    second.saveLayout(file(), QStringLiteral("tvUrun"));
    EXPECT_FALSE(QFile::exists(file() + QStringLiteral(".tmp")));
    // The third grid reads what the second wrote, so a restored layout must itself save without
    // loss.
    DataGrid third;
    third.setDataset(dm->mqUrunler, columns);
    third.restoreLayout(file(), QStringLiteral("tvUrun"));
    EXPECT_EQ(stateOf(*third.view()->horizontalHeader()), stateOf(h));
}

TEST_F(GridLayoutTest, MissingFileChangesNothing)
{
    DataGrid grid;
    grid.setDataset(dm->mqUrunler, columns);
    const auto before = stateOf(*grid.view()->horizontalHeader());
    EXPECT_FALSE(grid.restoreLayout(file(), QStringLiteral("tvUrun")));
    EXPECT_EQ(stateOf(*grid.view()->horizontalHeader()), before);
}

TEST(GridLayoutFile, ALayoutOfOtherColumnsOrBrokenLinesStillRestoresWhatItCan)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sepet.ini"));
    // Written by an older program with a column this grid no longer has, one broken line, and a
    // layout that hides every column it knows.
    zelvio::util::save_inifile(file, QStringLiteral("tvSepet"), QStringLiteral("ESKI_KOLON"), QStringLiteral("0;50;1"));
    zelvio::util::save_inifile(file, QStringLiteral("tvSepet"), QStringLiteral("Tutar"), QStringLiteral("0;80;0"));
    zelvio::util::save_inifile(file, QStringLiteral("tvSepet"), QStringLiteral("Miktar"), QStringLiteral("bozuk"));
    zelvio::util::save_inifile(file, QStringLiteral("tvSepet"), QStringLiteral("Tanim"), QStringLiteral("1;200;1"));

    QStandardItemModel model(1, 3);
    QTableView view;
    view.setModel(&model);
    QHeaderView &h = *view.horizontalHeader();
    const QStringList keys = {QStringLiteral("Tanim"), QStringLiteral("Miktar"), QStringLiteral("Tutar")};
    ASSERT_TRUE(restoreGridLayout(h, keys, file, QStringLiteral("tvSepet")));
    EXPECT_EQ(h.sectionSize(0), 200);
    EXPECT_TRUE(h.isSectionHidden(2));
    EXPECT_EQ(h.visualIndex(2), 0);
    EXPECT_EQ(h.visualIndex(0), 1);
    // The broken line left "Miktar" as it was.
    EXPECT_FALSE(h.isSectionHidden(1));
    EXPECT_EQ(h.visualIndex(1), 2);

    // A layout that hides every column would leave the user without a header to bring one back.
    zelvio::util::save_inifile(file, QStringLiteral("tvSepet"), QStringLiteral("Miktar"), QStringLiteral("2;60;0"));
    // Now Tutar, Miktar and Tanim are all stored with 0 for visible. ESKI_KOLON still has 1, but
    // it is no column of this header and cannot be the one left showing. Which column stays is
    // left open; only the number is checked.
    zelvio::util::save_inifile(file, QStringLiteral("tvSepet"), QStringLiteral("Tanim"), QStringLiteral("1;200;0"));
    ASSERT_TRUE(restoreGridLayout(h, keys, file, QStringLiteral("tvSepet")));
    int shown = 0;
    for (int c = 0; c < 3; ++c)
        shown += h.isSectionHidden(c) ? 0 : 1;
    EXPECT_EQ(shown, 1);
}
