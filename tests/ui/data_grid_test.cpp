/*
 * Drives DataGrid with key and mouse events and checks that it stays in step with the dataset
 * behind it. The fixture opens five products, puts them in a shown grid and keeps a ModelChecker
 * on the filter model until TearDown. Two row numberings meet here: the grid's current row and its
 * rowActivated signal count dataset rows, while the view counts only the rows that pass the
 * filter, and visibleRowAt leads from the second to the first. The DataGridModel tests use plain
 * item models instead, to show that search and sums need no dataset.
 */
#include "db_test.h"
#include "model_checker.h"
#include "ui/data_grid.h"
#include "ui/dataset_model.h"
#include "ui/filter_row.h"
#include "ui/grid_filter_model.h"
#include "ui/grid_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

using namespace zelvio::ui;
using zelvio::datastore::Dataset;
using zelvio::test::DbTest;
using zelvio::test::ModelChecker;
namespace util = zelvio::util;

namespace {

// Must keep the order of the columns list below, because the tests pass these values as column
// numbers. Id has to stay last, since the column chooser test loops from Barkod to Id.
enum Column { Barkod, Tanim, Fiyat, Stok, Id };

const GridColumns columns = {
    {QStringLiteral("URUN_BARKOD"), QStringLiteral("ÜRÜN BARKOD")},
    {QStringLiteral("URUN_TANIM"), QStringLiteral("ÜRÜN TANIM")},
    {QStringLiteral("URUN_SATISFIYAT"), QStringLiteral("SATIŞ FİYATI"), ColumnFormat::Money},
    {QStringLiteral("URUN_MIKTAR"), QStringLiteral("MEVCUT STOK"), ColumnFormat::Quantity},
    {QStringLiteral("URUN_ID"), QStringLiteral("ID")},
};

// QTest types Latin-1 only; Turkish letters are sent as the key events a keyboard would produce.
void type(QWidget *w, const QString &text)
{
    // The key code is 0 and only the text is set, so the receiver has to work from the event's
    // text. sendEvent delivers at once, which means each letter has been handled before the next
    // is sent.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

} // namespace

class DataGridTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Rows in this order: ISPANAK, İNCİR, ıhlamur çayı, Elma, incir reçeli.
        addProduct(QStringLiteral("101"), QStringLiteral("ISPANAK"), 10.25, 3);
        addProduct(QStringLiteral("102"), QStringLiteral("İNCİR"), 20.5, 1.5);
        addProduct(QStringLiteral("103"), QStringLiteral("ıhlamur çayı"), 1000, 0);
        addProduct(QStringLiteral("104"), QStringLiteral("Elma"), 4.75, 12.125);
        addProduct(QStringLiteral("105"), QStringLiteral("incir reçeli"), 0.5, 2);
        u = dm->mqUrunler;
        u->setSql(QStringLiteral("select * from urunler order by URUN_ID"));
        u->open();
        grid = std::make_unique<DataGrid>();
        grid->setDataset(u, columns);
        grid->resize(600, 300);
        grid->show();
        // Every step of every test (filters typed, rows moved, the dataset refreshed) under the
        // model tester, on the model the view shows.
        checker = std::make_unique<ModelChecker>(grid->filterModel());
    }
    // TearDown runs even when SetUp failed halfway, hence the test for a null checker. The
    // failures are read before it is dropped, and the checker goes before the grid whose filter
    // model it watches.
    void TearDown() override
    {
        if (checker) {
            EXPECT_TRUE(checker->failures().isEmpty()) << checker->failures().join(u'\n').toStdString();
        }
        checker.reset();
        grid.reset();
        DbTest::TearDown();
    }

    // Takes a row as the view counts it, turns it into a dataset row and reads the name from the
    // unfiltered dataset model. With the filter elma, view row 0 is dataset row 3.
    QString nameAt(int viewRow) const
    {
        return grid->datasetModel()->index(grid->visibleRowAt(viewRow), Tanim).data().toString();
    }

    Dataset *u = nullptr;
    std::unique_ptr<DataGrid> grid;
    std::unique_ptr<ModelChecker> checker;
};

TEST_F(DataGridTest, CurrentRowMovesTogetherWithTheDatasetBothWays)
{
    EXPECT_EQ(grid->currentRow(), 0);

    u->moveTo(3);
    EXPECT_EQ(grid->currentRow(), 3);
    EXPECT_TRUE(grid->view()->selectionModel()->isRowSelected(3, {}));

    grid->setCurrentRow(1);
    EXPECT_EQ(u->recNo(), 1);
    QTest::keyClick(grid->view(), Qt::Key_Down);
    EXPECT_EQ(u->recNo(), 2);
    QTest::keyClick(grid->view(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(u->recNo(), 4);

    // A posted new row becomes current in the grid too.
    u->append();
    u->setValue(QStringLiteral("URUN_BARKOD"), QStringLiteral("106"));
    u->post();
    EXPECT_EQ(grid->currentRow(), 5);

    // Reopening keeps the two in step.
    u->close();
    EXPECT_EQ(grid->currentRow(), -1);
    u->open();
    EXPECT_EQ(grid->currentRow(), 0);
}

TEST_F(DataGridTest, WhileTheDatasetIsEditedTheGridDoesNotMove)
{
    u->moveTo(2);
    u->edit();
    u->setValue(QStringLiteral("URUN_TANIM"), QStringLiteral("yarım kalan"));
    // Both attempts to leave row 2, by call and by key, must be refused while the row has an
    // unsaved name.
    grid->setCurrentRow(0);
    QTest::keyClick(grid->view(), Qt::Key_Down);
    EXPECT_EQ(u->recNo(), 2);
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_TRUE(u->isEditing());
    u->cancel();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from urunler where URUN_TANIM = 'yarım kalan'")).toInt(), 0);
}

TEST_F(DataGridTest, FilterRowFiltersEachColumnInTurkishUpperCase)
{
    grid->setFilterRowVisible(true);
    ASSERT_TRUE(grid->isFilterRowVisible());
    QLineEdit *box = grid->filterRow()->editor(Tanim);
    ASSERT_NE(box, nullptr);

    struct Case {
        const char *typed;
        QStringList shown;
    };
    // The text may match anywhere in the name, as ÇAY does inside ıhlamur çayı, but its letters
    // must be adjacent: RÇ does not find that row, where a space parts the r from the ç.
    const Case cases[] = {
        {"i", {QStringLiteral("İNCİR"), QStringLiteral("incir reçeli")}},  // dotted i only
        {"ı", {QStringLiteral("ISPANAK"), QStringLiteral("ıhlamur çayı")}}, // dotless ı only
        {"ÇAY", {QStringLiteral("ıhlamur çayı")}},
        {"RÇ", {}},
        {"", {QStringLiteral("ISPANAK"), QStringLiteral("İNCİR"), QStringLiteral("ıhlamur çayı"), QStringLiteral("Elma"),
              QStringLiteral("incir reçeli")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Without this the letters of the next case would be added to those of the last.
        box->clear();
        type(box, QString::fromUtf8(c.typed));
        QStringList shown;
        for (int row = 0; row < grid->visibleRowCount(); ++row)
            shown << nameAt(row);
        EXPECT_EQ(shown, c.shown);
    }

    // Two columns at once: both must match.
    grid->setColumnFilter(Tanim, QStringLiteral("incir"));
    grid->setColumnFilter(Barkod, QStringLiteral("105"));
    ASSERT_EQ(grid->visibleRowCount(), 1);
    EXPECT_EQ(nameAt(0), QStringLiteral("incir reçeli"));
    // The dataset's current row follows what the user picks in the filtered list.
    grid->setCurrentRow(4);
    // Row 4 is a dataset row; the filtered view holds a single row, so a view row of 4 could not
    // exist.
    EXPECT_EQ(u->recNo(), 4);

    // Hiding the filter row also has to drop its filters, otherwise the list would stay shortened
    // with no sign of why.
    grid->setFilterRowVisible(false);
    EXPECT_EQ(grid->visibleRowCount(), 5);
}

TEST_F(DataGridTest, FooterSumsTheShownRowsInTheColumnsFormat)
{
    grid->setFooterSum(Fiyat);
    grid->setFooterSum(Stok);
    // 10.25 + 20.5 + 1000 + 4.75 + 0.5 make 1036; the stock adds up to 3 + 1.5 + 0 + 12.125 + 2 =
    // 18.625.
    EXPECT_EQ(grid->footerSum(Fiyat), util::Money::fromInt(1036));
    EXPECT_EQ(grid->footerText(Fiyat), QStringLiteral("1.036,00"));
    EXPECT_EQ(grid->footerText(Stok), QStringLiteral("18,625"));
    EXPECT_EQ(grid->footerText(Tanim), QString());

    // Only İNCİR at 20.50 and incir reçeli at 0.50 remain. Raising the first to 30.50 gives 31.00,
    // and removing it leaves 0.50, so the footer has to follow filters, edits and removals by
    // itself.
    grid->setColumnFilter(Tanim, QStringLiteral("incir"));
    EXPECT_EQ(grid->footerText(Fiyat), QStringLiteral("21,00"));

    u->moveTo(1);
    u->edit();
    u->setValue(QStringLiteral("URUN_SATISFIYAT"), 30.5);
    u->post();
    EXPECT_EQ(grid->footerText(Fiyat), QStringLiteral("31,00"));

    u->remove();
    EXPECT_EQ(grid->footerText(Fiyat), QStringLiteral("0,50"));
}

TEST_F(DataGridTest, IncrementalSearchFindsTheFirstRowStartingWithTheTypedTurkishText)
{
    grid->setFocusedColumn(Tanim);
    ASSERT_EQ(grid->view()->currentIndex().column(), int(Tanim));

    struct Step {
        const char *typed;
        int row;            // dataset row current afterwards
        const char *search; // the search text kept
    };
    // The steps build on each other: each types on after the search text the step before has left.
    const Step steps[] = {
        {"i", 1, "i"},    // İNCİR, not ISPANAK
        {"n", 1, "in"},
        {"cir ", 4, "incir "}, // "İNCİR" is shorter than the text now: the next match takes over
        {"x", 4, "incir "},    // no row starts with it: the letter is refused
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.typed);
        type(grid->view(), QString::fromUtf8(s.typed));
        EXPECT_EQ(u->recNo(), s.row);
        EXPECT_EQ(grid->view()->searchText(), QString::fromUtf8(s.search));
    }

    QTest::keyClick(grid->view(), Qt::Key_Backspace);
    EXPECT_EQ(grid->view()->searchText(), QStringLiteral("incir"));
    EXPECT_EQ(u->recNo(), 1); // İNCİR again: the first row starting with the shorter text

    // Moving by keyboard starts a new search; the dotless ı finds ISPANAK.
    QTest::keyClick(grid->view(), Qt::Key_Down);
    // The new search looks from the first row on and not from the current one: row 2, ıhlamur
    // çayı, also starts with ı, yet ISPANAK in row 0 is found. Adding h makes ıh, which only row 2
    // fits.
    EXPECT_EQ(grid->view()->searchText(), QString());
    type(grid->view(), QStringLiteral("ı"));
    EXPECT_EQ(u->recNo(), 0);
    type(grid->view(), QStringLiteral("h"));
    EXPECT_EQ(u->recNo(), 2);

    // The search works on the focused column.
    QTest::keyClick(grid->view(), Qt::Key_Escape);
    grid->setFocusedColumn(Barkod);
    type(grid->view(), QStringLiteral("104"));
    EXPECT_EQ(u->recNo(), 3);
}

TEST_F(DataGridTest, EnterAndDoubleClickReportTheDatasetRow)
{
    QSignalSpy activated(grid.get(), &DataGrid::rowActivated);
    u->moveTo(2);
    QTest::keyClick(grid->view(), Qt::Key_Return);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 2);

    grid->setColumnFilter(Tanim, QStringLiteral("elma"));
    // The view works with the filter model, so the index must be one of that model's: row 0 there
    // is Elma. The rectangle is in viewport coordinates, and the clicks go to the viewport for
    // that reason.
    const QRect cell = grid->view()->visualRect(grid->filterModel()->index(0, Tanim));
    // What a real double-click delivers: press, release, double-click, release.
    QWidget *viewport = grid->view()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, cell.center());
    // One more than before: the single click that opens the sequence must not activate the row by
    // itself. The signal reports 3, the dataset row, and not view row 0.
    ASSERT_EQ(activated.count(), 2);
    EXPECT_EQ(activated.at(1).at(0).toInt(), 3);
    EXPECT_EQ(u->recNo(), 3);
}

TEST_F(DataGridTest, ColumnChooserOffersOnlyChoosableColumnsAndKeepsOneShown)
{
    grid->setColumnHidden(Id, true);
    grid->setColumnChoosable(Id, false);
    std::unique_ptr<QMenu> menu(grid->createColumnChooserMenu());
    QStringList offered;
    QAction *stok = nullptr;
    for (QAction *a : menu->actions()) {
        offered << a->text();
        if (a->data().toInt() == Stok)
            stok = a;
    }
    EXPECT_EQ(offered, (QStringList{QStringLiteral("ÜRÜN BARKOD"), QStringLiteral("ÜRÜN TANIM"),
                                    QStringLiteral("SATIŞ FİYATI"), QStringLiteral("MEVCUT STOK")}));
    ASSERT_NE(stok, nullptr);
    EXPECT_TRUE(stok->isChecked());
    // setChecked emits toggled but not triggered, so the column must react to the changed state of
    // the entry and not just to a click on it.
    stok->setChecked(false);
    EXPECT_TRUE(grid->isColumnHidden(Stok));
    stok->setChecked(true);
    EXPECT_FALSE(grid->isColumnHidden(Stok));

    // Tries to switch off all four offered columns. ID is hidden already, so the one column left
    // must be one the menu refused to hide.
    for (QAction *a : menu->actions())
        a->setChecked(false);
    int shown = 0;
    for (int c = Barkod; c <= Id; ++c)
        shown += grid->isColumnHidden(c) ? 0 : 1;
    EXPECT_EQ(shown, 1);
}

TEST_F(DataGridTest, EmptyGridShowsItsText)
{
    grid->setEmptyText(QStringLiteral("<Kayıt yok !>"));
    db().exec(QStringLiteral("delete from urunler"));
    u->refresh();
    EXPECT_EQ(grid->visibleRowCount(), 0);
    EXPECT_EQ(grid->currentRow(), -1);
    EXPECT_EQ(grid->emptyText(), QStringLiteral("<Kayıt yok !>"));
    // The text is painted: the empty list looks different without it.
    const QImage withText = grid->view()->viewport()->grab().toImage();
    grid->setEmptyText(QString());
    EXPECT_NE(grid->view()->viewport()->grab().toImage(), withText);
    grid->setEmptyText(QStringLiteral("<Kayıt yok !>"));
    // Typing into an empty grid finds nothing and does no harm.
    type(grid->view(), QStringLiteral("a"));
    EXPECT_EQ(grid->view()->searchText(), QString());
}

// Sums are exact whatever the cells hold: amounts as Money, quantities, doubles from older code and
// display texts. A thousand kuruş are ten lira, not 9,999999999999831.
TEST(DataGridModel, FooterSumsAreExact)
{
    QStandardItemModel model(0, 3);
    // Stores the variant itself, so a Money stays a Money and does not turn into text. The model
    // takes over the item in appendRow.
    const auto cell = [](const QVariant &v) {
        auto *item = new QStandardItem;
        item->setData(v, Qt::EditRole);
        return item;
    };
    for (int i = 0; i < 1000; ++i) {
        model.appendRow({cell(QVariant::fromValue(util::Money::parseDb(QStringLiteral("0.01")))), cell(0.1),
                         cell(QVariant::fromValue(util::Quantity::parseDb(QStringLiteral("0.001"))))});
    }
    // A text in regional format must count too, and an empty cell adds nothing: 1000 times 0.01
    // plus 1000.0049 make 1010.0049, 1000 times 0.1 make 100, and 1000 times 0.001 make 1.
    model.appendRow({cell(QStringLiteral("1.000,0049")), cell(QVariant()), cell(QStringLiteral(""))});

    DataGrid grid;
    grid.setModel(&model);
    grid.setFooterSum(0, ColumnFormat::Money);
    grid.setFooterSum(1, ColumnFormat::Money);
    grid.setFooterSum(2, ColumnFormat::Quantity);
    // The sum keeps all four places, though its text is rounded to two.
    EXPECT_EQ(grid.footerSum(0), util::Money::parseDb(QStringLiteral("1010.0049")));
    EXPECT_EQ(grid.footerText(0), QStringLiteral("1.010,00"));
    EXPECT_EQ(grid.footerSum(1), util::Money::fromInt(100));
    EXPECT_EQ(grid.footerText(1), QStringLiteral("100,00"));
    EXPECT_EQ(grid.footerSum(2), util::Money::fromInt(1));
    EXPECT_EQ(grid.footerText(2), QStringLiteral("1"));
}

TEST(DataGridModel, AnyTableModelGetsSearchAndSumsWithoutADataset)
{
    // The basket keeps its numbers as display texts.
    QStandardItemModel basket(0, 2);
    basket.setHorizontalHeaderLabels({QStringLiteral("Tanım"), QStringLiteral("Tutar")});
    const std::pair<const char *, const char *> lines[] = {{"ŞEKER", "1.250,50"}, {"su", "2,25"}, {"İSOT", ""}};
    for (const auto &[name, amount] : lines)
        basket.appendRow({new QStandardItem(QString::fromUtf8(name)), new QStandardItem(QString::fromUtf8(amount))});

    DataGrid grid;
    grid.setModel(&basket);
    grid.setFooterSum(1, ColumnFormat::Money);
    EXPECT_EQ(grid.footerText(1), QStringLiteral("1.252,75"));

    QSignalSpy moved(&grid, &DataGrid::currentRowChanged);
    grid.setCurrentRow(0);
    type(grid.view(), QStringLiteral("i"));
    // i is İ in capitals, so İSOT in row 2 is found. The signal comes twice, once for
    // setCurrentRow and once for the jump of the search.
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_EQ(moved.count(), 2);
}

TEST_F(DataGridTest, HeaderClicksAskTheServerForTheOrder)
{
    grid->setServerSorting(true);
    QStringList asked;
    // Plays the part of the window: the grid only names the order it wants, and the handler puts
    // it into the select and opens the dataset again.
    QObject::connect(grid.get(), &DataGrid::sortRequested, [&](const QString &orderBy) {
        asked << orderBy;
        u->setSql(QStringLiteral("select * from urunler order by ") + orderBy);
        u->open();
    });
    QHeaderView *header = grid->view()->horizontalHeader();
    const auto click = [&](int column, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, mods,
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    // A first click sorts upwards, a second on the same column downwards, another column starts
    // afresh, and with Shift a column is added behind the one before.
    click(Fiyat);
    click(Fiyat);
    click(Tanim);
    click(Fiyat, Qt::ShiftModifier);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("URUN_SATISFIYAT"), QStringLiteral("URUN_SATISFIYAT DESC"),
                                  QStringLiteral("URUN_TANIM"), QStringLiteral("URUN_TANIM, URUN_SATISFIYAT")}));
    // The grid shows the rows as the server ordered them.
    EXPECT_EQ(nameAt(0), QStringLiteral("Elma"));
}
