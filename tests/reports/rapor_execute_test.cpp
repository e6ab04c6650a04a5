/*
 * Runs a report from its parameter rows to the printed page and checks the text that comes out.
 * The fixture puts a small template in the program folder, and setUpRun gives a TRaporParam its
 * captions, two filter rows, a data procedure and a previewer. Execute, called directly or through
 * the filter form's button, runs the procedure and hands the filled report to the previewer, which
 * exports a PDF and reads it back. The two counters, procRuns and pdf->shown, tell how far a run
 * came before it stopped.
 */
#include "reports/rapor_param.h"
#include "session/run_command.h"
#include "reports/ui/vt_filter_form.h"

#include "context_test.h"
#include "document_text.h"
#include "datastore/dataset.h"
#include "reportengine/report.h"
#include "reportengine/report_previewer.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace zelvio::reports {
namespace {

// The memos carry no text of their own, so the title, company and user name found in the PDF must
// have been put there by the run. The band is left open here for kPeriod and kFooter to follow.
const char *kHeader = R"(<report version="1" title="Liste">
  <page name="P" paperWidth="210" paperHeight="297" marginLeft="10" marginTop="10" marginRight="10" marginBottom="10">
    <band kind="reportTitle" name="Baslik" height="30">
      <text name="Memo1" width="150" height="6"/>
      <text name="Memo5001" top="6" width="150" height="6"/>
      <text name="Memo18" top="12" width="150" height="6"/>
)";
// The only difference between the two templates. It sits below the last memo (12 + 6 = 18) and
// ends at 24, inside the band's height of 30.
const char *kPeriod = R"(      <text name="raporTarih" top="18" width="150" height="6"/>
)";
// Closes the band, page and report that kHeader opened, so it has to be written last. The data
// band prints one product name for each record.
const char *kFooter = R"(    </band>
    <band kind="masterData" name="Satirlar" height="6" dataSource="fr1">
      <text name="Ad" width="150" height="6">[fr1."URUN_TANIM"]</text>
    </band>
  </page>
</report>)";

// The report as a PDF file instead of the preview window, read back as text.
class PdfPreviewer : public reportengine::ReportPreviewer {
public:
    explicit PdfPreviewer(QString path) : m_path(std::move(path)) {}
    void preview(reportengine::Report &report) override
    {
        // Counted before the export, so shown says that the previewer was called even when the PDF
        // could not be written. A failed assertion leaves only this method and keeps the text of
        // the run before.
        ++shown;
        ASSERT_TRUE(report.exportPdf(m_path)) << report.lastError().toStdString();
        text = test::pdfText(m_path, test::PdfLayout::Flowing);
    }
    int shown = 0;
    QString text;

private:
    QString m_path;
};

class RaporExecute : public test::ContextTest {
protected:
    // Writes the pieces in document order. The file is closed when f goes out of scope, so the
    // template is complete on disk once this returns. A failed open ends only this helper, not the
    // calling test.
    void writeTemplate(const QString &name, bool withPeriod)
    {
        QDir(programDir()).mkpath(QStringLiteral("rapor"));
        QFile f(QDir(programDir()).filePath(QStringLiteral("rapor/") + name + QStringLiteral(".fr3")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kHeader);
        if (withPeriod)
            f.write(kPeriod);
        f.write(kFooter);
    }

    // A run as a report of the catalogue sets it up: two products, a name and a period row.
    void setUpRun(TRaporParam &run, const QString &templateName)
    {
        addProduct(QStringLiteral("8690000000011"), QStringLiteral("ELMA"));
        addProduct(QStringLiteral("8690000000028"), QStringLiteral("ARMUT"));
        run.raporAdi = QStringLiteral("Ürün Listesi");
        run.sirketAdi = QStringLiteral("Köşe Bakkal");
        run.userName = QStringLiteral("KASİYER");
        run.raporDosyaAdi = templateName;
        // The run reads the same query object that the procedure below fills and opens, which is
        // how the records reach the data band.
        run.frQ1 = dm->pGetQ;
        // The tests address the rows by position: rows()[0] is this name filter and rows()[1] the
        // period. A row added before them would shift both.
        run.NodeCreate(QStringLiteral("ÜRÜN ADI"), QStringLiteral("mString"), QStringLiteral("string"),
                       QStringLiteral("URUN_TANIM"), {}, false, QStringLiteral("none"), false, {}, {}, {}, {});
        // The same caption is handed to ParametreImport in the procedure below, so the two must
        // stay equal.
        run.NodeCreate(QString::fromUtf16(kPeriodCaption), QStringLiteral("mDate"), QStringLiteral("string"),
                       QStringLiteral("SYS_ETARIH"), {}, false, QStringLiteral("none"), false, {}, {}, {}, {});
        // The statement is set afresh on each run, so a filter from the run before does not
        // remain. The filter has to be applied before open, which fetches the records. The lambda
        // refers to the run that holds it, so the run must stay where it is.
        run.raporProcRun = [this, &run] {
            ++procRuns;
            dm->pGetQ->setSql(QStringLiteral("SELECT URUN_TANIM FROM urunler ORDER BY URUN_TANIM"));
            run.ParametreImport(*dm->pGetQ, {QString::fromUtf16(kPeriodCaption)});
            dm->pGetQ->open();
        };
        // The fixture owns the previewer and the run gets a bare pointer. The run is a local of
        // the test body and is gone before the fixture is torn down.
        pdf = std::make_unique<PdfPreviewer>(QDir(programDir()).filePath(QStringLiteral("rapor.pdf")));
        run.setPreviewer(pdf.get());
    }

    int procRuns = 0;
    std::unique_ptr<PdfPreviewer> pdf;
};

TEST_F(RaporExecute, TemplateShowsTitleCompanyUserAndTodayOrThePeriod)
{
    REQUIRE_TOOL("pdftotext");
    writeTemplate(QStringLiteral("liste"), true);
    TRaporParam run(context());
    setUpRun(run, QStringLiteral("liste"));
    // Fixes "today" at 9 June 2024, so the expected 09.06.2024 does not depend on the day the test
    // runs.
    testContext().clock->set(QDateTime(QDate(2024, 6, 9), QTime(11, 0)));

    // Both filter rows are still empty here, so both products are listed and the date is today's.
    run.Execute();
    ASSERT_EQ(pdf->shown, 1);
    for (const char *expected : {"Ürün Listesi", "Köşe Bakkal", "KASİYER", "09.06.2024", "ARMUT", "ELMA"})
        EXPECT_TRUE(pdf->text.contains(QString::fromUtf8(expected))) << expected << "\n" << pdf->text.toStdString();

    // The filter reaches the report's data; the period row gives the period.
    run.rows()[0].fieldValue1 = QStringLiteral("ELMA");
    // No form fills the rows here, so the test sets both the shown value and the value for the
    // database.
    run.rows()[0].fieldDBValue1 = QStringLiteral("ELMA");
    run.rows()[1].fieldValue1 = QStringLiteral("01.05.2024");
    run.rows()[1].fieldDBValue1 = QStringLiteral("01.05.2024");
    run.rows()[1].fieldValue2 = QStringLiteral("31.05.2024");
    run.rows()[1].fieldDBValue2 = QStringLiteral("31.05.2024");
    run.Execute();
    EXPECT_TRUE(pdf->text.contains(QStringLiteral("01.05.2024 31.05.2024"))) << pdf->text.toStdString();
    // The period takes the place of today's date and is not printed beside it.
    EXPECT_FALSE(pdf->text.contains(QStringLiteral("09.06.2024")));
    EXPECT_FALSE(pdf->text.contains(QStringLiteral("ARMUT")));

    // Only a from date: that date followed by a space.
    run.rows()[1].fieldValue2.clear();
    run.rows()[1].fieldDBValue2 = QVariant();
    run.Execute();
    EXPECT_TRUE(pdf->text.contains(QStringLiteral("01.05.2024"))) << pdf->text.toStdString();
    // One procedure call for each of the three Execute calls.
    EXPECT_EQ(procRuns, 3);
}

// The run has no window of its own: without a previewer it stops at the command boundary rather
// than show the report nowhere.
TEST_F(RaporExecute, ARunWithoutAPreviewerStopsAtTheBoundary)
{
    writeTemplate(QStringLiteral("liste"), false);
    TRaporParam run(context());
    setUpRun(run, QStringLiteral("liste"));
    // Takes back only what setUpRun set. The fixture's previewer still exists, so its counter can
    // prove that it was not used.
    run.setPreviewer(nullptr);
    EXPECT_FALSE(session::runCommand(context(), [&run] { run.Execute(); }));
    // The data procedure has already run when the missing previewer stops the run.
    EXPECT_EQ(procRuns, 1);
    EXPECT_EQ(pdf->shown, 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, test::ScriptedPrompter::Shown::Error);
}

TEST_F(RaporExecute, TemplateWithoutPeriodObjectPrintsNoDate)
{
    REQUIRE_TOOL("pdftotext");
    writeTemplate(QStringLiteral("liste"), false);
    TRaporParam run(context());
    setUpRun(run, QStringLiteral("liste"));
    testContext().clock->set(QDateTime(QDate(2024, 6, 9), QTime(11, 0)));
    run.rows()[1].fieldValue1 = QStringLiteral("01.05.2024");
    run.rows()[1].fieldDBValue1 = QStringLiteral("01.05.2024");
    run.Execute();
    ASSERT_EQ(pdf->shown, 1);
    // Shows that the PDF does have readable text; without this, the two checks for absent dates
    // would also pass on an empty page.
    EXPECT_TRUE(pdf->text.contains(QStringLiteral("Ürün Listesi")));
    EXPECT_FALSE(pdf->text.contains(QStringLiteral("09.06.2024")));
    EXPECT_FALSE(pdf->text.contains(QStringLiteral("01.05.2024")));
}

TEST_F(RaporExecute, MissingTemplateIsShownAndTheDialogStays)
{
    TRaporParam run(context());
    // No template is written in this test, so the name leads to no file.
    setUpRun(run, QStringLiteral("yok"));
    TVtFilter_Form form(context());
    form.prepare(run);
    form.show();
    QTest::mouseClick(form.btnCalistir, Qt::LeftButton);
    // The procedure runs before the missing template is reported, so its effects are there even
    // though nothing is shown.
    EXPECT_EQ(procRuns, 1);
    EXPECT_EQ(pdf->shown, 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, test::ScriptedPrompter::Shown::Error);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Rapor dosyası bulunamadı."));
    EXPECT_TRUE(form.isVisible());

    // A plain list filter has no template: the procedure runs, nothing is shown.
    run.raporDosyaAdi.clear();
    QTest::mouseClick(form.btnCalistir, Qt::LeftButton);
    EXPECT_EQ(procRuns, 2);
    // Still the one message from the first click: an empty template name is no error.
    EXPECT_EQ(prompter.shown.size(), 1u);
    // The query stays open after the run with both products, as no filter value was set.
    EXPECT_EQ(dm->pGetQ->recordCount(), 2);
}

} // namespace
} // namespace zelvio::reports
