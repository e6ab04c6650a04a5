/*
 * Works the stock count window as a user would: a count file is written to a temporary folder,
 * picked through the scripted file box, and the grid, total, status text and log are read back.
 * From there the tests filter, print, export or press Tamam, which writes the stock to the
 * database. The fixture replaces the window's outward connections, namely log folder, status bar,
 * clock and printer, so that their output can be compared. A model checker watches the grid's
 * model during each test, and its findings are judged at the end.
 */
#include "context_test.h"
#include "model_checker.h"
#include "qt_printers.h"

#include "backoffice/ui/inventory_lines_model.h"
#include "backoffice/ui/pdt_envanter_form.h"
#include "platform/spreadsheet_reader.h"
#include "util/fixed_point.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace zelvio::backoffice {
namespace {

using util::Quantity;

class PdtEnvanterFormTest : public test::ContextTest {
protected:
    void SetUp() override
    {
        ContextTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        form = std::make_unique<TPDT_EnvanterForm>(context());
        // Sends the log into the temporary folder, where logText() looks for it.
        form->logFolder = folder.path();
        form->setStatusText = [this](const QString &t) { statusText = t; };
        // A fixed time, so the change date written by the transfer can be compared exactly.
        form->clock = [] { return QDateTime(QDate(2024, 5, 7), QTime(9, 15)); };
        // Catches the document instead of printing it; the printing test reads the title and HTML
        // kept here.
        form->printDocument = [this](const QString &title, const QString &html) {
            printedTitle = title;
            printedHtml = html;
        };
        // Loading, filtering, resetting, all under the model tester.
        checker = std::make_unique<test::ModelChecker>(form->linesModel);
        form->show();
        // Waits until the window is really on screen, because several tests judge success by
        // whether it is still visible.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override
    {
        // The checker is still null if SetUp stopped early. Its failures must be read here, before
        // it is destroyed.
        if (checker) {
            EXPECT_TRUE(checker->failures().isEmpty()) << checker->failures().join(u'\n').toStdString();
        }
        // The checker watches a model reached through the form, so it goes first, then the form,
        // and then the context the form was built on.
        checker.reset();
        form.reset();
        ContextTest::TearDown();
    }

    // The name contains the barcode, so a row can be recognised in printed output. The tax rate 18
    // and the unit ADET come back in the grid's hidden columns.
    int add(const QString &barcode, const char *stock, const char *purchase)
    {
        return int(db().exec(QStringLiteral("insert into urunler (URUN_BARKOD, BARKOD_TIP, URUN_TANIM, URUN_BIRIM, "
                                            "URUN_MIKTAR, URUN_ALISFIYAT, URUN_KDV) values (:B, 'EAN-13', :T, 'ADET', :M, :A, 18)"),
                             {{QStringLiteral("B"), barcode},
                              {QStringLiteral("T"), QStringLiteral("Ürün ") + barcode},
                              {QStringLiteral("M"), QString::fromLatin1(stock)},
                              {QStringLiteral("A"), QString::fromLatin1(purchase)}})
                       .insertId);
    }
    Quantity stock(int id)
    {
        return Quantity::fromVariant(scalar(QStringLiteral("select URUN_MIKTAR from urunler where URUN_ID = :ID"),
                                            {{QStringLiteral("ID"), id}}));
    }
    // A running number keeps the files of one test apart. The QFile closes when the function
    // returns, so the content is on disk before the window reads it.
    QString countFile(const QByteArray &content)
    {
        const QString path = folder.filePath(QStringLiteral("sayim%1.txt").arg(++files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    void loadThroughTheButton(const QByteArray &content)
    {
        // The file must be queued before the click, since the file box takes its answer from this
        // list. With nothing queued the box counts as cancelled.
        prompter.files.push_back(countFile(content));
        form->btnDosyaYukle->click();
    }
    QString logText()
    {
        QFile f(folder.filePath(QStringLiteral("PDTERR.Txt")));
        // A missing log gets a text of its own, so it cannot be mistaken for one that holds no
        // codes.
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("<no log>");
        QStringDecoder turkish("windows-1254");
        return turkish(f.readAll());
    }
    // Rows are counted among the lines the model shows at the moment, so the same row number can
    // mean another product after the filter changes.
    QString shown(int row, int column) const { return form->linesModel->index(row, column).data().toString(); }

    QTemporaryDir folder;
    int files = 0;
    QString statusText;
    QString printedTitle;
    QString printedHtml;
    std::unique_ptr<TPDT_EnvanterForm> form;
    std::unique_ptr<test::ModelChecker> checker;
};

TEST_F(PdtEnvanterFormTest, TheWindowHasItsCaptionsColumnsAndStartsEmpty)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Zelvio"));
    EXPECT_EQ(form->pcEnvanter->tabText(0), QStringLiteral("ENVANTER"));
    EXPECT_EQ(form->btnTamam->text(), QStringLiteral("&Tamam"));
    EXPECT_EQ(form->btnVazgec->text(), QStringLiteral("Vazgeç"));
    EXPECT_EQ(form->btnDisaAktar->text(), QStringLiteral("Dışa Aktar"));
    EXPECT_EQ(form->btnYazdir->text(), QStringLiteral("Yazdır"));
    EXPECT_EQ(form->aXls->text(), QStringLiteral("XLS Dosyası olarak"));
    EXPECT_EQ(form->aHtml->text(), QStringLiteral("HTML Dosyası olarak"));
    EXPECT_EQ(form->aCsv->text(), QStringLiteral("CSV Dosyası olarak"));
    EXPECT_EQ(form->aDoc->text(), QStringLiteral("Doc Dosyası olarak"));

    QStringList headers;
    for (int c = 0; c < kInventoryColumnCount; ++c)
        headers << form->linesModel->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(headers, (QStringList{"", "BARKOD NO", "ÜRÜN ADI", "ALIŞ FİYATI", "MEVCUT STOK", "SAYILAN STOK",
                                    "STOK FARKI", "FARK TUTAR", "", "URUN_ID", "KDV_ORAN", "LINE_BIRIM", "LINE_KDV"}));
    // Columns 8 and up carry working data such as the tax rate and unit; the model has them, but
    // the user does not see them.
    for (int c = 0; c < kInventoryColumnCount; ++c)
        EXPECT_EQ(form->sgEnvanter->isColumnHidden(c), c >= 8) << c;
    EXPECT_EQ(form->cbFiltre->currentText(), QStringLiteral("Tüm Kayıtlar"));
    EXPECT_EQ(form->linesModel->rowCount(), 0);
    EXPECT_EQ(form->eFarkTutar->text(), QStringLiteral("0,00"));
    // The total stays disabled until a file has been loaded.
    EXPECT_FALSE(form->eFarkTutar->isEnabled());
}

TEST_F(PdtEnvanterFormTest, LoadingShowsTheLinesSortedWithTheirDrawingRules)
{
    add(QStringLiteral("869000001"), "10", "2.5");
    add(QStringLiteral("869000002"), "4", "1");
    // The first product is counted as 3 + 4 = 7 against a stock of 10, so it lacks 3 worth 2.50
    // each, or -7,50. The second matches its stock, which puts it in the lower row although it
    // comes first in the file.
    loadThroughTheButton("869000002;4\n869000001;3\n869000001;4\n");
    EXPECT_EQ(prompter.lastFilter, QStringLiteral("Text Dosyası (*.txt)"));
    ASSERT_EQ(form->linesModel->rowCount(), 2);
    // Largest shortage first.
    EXPECT_EQ(shown(0, 1), QStringLiteral("869000001"));
    EXPECT_EQ(shown(0, 2), QStringLiteral("Ürün 869000001"));
    EXPECT_EQ(shown(0, 3), QStringLiteral("2,50"));
    EXPECT_EQ(shown(0, 4), QStringLiteral("10,000"));
    // The counted quantity is shown without padding, unlike the three decimals of the stock and
    // the difference.
    EXPECT_EQ(shown(0, 5), QStringLiteral("7"));
    EXPECT_EQ(shown(0, 6), QStringLiteral("-3,000"));
    EXPECT_EQ(shown(0, 7), QStringLiteral("-7,50"));
    EXPECT_EQ(shown(0, 10), QStringLiteral("18"));
    EXPECT_EQ(shown(0, 11), QStringLiteral("ADET"));
    EXPECT_TRUE(shown(0, 8).isEmpty());
    EXPECT_TRUE(shown(0, 12).isEmpty());
    // Zeros are left out.
    EXPECT_TRUE(shown(1, 6).isEmpty());
    // inventoryCellText gives 0,000 for a zero difference; the blank cell is the model's doing.
    EXPECT_TRUE(shown(1, 7).isEmpty());

    const QModelIndex difference = form->linesModel->index(0, 6);
    EXPECT_TRUE(difference.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(difference.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(difference.data(Qt::BackgroundRole).value<QBrush>().color(), QApplication::palette().color(QPalette::Button));
    EXPECT_TRUE(form->linesModel->index(0, 2).data(Qt::BackgroundRole).isValid());
    // The counted column gets no background from the model and keeps the view's own, unlike the
    // columns around it.
    EXPECT_FALSE(form->linesModel->index(0, 5).data(Qt::BackgroundRole).isValid());
    // The role holds a set of flags and may include a vertical one, so the test masks out the
    // horizontal part before comparing.
    EXPECT_EQ(form->linesModel->index(0, 4).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
    EXPECT_EQ(form->linesModel->index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, 0);

    EXPECT_TRUE(form->eFarkTutar->isEnabled());
    EXPECT_EQ(form->eFarkTutar->text(), QStringLiteral("-7,50"));
    EXPECT_TRUE(statusText.isEmpty()) << "every code was known";
    // The log is written even when there is nothing to report, and then holds just its heading.
    EXPECT_EQ(logText(), QStringLiteral("Aktarım işleminde tesbit edilen kaydı olmayan barkodlar\r\n"));
}

TEST_F(PdtEnvanterFormTest, UnknownCodesAreLoggedAndTheStatusBarSaysSo)
{
    add(QStringLiteral("869000001"), "1", "1");
    // The two lines of 999 are logged as one entry with 2 + 1 = 3, while the known product is
    // still shown.
    loadThroughTheButton("999;2\n869000001;1\n999;1\n");
    EXPECT_EQ(form->linesModel->rowCount(), 1);
    EXPECT_EQ(statusText, QStringLiteral("Aktarım dosyasında tanımsız barkodlar mevcut. Log dosyasını kontrol ediniz."));
    EXPECT_EQ(logText(), QStringLiteral("Aktarım işleminde tesbit edilen kaydı olmayan barkodlar\r\n999;3\r\n"));

    // The next file rewrites the log.
    loadThroughTheButton("869000001;1\n");
    EXPECT_EQ(logText(), QStringLiteral("Aktarım işleminde tesbit edilen kaydı olmayan barkodlar\r\n"));
}

TEST_F(PdtEnvanterFormTest, ABadQuantityNamesTheLineAndShowsNothing)
{
    add(QStringLiteral("869000001"), "1", "1");
    // The third quantity is a word. Although the first two lines are valid, the whole file is
    // refused.
    loadThroughTheButton("869000001;1\n999;2\n869000001;bir\n");
    EXPECT_TRUE(prompter.last().contains(QStringLiteral("3. satır"))) << prompter.last().toStdString();
    EXPECT_EQ(form->linesModel->rowCount(), 0);
    EXPECT_FALSE(form->eFarkTutar->isEnabled());
    EXPECT_EQ(logText(), QStringLiteral("Aktarım işleminde tesbit edilen kaydı olmayan barkodlar\r\n"));
}

TEST_F(PdtEnvanterFormTest, TheFilterPicksLinesAndTheTotalFollows)
{
    add(QStringLiteral("A"), "10", "1");
    add(QStringLiteral("B"), "10", "2");
    add(QStringLiteral("C"), "10", "3");
    // The differences are A +2 at 1, B -6 at 2 and C 0, worth 2, -12 and 0. This gives -10 for the
    // full list, -12 for the shortages and 2 for the surpluses.
    loadThroughTheButton("A;12\nB;4\nC;10\n");
    const auto pick = [&](const QString &text) {
        // findText returns -1 for a caption the box does not have, which would clear the
        // selection, so the texts below must match the box exactly.
        form->cbFiltre->setCurrentIndex(form->cbFiltre->findText(text));
        QStringList rows;
        for (int r = 0; r < form->linesModel->rowCount(); ++r)
            rows << shown(r, 1);
        return rows;
    };
    EXPECT_EQ(pick(QStringLiteral("+/- stok farkları")), (QStringList{"B", "A"}));
    EXPECT_EQ(form->eFarkTutar->text(), QStringLiteral("-10,00"));
    EXPECT_EQ(pick(QStringLiteral("- stok farkları")), (QStringList{"B"}));
    EXPECT_EQ(form->eFarkTutar->text(), QStringLiteral("-12,00"));
    EXPECT_EQ(pick(QStringLiteral("+ stok farkları")), (QStringList{"A"}));
    EXPECT_EQ(form->eFarkTutar->text(), QStringLiteral("2,00"));
    // C is back and the order is unchanged: filtering hides lines without dropping them from the
    // count.
    EXPECT_EQ(pick(QStringLiteral("Tüm Kayıtlar")), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(form->eFarkTutar->text(), QStringLiteral("-10,00"));
}

TEST_F(PdtEnvanterFormTest, TamamWritesTheCountedStockOfEveryLineEvenWhenFilteredAndCloses)
{
    const int a = add(QStringLiteral("A"), "10", "1");
    const int b = add(QStringLiteral("B"), "10", "1");
    const int other = add(QStringLiteral("X"), "5", "1");
    loadThroughTheButton("A;12\nB;10\n");
    form->cbFiltre->setCurrentIndex(1); // B has no difference and is hidden
    form->btnTamam->click();
    // Tamam puts the filter back to the full list, so the hidden line of B is transferred as well.
    EXPECT_EQ(form->cbFiltre->currentIndex(), 0);
    EXPECT_EQ(stock(a), Quantity::fromInt(12));
    EXPECT_EQ(stock(b), Quantity::fromInt(10));
    EXPECT_EQ(stock(other), Quantity::fromInt(5));
    // The stock of B is 10 before and after, so it proves nothing by itself; the change date shows
    // that its row was written.
    EXPECT_EQ(scalar(QStringLiteral("select SYS_DTARIH from urunler where URUN_ID = :ID"), {{QStringLiteral("ID"), b}}).toDateTime(),
              QDateTime(QDate(2024, 5, 7), QTime(9, 15)));
    EXPECT_EQ(prompter.last(), QStringLiteral("Aktarım işlemi tamamlanmıştır."));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(PdtEnvanterFormTest, AFailedTransferKeepsEveryStockAndTheWindow)
{
    const int a = add(QStringLiteral("A"), "10", "1");
    const int b = add(QStringLiteral("B"), "10", "1");
    db().exec(QStringLiteral("create trigger urunler_test_refuse before update on urunler for each row "
                             "begin if new.URUN_ID = %1 then signal sqlstate '45000' set message_text = 'refused'; "
                             "end if; end")
                  .arg(a));
    loadThroughTheButton("A;12\nB;4\n"); // B (−6) is written before A (+2)
    // Drops what the load may have shown, so the message found below must come from the click.
    prompter.clear();
    form->btnTamam->click();
    EXPECT_EQ(stock(a), Quantity::fromInt(10));
    // B's own update was accepted by the trigger; its old stock shows that the failure on A undid
    // it.
    EXPECT_EQ(stock(b), Quantity::fromInt(10));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->linesModel->rowCount(), 2);
    EXPECT_FALSE(prompter.texts().contains(QStringLiteral("Aktarım işlemi tamamlanmıştır.")));
    EXPECT_FALSE(prompter.shown.empty()) << "the failure is reported";
}

TEST_F(PdtEnvanterFormTest, TamamWithoutLinesDoesNothing)
{
    form->btnTamam->click();
    EXPECT_TRUE(form->isVisible());
    // With an empty grid there is neither a question nor the completion message, and the window
    // stays open.
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(PdtEnvanterFormTest, PrintingHandsTheShownLinesOverUnderTheTitle)
{
    add(QStringLiteral("A"), "10", "1");
    add(QStringLiteral("B"), "10", "1");
    loadThroughTheButton("A;12\nB;10\n");
    // Index 1 is the +/- filter. B was counted as 10 against 10, so it is hidden and must be
    // missing from the print too.
    form->cbFiltre->setCurrentIndex(1);
    form->btnYazdir->click();
    EXPECT_EQ(printedTitle, QStringLiteral("Envanter Listesi"));
    EXPECT_TRUE(printedHtml.contains(QStringLiteral("<td>Ürün A</td>"))) << printedHtml.toStdString();
    EXPECT_FALSE(printedHtml.contains(QStringLiteral("Ürün B")));
}

TEST_F(PdtEnvanterFormTest, EachExportWritesTheShownLinesToTheChosenFile)
{
    add(QStringLiteral("869000001"), "10", "2.5");
    loadThroughTheButton("869000001;7\n");

    // The name is given without an extension; the export has to add .xlsx, as the read below
    // expects.
    const QString xlsx = folder.filePath(QStringLiteral("envanter"));
    prompter.files.push_back(xlsx);
    form->aXls->trigger();
    EXPECT_EQ(prompter.lastFilter, QStringLiteral("Excel Dosyası (*.xlsx)"));
    const platform::SheetCells cells = platform::readFirstSheet(xlsx + QStringLiteral(".xlsx"));
    ASSERT_GE(cells.rowCount(), 2);
    // Row 0 of the sheet holds the headers, so the first product is in row 1.
    EXPECT_EQ(cells.text(1, 0), QStringLiteral("869000001"));
    // The amount reads back as -7,5 and not as the grid's -7,50, so the sheet holds the value
    // rather than its formatted text.
    EXPECT_EQ(cells.text(1, 6), QStringLiteral("-7,5"));

    for (QAction *a : {form->aHtml, form->aCsv, form->aDoc}) {
        // The object name of each of these actions serves as the file extension here, so renaming
        // an action changes the file the test asks for.
        const QString path = folder.filePath(QStringLiteral("envanter.") + a->objectName());
        prompter.files.push_back(path);
        a->trigger();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << a->objectName().toStdString();
        EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("-3,000"))) << a->objectName().toStdString();
    }
    // Cancelling the box writes nothing.
    const QStringList before = QDir(folder.path()).entryList(QDir::Files);
    // No file is queued this time, which stands for cancelling the box. The folder must list the
    // same files afterwards.
    form->aCsv->trigger();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before);
}

} // namespace
} // namespace zelvio::backoffice
