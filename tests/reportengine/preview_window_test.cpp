/*
 * Drives the preview window the way a user does, with clicks and keys, while a report is laid out
 * in the background of the event loop. The fixture loads a generated template and a table of
 * numbers into a Report; a test opens a PreviewWindow on it, calls start() and show(), and lets
 * waitFor() run the event loop until a page is there or the preparation has ended. Prompts, the
 * save dialog and the print dialog are replaced by scripted ones, so no test waits for a person.
 * Stopping, closing, paging, exporting and a report that cannot be prepared are covered.
 */
#include "qt_printers.h"
#include "report_test_support.h"
#include "scripted_prompter.h"

#include "reportengine/report.h"
#include "reportengine/ui/file_chooser.h"
#include "reportengine/ui/page_view.h"
#include "reportengine/ui/preview_window.h"

#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace zelvio::reportengine::ui {
namespace {

// Answers every save dialog with a fixed path (empty: cancelled).
class FixedChooser : public FileChooser {
public:
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return path; }
    QString saveFileName(QWidget *, const QString &caption, const QString &, const QString &) override
    {
        // The captions are kept so that a test can tell which dialog was opened and how often.
        captions << caption;
        return path;
    }
    QString path;
    QStringList captions;
};

// 40 rows a page: a 500-page report is 20,000 rows.
QByteArray longTemplate(bool pageOfPages)
{
    // The band area is 297 - 10 - 10 - 10 = 267 mm on an A4 sheet, and 40 rows of 6.6 mm take 264
    // of it, so a 41st does not fit. Changing a height here changes the page counts the tests
    // expect. %1 becomes the total page count or nothing.
    return QStringLiteral(R"(<report title="Uzun Rapor">
      <page marginTop="10" marginBottom="10">
        <band kind="masterData" name="Satir" height="6.6" dataSource="fr1">
          <text name="No" width="30" height="5">[fr1."NO"]</text>
          <text name="Ad" left="30" width="100" height="5">Ürün [fr1."NO"]</text>
        </band>
        <band kind="pageFooter" name="Alt" height="10">
          <text name="Sayfa" width="190" height="5" hAlign="center">Sayfa [Page]%1</text>
        </band>
      </page>
    </report>)")
        .arg(pageOfPages ? QStringLiteral(" / [TotalPages]") : QString())
        .toUtf8();
}

std::shared_ptr<TableSource> numbers(int rows)
{
    auto t = std::make_shared<TableSource>(QStringList{QStringLiteral("NO")});
    // Numbering starts at 1, so the last row carries the row count and can be looked for on the
    // last page.
    for (int i = 1; i <= rows; ++i)
        t->addRow({i});
    return t;
}

// Runs the event loop until the condition holds and returns false when the time is up, so callers
// wrap it in an assertion.
bool waitFor(const std::function<bool()> &condition)
{
    // A bound that only keeps a broken build from hanging; nothing here measures time.
    return QTest::qWaitFor(condition, 120000);
}

class PreviewWindowTest : public ::testing::Test {
protected:
    void load(bool pageOfPages, int rows = 40 * 500)
    {
        // A failed assertion leaves load() but not the test that called it.
        ASSERT_TRUE(report.loadFromXml(longTemplate(pageOfPages), QStringLiteral("uzun.fr3")));
        report.bind(QStringLiteral("fr1"), numbers(rows));
    }

    zelvio::test::ScriptedPrompter prompter;
    // Windows are locals of the tests and so are destroyed before the report and the prompter they
    // were given.
    Report report;
};

// Long enough that the first page is on screen well before the last is laid out, on any machine.
TEST_F(PreviewWindowTest, ALongReportOpensOnTheFirstPageWhileTheRestArePrepared)
{
    constexpr int kPages = 3000;
    for (const bool pageOfPages : {false, true}) {
        // The report is loaded and bound afresh for each variant, and the window of the turn
        // before is already gone.
        load(pageOfPages, 40 * kPages);
        PreviewWindow window(report, prompter);
        ASSERT_TRUE(window.start());
        window.show();
        // The view gets its report once there is a page to show; until then it has none.
        ASSERT_TRUE(waitFor([&] { return window.pageView->report() != nullptr; }));
        // The first page is on screen and the report is not finished yet.
        EXPECT_EQ(window.currentPage(), 0);
        EXPECT_TRUE(window.isPreparing()) << "page X of N: " << pageOfPages;
        EXPECT_LT(window.pageCount(), kPages);
        EXPECT_FALSE(window.btnYazdir->isEnabled());
        EXPECT_TRUE(window.btnDurdur->isVisible());
        EXPECT_TRUE(window.lDurum->text().startsWith(QStringLiteral("Rapor hazırlanıyor…")));

        ASSERT_TRUE(waitFor([&] { return !window.isPreparing(); }));
        EXPECT_EQ(window.pageCount(), kPages);
        EXPECT_EQ(window.lDurum->text(), QStringLiteral("%1 sayfa").arg(kPages));
        EXPECT_TRUE(window.btnYazdir->isEnabled());
        ASSERT_TRUE(report.prepared()); // print and export reuse these pages
        EXPECT_EQ(report.prepared()->pageCount(), kPages);
        const QStringList last = test::pageTexts(*report.prepared(), kPages - 1);
        // arg() replaces both %1 markers with the same number, giving "Sayfa 3000 / 3000". The
        // list is searched for whole entries, so the short form would not match the long one.
        EXPECT_TRUE(last.contains(pageOfPages ? QStringLiteral("Sayfa %1 / %1").arg(kPages) : QStringLiteral("Sayfa %1").arg(kPages)));
        EXPECT_TRUE(last.contains(QStringLiteral("Ürün %1").arg(40 * kPages)));
        window.close();
    }
}

TEST_F(PreviewWindowTest, StopKeepsThePagesSoFarAndPrintsNothingHalfDone)
{
    // Long enough that the stop always comes first, however fast the machine lays pages out.
    constexpr int kPages = 5000;
    load(false, 40 * kPages);
    PreviewWindow window(report, prompter);
    ASSERT_TRUE(window.start());
    window.show();
    // Stopping before the first page would leave nothing to keep, so the click waits for one.
    ASSERT_TRUE(waitFor([&] { return window.pageCount() > 0; }));
    QTest::mouseClick(window.btnDurdur, Qt::LeftButton);
    EXPECT_FALSE(window.isPreparing());
    // Read after the click and compared again once the event loop has run, to show that the count
    // stands still.
    const int pages = window.pageCount();
    EXPECT_GT(pages, 0);
    EXPECT_LT(pages, kPages);
    EXPECT_TRUE(window.lDurum->text().startsWith(QStringLiteral("Durduruldu: %1 sayfa").arg(pages)));
    EXPECT_FALSE(window.btnYazdir->isEnabled());
    EXPECT_FALSE(window.btnPdf->isEnabled());
    EXPECT_FALSE(report.prepared());
    // Nothing goes on in the background: the layout runs in slices from the event loop, so with
    // everything queued handled, a slice still planned would have added pages.
    QSignalSpy changes(&window, &PreviewWindow::pagesChanged);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(window.pageCount(), pages);
}

TEST_F(PreviewWindowTest, ClosingWhilePreparingStopsTheLayout)
{
    // With a total page count the layout makes a counting pass first, so the window may be closed
    // before any page exists.
    load(true);
    {
        PreviewWindow window(report, prompter);
        ASSERT_TRUE(window.start());
        window.show();
        ASSERT_TRUE(waitFor([&] { return window.isPreparing(); }));
        QTest::keyClick(&window, Qt::Key_Escape);
        // The inner block destroys the window before the last checks, so they also cover anything
        // its destruction might start or report.
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(window.isPreparing());
    }
    EXPECT_FALSE(report.prepared());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(PreviewWindowTest, PagesTurnAndZoomFromTheKeyboard)
{
    load(false, 40 * 3);
    PreviewWindow window(report, prompter);
    ASSERT_TRUE(window.start());
    window.show();
    ASSERT_TRUE(waitFor([&] { return !window.isPreparing(); }));
    ASSERT_EQ(window.pageCount(), 3);
    QTest::keyClick(&window, Qt::Key_PageDown);
    EXPECT_EQ(window.currentPage(), 1);
    QTest::keyClick(&window, Qt::Key_End);
    EXPECT_EQ(window.currentPage(), 2);
    EXPECT_FALSE(window.btnSonraki->isEnabled());
    QTest::keyClick(&window, Qt::Key_PageDown); // past the end stays on the last page
    EXPECT_EQ(window.currentPage(), 2);
    QTest::keyClick(&window, Qt::Key_Home);
    EXPECT_EQ(window.currentPage(), 0);
    // Zoom is read from the width of the page widget, which grows with the scale.
    const int width = window.pageView->width();
    QTest::keyClick(&window, Qt::Key_Plus);
    EXPECT_GT(window.pageView->width(), width);
    QTest::mouseClick(window.btnSon, Qt::LeftButton);
    EXPECT_EQ(window.currentPage(), 2);
}

TEST_F(PreviewWindowTest, ExportsAndPrintsThePreparedPages)
{
    REQUIRE_TOOL("pdftotext");
    load(true, 40 * 3);
    test::TempFolder dir;
    // The chooser is passed by address and is declared before the window, so it outlives it.
    FixedChooser chooser;
    chooser.path = dir.path(QStringLiteral("onizleme")); // the extension is added
    PreviewWindow window(report, prompter);
    window.setFileChooser(&chooser);
    QString printed = dir.path(QStringLiteral("yazici.pdf"));
    int dialogs = 0;
    // Stands in for the print dialog: it sends the output to a PDF file that can be read back, and
    // returning true means the user accepted.
    window.setPrintDialog([&](QPrinter &printer) {
        ++dialogs;
        printer.setOutputFileName(printed);
        return true;
    });
    ASSERT_TRUE(window.start());
    window.show();
    // Export and print stay disabled until the preparation has ended, so a click before this would
    // do nothing.
    ASSERT_TRUE(waitFor([&] { return !window.isPreparing(); }));

    QTest::mouseClick(window.btnPdf, Qt::LeftButton);
    EXPECT_EQ(chooser.captions, QStringList{QStringLiteral("PDF olarak kaydet")});
    const QStringList pages = test::pdfPages(dir.path(QStringLiteral("onizleme.pdf")));
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Sayfa 3 / 3")));

    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    // Ctrl+P opens the dialog once, and the printed file holds the same three pages as the export.
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(test::pdfPages(printed).size(), 3);
    EXPECT_TRUE(prompter.shown.empty()) << prompter.last().toStdString();
}

TEST_F(PreviewWindowTest, AReportThatCannotBePreparedOpensNoWindow)
{
    ASSERT_TRUE(report.loadFromXml(longTemplate(false), QStringLiteral("uzun.fr3")));
    // The table lacks the NO column that the template reads. The report is loaded directly because
    // load() would bind a table that has it.
    report.bind(QStringLiteral("fr1"), test::table({QStringLiteral("BASKA")}, {{1}}));
    PreviewWindow window(report, prompter);
    EXPECT_EQ(window.Giris(), 0);
    EXPECT_FALSE(window.isVisible());
    // front() and last() below need an entry, so the test ends here if no message was shown. The
    // size also rules out a second message for the same fault.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown.front().kind, zelvio::test::ScriptedPrompter::Shown::Error);
    EXPECT_EQ(prompter.last(), QStringLiteral("Rapor hazırlanamadı: No: fr1 veri kaynağında \"NO\" alanı yok ([fr1.\"NO\"])"));
}

} // namespace
} // namespace zelvio::reportengine::ui
