/*
 * Drives the stock import window through its own widgets and checks the grid, the messages and the
 * rows that reach the urunler table. Grid row 0 holds the field chosen for each column, and the
 * sheet starts at row 1. A typical test queues a file for the prompter, clicks load, maps columns,
 * makes a cell of the first row to import current and clicks start. The order matters, since the
 * start button refuses to run until the mapping and the starting row are given. Prompter texts and
 * database counts then show the outcome.
 */
#include "context_test.h"
#include "model_checker.h"
#include "qt_printers.h"
#include "text_fits.h"

#include "backoffice/stock_import_mapping.h"
#include "backoffice/ui/import_grid_model.h"
#include "backoffice/ui/mapping_row_delegate.h"
#include "backoffice/ui/xls_stok_al_form.h"
#include "util/fixed_point.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <xlsxwriter.h>

namespace zelvio::backoffice {
namespace {

QString fixture(const char *name) { return QDir(QStringLiteral(ZELVIO_BACKOFFICE_FIXTURES)).filePath(QString::fromLatin1(name)); }

class XlsStokAlFormTest : public test::ContextTest {
protected:
    // The base class comes first because the form is built from its context. The window must
    // really be on screen, since later tests read visibility, column widths and cell editors.
    void SetUp() override
    {
        ContextTest::SetUp();
        form = std::make_unique<TfXLSStokAL>(context());
        // Loading, mapping, importing and clearing, all under the model tester.
        checker = std::make_unique<test::ModelChecker>(form->gridModel);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // Takes things down in the reverse order of SetUp: the checker watches the form's model, so it
    // goes before the form, and the form goes before the context it was built with.
    void TearDown() override
    {
        // The checker is still null if SetUp threw before creating it. Its failures are read here,
        // while it exists, so a broken model signal fails whichever test caused it.
        if (checker) {
            EXPECT_TRUE(checker->failures().isEmpty()) << checker->failures().join(u'\n').toStdString();
        }
        checker.reset();
        form.reset();
        ContextTest::TearDown();
    }

    QModelIndex cell(int row, int column) const { return form->gridModel->index(row, column); }
    void loadFixture()
    {
        // The path has to be queued before the click, because the click handler asks the prompter
        // for a file and loads it before returning.
        prompter.files.push_back(fixture("stok.xls"));
        form->btnDosyaYukle->click();
    }
    // Opens the drop-down of a mapping cell the way a user does (double-click) and returns it.
    QComboBox *openMapping(int column)
    {
        form->sgStok->setCurrentIndex(cell(0, column));
        form->sgStok->edit(cell(0, column));
        // The open editor is the cell's index widget. If none was opened the cast gives null, the
        // expectation fails without stopping, and callers must check the pointer before using it.
        auto *box = qobject_cast<QComboBox *>(form->sgStok->indexWidget(cell(0, column)));
        EXPECT_TRUE(box && box->objectName() == QStringLiteral("cbAlan"));
        return box;
    }
    // Maps one column by choosing the field in its drop-down. It looks the field up by key, not by
    // caption, and fails if another column already holds it, because taken fields are not offered.
    void map(int column, const QString &field)
    {
        QComboBox *box = openMapping(column);
        ASSERT_NE(box, nullptr);
        const int i = box->findData(field);
        ASSERT_GE(i, 0) << field.toStdString() << " not offered";
        box->setCurrentIndex(i);
        // Setting the index from code does not emit activated, which Qt sends only for a user's
        // choice, so the signal is sent by hand. Pending events then run before the cell is read
        // back.
        Q_EMIT box->activated(i);
        QApplication::processEvents();
        ASSERT_EQ(cell(0, column).data(Qt::EditRole).toString(), field);
    }
    // Gives column c the field at position c, which suits the fixture because its columns stand in
    // the order of mappableFields: column 4, for instance, is the sale price.
    void mapEverything()
    {
        const QStringList fields = mappableFields();
        for (int c = 0; c < fields.size(); ++c)
            map(c, fields[c]);
    }
    int productCount() { return scalar(QStringLiteral("select count(*) from urunler")).toInt(); }

    std::unique_ptr<TfXLSStokAL> form;
    std::unique_ptr<test::ModelChecker> checker;
};

TEST_F(XlsStokAlFormTest, TheWindowHasItsCaptionsAndOpensEmpty)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Stok Kartları İçeri Aktar"));
    EXPECT_EQ(form->pcXls->tabText(0), QStringLiteral("Stok Kartı İçe Aktarım"));
    EXPECT_EQ(form->btnDosyaYukle->text(), QStringLiteral("Dosya Yükle"));
    EXPECT_EQ(form->btnAktarimiBaslat->text(), QStringLiteral("Aktarımı Başlat"));
    EXPECT_EQ(form->btnKapat->text(), QStringLiteral("Kapa&t"));

    loadFixture();
    ASSERT_GT(form->gridModel->rowCount(), 0);
    // Stays at -1 if the timer never fires, so a window that did not open cannot pass as an empty
    // one.
    int rowsWhileOpen = -1;
    // Giris blocks until the window closes, so the row count is taken from a timer that fires
    // inside its event loop. The same callback rejects the dialog, without which the test would
    // hang.
    QTimer::singleShot(0, form.get(), [&] {
        rowsWhileOpen = form->gridModel->rowCount();
        form->reject();
    });
    form->Giris();
    EXPECT_EQ(rowsWhileOpen, 0);
}

TEST_F(XlsStokAlFormTest, LoadingPutsTheSheetUnderAYellowMappingRowWithAnEmptyColumnAtTheRight)
{
    loadFixture();
    EXPECT_EQ(prompter.lastFilter, QStringLiteral("XLS Dosyaları (*.xls *.xlsx)"));
    // One mapping row plus five sheet rows. The eight sheet columns likewise become nine with the
    // empty one at the right.
    ASSERT_EQ(form->gridModel->rowCount(), 6);
    EXPECT_EQ(form->gridModel->columnCount(), 9);
    EXPECT_EQ(cell(1, 0).data().toString(), QStringLiteral("Barkod"));
    EXPECT_EQ(cell(2, 4).data().toString(), QStringLiteral("1.250,50"));
    EXPECT_EQ(cell(3, 3).data().toString(), QStringLiteral("12,5"));
    for (int c = 0; c < 9; ++c)
        EXPECT_TRUE(cell(0, c).data().toString().isEmpty());
    EXPECT_EQ(cell(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    EXPECT_TRUE(cell(0, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(cell(1, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(form->gridModel->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("D"));
    // Because the mapping row takes index 0, a grid row index equals the row number in the sheet,
    // and messages can name that number directly.
    EXPECT_EQ(form->gridModel->headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("2"));
}

// A stray cell in the last column (XFD) and a very long text: the window opens at once, the far
// column is there, and no column is measured beyond the first ones nor drawn wider than the screen.
TEST_F(XlsStokAlFormTest, AFarCellAndALongTextKeepTheColumnsSizedWithinBounds)
{
    const QString path = QDir(programDir()).filePath(QStringLiteral("uzak.xlsx"));
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    ASSERT_NE(book, nullptr);
    lxw_worksheet *ws = workbook_add_worksheet(book, nullptr);
    const QByteArray longText(2000, 'U');
    for (lxw_row_t r = 0; r < 50; ++r) {
        worksheet_write_string(ws, r, 0, longText.constData(), nullptr);
        // Columns count from zero, so 16383 is the last of the 16384 that an xlsx sheet can have.
        worksheet_write_string(ws, r, 16383, "uzak", nullptr);
    }
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

    prompter.files.push_back(path);
    form->btnDosyaYukle->click();
    ASSERT_EQ(form->gridModel->rowCount(), 51);
    // The 16384 sheet columns plus the empty one at the right.
    EXPECT_EQ(form->gridModel->columnCount(), 16385);
    EXPECT_EQ(cell(50, 16383).data().toString(), QStringLiteral("uzak"));
    EXPECT_LE(form->sgStok->columnWidth(0), 480);
    // Wider than the default shows that the first column was measured, while the limit of 480
    // keeps the 2000 letters from stretching it. The far column keeps the default width, so it was
    // not measured.
    EXPECT_GT(form->sgStok->columnWidth(0), form->sgStok->horizontalHeader()->defaultSectionSize());
    EXPECT_EQ(form->sgStok->columnWidth(16383), form->sgStok->horizontalHeader()->defaultSectionSize());
}

TEST_F(XlsStokAlFormTest, AnUnreadableFileIsNamedAndTheGridKeepsWhatItHad)
{
    loadFixture();
    // A text file stands in for a workbook. The load has to fail before the grid is touched, so
    // the six rows of the earlier file remain.
    prompter.files.push_back(fixture("README.md"));
    form->btnDosyaYukle->click();
    EXPECT_TRUE(prompter.last().contains(QStringLiteral("README.md"))) << prompter.last().toStdString();
    EXPECT_EQ(form->gridModel->rowCount(), 6);
}

TEST_F(XlsStokAlFormTest, TheMappingDropDownOffersTheFreeFieldsOnly)
{
    loadFixture();
    QComboBox *box = openMapping(0);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isEditable());
    EXPECT_EQ(box->width(), MappingRowDelegate::dropDownWidth);
    EXPECT_EQ(box->maxVisibleItems(), 20);
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemData(i).toString();
    // A cell with no field yet offers the whole list and no empty entry, as there is nothing to
    // clear.
    EXPECT_EQ(items, mappableFields());
    // Closes the editor through the delegate's own signal, as the view expects, so that the next
    // mapping starts with no editor open.
    Q_EMIT form->sgStok->itemDelegate()->closeEditor(box);
    QApplication::processEvents();

    map(0, import_field::Barkod);
    map(2, import_field::Kdv);
    box = openMapping(2);
    ASSERT_NE(box, nullptr);
    items.clear();
    for (int i = 0; i < box->count(); ++i)
        items << box->itemData(i).toString();
    // The cell is mapped now, so an empty entry leads, followed by its own field and then the free
    // ones. Barkod is absent because column 0 holds it.
    EXPECT_EQ(items, (QStringList{QString(), import_field::Kdv, import_field::Tanim, import_field::Birim, import_field::AlisFiyat,
                                  import_field::SatisFiyat, import_field::Miktar, import_field::Marka}));
    // Choosing the empty entry clears the cell, and the field is free again for other columns.
    box->setCurrentIndex(0);
    Q_EMIT box->activated(0);
    QApplication::processEvents();
    EXPECT_TRUE(cell(0, 2).data().toString().isEmpty());
    box = openMapping(5);
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->findData(import_field::Kdv), 0);
}

// The mapping row and its drop-down speak the product card's language, and every caption is shown
// whole in its column.
TEST_F(XlsStokAlFormTest, TheMappingRowShowsTheCardsCaptionsWhole)
{
    form->show();
    loadFixture();
    QComboBox *box = openMapping(0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->itemText(0), QStringLiteral("BARKOD NO"));
    EXPECT_EQ(box->itemText(4), QStringLiteral("BİRİM SATIŞ FİYATI"));
    Q_EMIT form->sgStok->itemDelegate()->closeEditor(box);
    QApplication::processEvents();

    mapEverything();
    const QStringList fields = mappableFields();
    std::vector<int> columns;
    for (int c = 0; c < fields.size(); ++c) {
        EXPECT_EQ(cell(0, c).data(Qt::DisplayRole).toString(), fieldCaption(fields[c]));
        // A caption equal to the key would mean the field has no caption of its own and the raw
        // column name is shown.
        EXPECT_NE(fieldCaption(fields[c]), fields[c]);
        columns.push_back(c);
    }
    for (const QSize &screen : test::tillScreens()) {
        form->resize(screen);
        QApplication::processEvents();
        EXPECT_TRUE(test::cellsShowAll(form->sgStok, columns));
    }
}

// The checks run in a fixed order: barcode column, name column, starting row. Each step here
// satisfies one more of them, so the next message appears.
TEST_F(XlsStokAlFormTest, TheChecksStopTheImportWithTheirMessages)
{
    loadFixture();
    form->btnAktarimiBaslat->click();
    EXPECT_EQ(prompter.last(), QStringLiteral("Barkod numarası alanını belirlemelisiniz"));
    map(0, import_field::Barkod);
    form->btnAktarimiBaslat->click();
    EXPECT_EQ(prompter.last(), QStringLiteral("Ürün adı alanını belirlemelisiniz"));
    map(1, import_field::Tanim);
    // The current cell is in the mapping row, which holds no product and therefore does not count
    // as a starting row.
    form->sgStok->setCurrentIndex(cell(0, 3));
    form->btnAktarimiBaslat->click();
    EXPECT_EQ(prompter.last(), QStringLiteral("Aktarımının başlatılacağı satırı işaretleyiniz"));
    EXPECT_EQ(productCount(), 0);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(XlsStokAlFormTest, AnImportFromTheChosenRowWritesTheProductsSaysSoAndCloses)
{
    loadFixture();
    mapEverything();
    // Starting at row 2 leaves out the headings in row 1. The column of the current cell does not
    // matter.
    form->sgStok->setCurrentIndex(cell(2, 1));
    form->btnAktarimiBaslat->click();
    EXPECT_EQ(prompter.last(), QStringLiteral("Aktarım işlemi tamamlandı."));
    EXPECT_EQ(productCount(), 3);
    EXPECT_EQ(scalar(QStringLiteral("select URUN_BIRIM from urunler where URUN_BARKOD = '8690000000011'")).toString(),
              QStringLiteral("KILOGRAM P"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
    // The sheet had 1.250,50 in this cell. The model outlives the closed window because the
    // fixture still owns the form.
    EXPECT_EQ(cell(2, 4).data().toString(), QStringLiteral("1250.5")) << "the grid shows what was stored";
}

TEST_F(XlsStokAlFormTest, ABadCellIsNamedNothingIsKeptAndTheWindowStaysUsable)
{
    loadFixture();
    mapEverything();
    // The bad price sits in the last row, after rows that could be imported, so a product count of
    // zero shows that none of those is kept. Index 4 is column E in the message.
    form->gridModel->setData(cell(5, 4), QStringLiteral("bir lira"), Qt::EditRole);
    form->sgStok->setCurrentIndex(cell(2, 0));
    form->btnAktarimiBaslat->click();
    EXPECT_TRUE(prompter.last().startsWith(QStringLiteral("5. satır, E sütunu (URUN_SATISFIYAT): 'bir lira'")))
        << prompter.last().toStdString();
    EXPECT_EQ(productCount(), 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->btnAktarimiBaslat->isEnabled());
    EXPECT_TRUE(form->sgStok->isEnabled());
    EXPECT_FALSE(form->pbAktarim->isVisible());
}

TEST_F(XlsStokAlFormTest, WhileTheRowsGoInTheWindowPaintsShowsProgressAndCannotBeClosed)
{
    platform::SheetCells sheet;
    // Enough rows for the event loop to run while the import is under way. Padding the number to
    // ten digits gives distinct thirteen-digit barcodes, 8690000000001 for the first.
    for (int i = 1; i <= 3000; ++i)
        sheet.push_back({QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0')), QStringLiteral("Ürün %1").arg(i)});
    form->gridModel->setSheet(sheet);
    map(0, import_field::Barkod);
    map(1, import_field::Tanim);
    // This sheet has no heading row, so the import starts at its first row.
    form->sgStok->setCurrentIndex(cell(1, 0));

    bool sawImport = false;
    bool progressShown = false;
    bool buttonsLocked = false;
    int progressValue = -1;
    bool stillOpenAfterClose = false;
    QTimer probe;
    // A zero interval makes the timer fire whenever the event loop turns, which is how the test
    // gets to look inside the import.
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, form.get(), [&] {
        // Only the first look during the import counts. Later ticks would overwrite the values and
        // try to close the window again.
        if (!form->isImporting() || sawImport)
            return;
        sawImport = true;
        progressShown = form->pbAktarim->isVisible();
        buttonsLocked = !form->btnAktarimiBaslat->isEnabled() && !form->btnKapat->isEnabled() && !form->sgStok->isEnabled();
        progressValue = form->pbAktarim->value();
        // The close is attempted in the middle of the run and must be refused. All 3000 products
        // arriving afterwards shows that it did not cut the import short either.
        form->close();
        stillOpenAfterClose = form->isVisible();
    });
    // Started before the click, since the click returns only when the import is over.
    probe.start();
    form->btnAktarimiBaslat->click();
    probe.stop();

    // Without this the expectations below would fail on their initial values and hide the real
    // cause.
    ASSERT_TRUE(sawImport) << "the event loop never ran during the import";
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(buttonsLocked);
    EXPECT_GT(progressValue, 0);
    EXPECT_TRUE(stillOpenAfterClose);
    EXPECT_EQ(productCount(), 3000);
    EXPECT_EQ(prompter.last(), QStringLiteral("Aktarım işlemi tamamlandı."));
}

} // namespace
} // namespace zelvio::backoffice
