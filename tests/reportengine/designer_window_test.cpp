/*
 * Works the report designer as a user does: it opens a template file, changes it through the
 * property table, the XML page or the buttons, previews it and saves it. The designer keeps one
 * template in memory that these views share, so the tests change it in one place and look for the
 * change in another. What was saved is checked by loading the file into a separate Report.
 * Messages and questions go to a scripted prompter and file dialogs to a fixed chooser, so nothing
 * waits for input.
 */
#include "qt_printers.h"
#include "report_test_support.h"
#include "scripted_prompter.h"

#include "reportengine/report.h"
#include "reportengine/template_xml.h"
#include "reportengine/ui/file_chooser.h"
#include "reportengine/ui/page_view.h"
#include "reportengine/ui/rapor_tasarla.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace zelvio::reportengine::ui {
namespace {

// Stands in for the file dialogs: opening and saving both return `path` at once, whatever folder
// or filter is asked for.
class FixedChooser : public FileChooser {
public:
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return path; }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return path; }
    QString path;
};

// Has plain text, text with a data field and a variable, and a barcode. The page leaves 40 - 2 - 2
// = 36 of height and the band takes 30, so a second row does not fit and each data row gets its
// own page. The page counts below rely on this.
const char *kTemplate = R"(<report title="Etiket">
  <page paperWidth="60" paperHeight="40" marginLeft="2" marginTop="2" marginRight="2" marginBottom="2">
    <band kind="masterData" name="Veri" height="30" dataSource="fr1">
      <text name="Memo1" width="50" height="5">Eski metin</text>
      <text name="Ad" top="6" width="50" height="5">[fr1."URUN_TANIM"] [STOK_ADI]</text>
      <barcode name="BARKOD" top="12" width="50" height="15" symbology="EAN-13">5901234123457</barcode>
    </band>
  </page>
</report>)";

// Each test gets its own fixture object, and with it a new folder and an untouched template file.
class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.path(QStringLiteral("etiket.fr3"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is closed when `f` goes out of scope, so the whole text is on disk before a
        // test opens it.
        f.write(kTemplate);
    }

    // The value cell of a property in the table.
    QTableWidgetItem *valueCell(TfRaporTasarla &designer, const QString &property)
    {
        // Looks the row up by the name in column 0, so tests do not depend on the order of the
        // properties. The table owns the returned cell, so fetch it again after the table may have
        // been refilled. A property that is not listed gives null.
        for (int row = 0; row < designer.tblOzellikler->rowCount(); ++row) {
            if (designer.tblOzellikler->item(row, 0)->text() == property)
                return designer.tblOzellikler->item(row, 1);
        }
        return nullptr;
    }

    test::TempFolder dir;
    QString path;
    zelvio::test::ScriptedPrompter prompter;
};

TEST_F(DesignerTest, EditedTextIsSavedAndTheEngineLoadsTheChange)
{
    TfRaporTasarla designer(prompter);
    ASSERT_TRUE(designer.openTemplate(path));
    designer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
    EXPECT_EQ(designer.windowTitle(), QStringLiteral("Rapor Tasarla - etiket.fr3"));

    // Pick the object in the tree and type into its "text" cell, as the user does.
    ASSERT_TRUE(designer.selectItem(QStringLiteral("Memo1")));
    EXPECT_EQ(designer.trNesneler->currentItem()->text(0), QStringLiteral("Metin: Memo1"));
    QTableWidgetItem *cell = valueCell(designer, QStringLiteral("text"));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->text(), QStringLiteral("Eski metin"));
    cell->setText(QStringLiteral("Yeni metin [Page]"));
    // Waits with the event loop running, because the designer may take over the cell's change only
    // after the call has returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return designer.isModified(); }));
    EXPECT_EQ(designer.windowTitle(), QStringLiteral("Rapor Tasarla - etiket.fr3 *"));
    EXPECT_EQ(designer.reportTemplate().findObject(QStringLiteral("Memo1"))->text, QStringLiteral("Yeni metin [Page]"));

    QTest::mouseClick(designer.btnKaydet, Qt::LeftButton);
    EXPECT_FALSE(designer.isModified());
    EXPECT_TRUE(prompter.shown.empty()) << prompter.last().toStdString();

    // A separate report reads the file, so the checks below see what was written and not what the
    // designer holds in memory.
    Report report;
    ASSERT_TRUE(report.load(path)) << report.lastError().toStdString();
    report.bind(QStringLiteral("fr1"), test::table({QStringLiteral("URUN_TANIM")}, {{QStringLiteral("ÇAY")}}));
    report.setTextVariable(QStringLiteral("STOK_ADI"), QStringLiteral("Rize"));
    ASSERT_TRUE(report.prepare()) << report.lastError().toStdString();
    // The typed text was stored as an expression: "[Page]" is replaced by the page number, giving
    // "Yeni metin 1".
    EXPECT_TRUE(test::pageTexts(*report.prepared()).contains(QStringLiteral("Yeni metin 1")));
    // The rest of the template came through the save unchanged.
    EXPECT_EQ(report.reportTemplate().findObject(QStringLiteral("BARKOD"))->symbology, Symbology::Ean13);
    designer.close();
}

TEST_F(DesignerTest, MissingTemplateOpensNoWindow)
{
    TfRaporTasarla designer(prompter);
    // The file was never created in the test's folder. The call has to return at once with 0 and a
    // message, since an opened window would wait for a user.
    EXPECT_EQ(designer.Giris(nullptr, dir.path(QStringLiteral("yok.fr3"))), 0);
    EXPECT_FALSE(designer.isVisible());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Rapor dosyası bulunamadı.")});
}

TEST_F(DesignerTest, WrongValueIsRefusedAndTheTemplateKept)
{
    TfRaporTasarla designer(prompter);
    ASSERT_TRUE(designer.openTemplate(path));
    ASSERT_TRUE(designer.selectItem(QStringLiteral("BARKOD")));
    // "QR" names no symbology the engine knows. The refusal has to leave the template, the
    // modified mark and the shown value as they were.
    EXPECT_FALSE(designer.setSelectedProperty(QStringLiteral("symbology"), QStringLiteral("QR")));
    EXPECT_EQ(prompter.last(), QStringLiteral("\"symbology\" özelliği için geçersiz değer: \"QR\""));
    EXPECT_FALSE(designer.isModified());
    EXPECT_EQ(valueCell(designer, QStringLiteral("symbology"))->text(), QStringLiteral("EAN-13"));
    // An older name is accepted as input and stored as the symbology it stands for.
    EXPECT_TRUE(designer.setSelectedProperty(QStringLiteral("symbology"), QStringLiteral("UPC-E0")));
    EXPECT_EQ(designer.reportTemplate().findObject(QStringLiteral("BARKOD"))->symbology, Symbology::UpcE);
}

TEST_F(DesignerTest, XmlEditsApplyAndBrokenXmlIsRefused)
{
    TfRaporTasarla designer(prompter);
    ASSERT_TRUE(designer.openTemplate(path));
    // The XML text is read only after switching to its page.
    designer.tabs->setCurrentIndex(1);
    QString xml = designer.edXml->toPlainText();
    ASSERT_TRUE(xml.contains(QStringLiteral("Eski metin")));
    // replace() changes `xml` in place and returns it. Renaming an object in the text shows
    // whether both the template and the object tree are rebuilt from it.
    designer.edXml->setPlainText(xml.replace(QStringLiteral("name=\"Memo1\""), QStringLiteral("name=\"Baslik\"")));
    QTest::mouseClick(designer.btnXmlUygula, Qt::LeftButton);
    EXPECT_TRUE(designer.isModified());
    EXPECT_TRUE(designer.reportTemplate().findObject(QStringLiteral("Baslik")));
    EXPECT_FALSE(designer.trNesneler->findItems(QStringLiteral("Metin: Baslik"), Qt::MatchRecursive).isEmpty());

    // Neither element is closed, so parsing fails. The template from the edit before must stay,
    // which the last check sees by finding "Baslik" again.
    designer.edXml->setPlainText(QStringLiteral("<report><page>"));
    QTest::mouseClick(designer.btnXmlUygula, Qt::LeftButton);
    EXPECT_TRUE(prompter.last().startsWith(QStringLiteral("Rapor dosyası bozuk: etiket.fr3, satır 1")));
    EXPECT_TRUE(designer.reportTemplate().findObject(QStringLiteral("Baslik")));
}

// Without data from the caller the preview makes up rows, so a template can be judged without a
// database.
TEST_F(DesignerTest, PreviewShowsTheTemplateWithSampleData)
{
    TfRaporTasarla designer(prompter);
    ASSERT_TRUE(designer.openTemplate(path));
    designer.tabs->setCurrentIndex(2);
    // Twelve sample rows, one label page each; the variable the program sets shows its own name.
    EXPECT_EQ(designer.previewPageCount(), 12);
    ASSERT_TRUE(designer.onizleme->report());
    // For the first row the sample value of the field is "1", and the variable, which has no value
    // here, shows its name: "1 STOK_ADI".
    EXPECT_EQ(test::pageTexts(*designer.onizleme->report(), 0).mid(0, 2),
              (QStringList{QStringLiteral("Eski metin"), QStringLiteral("1 STOK_ADI")}));

    // Real rows when the caller has them.
    designer.setDataSource(QStringLiteral("fr1"), test::table({QStringLiteral("URUN_TANIM")}, {{QStringLiteral("SİMİT")}}));
    // A new source is followed by an explicit refresh here; one real row then gives one page in
    // place of the twelve sample pages.
    designer.refreshPreview();
    EXPECT_EQ(designer.previewPageCount(), 1);
    EXPECT_TRUE(test::pageTexts(*designer.onizleme->report(), 0).contains(QStringLiteral("SİMİT STOK_ADI")));
}

// A data source whose query fails, as one does when the database has gone away.
class FailingSource : public TableSource {
public:
    // Declares the column that the template uses, so the failure comes from opening the source and
    // not from an unknown field.
    FailingSource() : TableSource({QStringLiteral("URUN_TANIM")}) {}
    void open() override { throw std::runtime_error("bağlantı koptu"); }
};

// A preview can fail where no caller is there to catch the exception. With a boundary the error
// goes to it and the designer shows no message of its own; without one the designer has to tell
// the user.
TEST_F(DesignerTest, APreviewWhoseDataFailsStopsAtTheBoundaryOrIsToldByTheDesigner)
{
    for (const bool withBoundary : {true, false}) {
        SCOPED_TRACE(withBoundary ? "with the program's boundary" : "without a boundary");
        // Declared before the designer, as is the boundary, so both outlive it: the boundary
        // writes into this list by reference.
        QStringList stopped;
        TfRaporTasarla::CommandBoundary boundary;
        if (withBoundary) {
            // Runs the work, keeps the text of what it throws and reports by its result whether
            // the work was completed.
            boundary = [&](const std::function<void()> &work) {
                try {
                    work();
                    return true;
                } catch (const std::exception &e) {
                    stopped << QString::fromUtf8(e.what());
                    return false;
                }
            };
        }
        // In the second pass `boundary` is an empty function, which the designer must recognise
        // and not call.
        TfRaporTasarla designer(prompter, nullptr, boundary);
        ASSERT_TRUE(designer.openTemplate(path));
        designer.tabs->setCurrentIndex(2);
        ASSERT_EQ(designer.previewPageCount(), 12); // sample rows so far
        designer.setDataSource(QStringLiteral("fr1"), std::make_shared<FailingSource>());
        // An edit refreshes the preview from the designer's timer, outside any command.
        ASSERT_TRUE(designer.selectItem(QStringLiteral("Memo1")));
        valueCell(designer, QStringLiteral("text"))->setText(QStringLiteral("Yeni"));
        // The refresh runs later from a timer, so the test waits for the failure text instead of
        // checking at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return designer.lOnizleme->text() == QString::fromUtf16(kPreviewFailed); }));
        EXPECT_EQ(designer.previewPageCount(), 0); // no pages of the data from before
        if (withBoundary) {
            EXPECT_EQ(stopped, QStringList{QStringLiteral("bağlantı koptu")});
            EXPECT_TRUE(prompter.shown.empty());
        } else {
            EXPECT_EQ(prompter.last(), QStringLiteral("bağlantı koptu"));
            prompter.clear();
        }
    }
}

TEST_F(DesignerTest, SaveAsWritesANewTemplateAndClosingAsksAboutChanges)
{
    FixedChooser chooser;
    // Has no extension on purpose: the designer has to add ".fr3" before it writes.
    chooser.path = dir.path(QStringLiteral("kopya"));
    TfRaporTasarla designer(prompter);
    // The chooser lives on the stack and is declared before the designer, so it is still there
    // when the designer is destroyed.
    designer.setFileChooser(&chooser);
    ASSERT_TRUE(designer.openTemplate(path));
    designer.show();
    // The band is selected first so that the new text has a place to go. It is named "Memo2"
    // because "Memo1" is taken.
    ASSERT_TRUE(designer.selectItem(QStringLiteral("Veri")));
    QTest::mouseClick(designer.btnMetinEkle, Qt::LeftButton);
    EXPECT_TRUE(designer.reportTemplate().findObject(QStringLiteral("Memo2")));
    QTest::mouseClick(designer.btnFarkliKaydet, Qt::LeftButton);
    EXPECT_EQ(designer.fileName(), dir.path(QStringLiteral("kopya.fr3")));
    Report copy;
    ASSERT_TRUE(copy.load(dir.path(QStringLiteral("kopya.fr3"))));
    EXPECT_TRUE(copy.hasObject(QStringLiteral("Memo2")));
    // Saving under a new name must leave the first file alone, so the added text may be found only
    // in the copy.
    Report original;
    ASSERT_TRUE(original.load(path));
    EXPECT_FALSE(original.hasObject(QStringLiteral("Memo2")));

    // A change, then "Kapat": the answer No closes without writing.
    ASSERT_TRUE(designer.selectItem(QStringLiteral("Memo2")));
    prompter.answers = {true};
    QTest::mouseClick(designer.btnSil, Qt::LeftButton);
    EXPECT_FALSE(designer.reportTemplate().findObject(QStringLiteral("Memo2")));
    prompter.answers = {false};
    QTest::mouseClick(designer.btnKapat, Qt::LeftButton);
    EXPECT_FALSE(designer.isVisible());
    EXPECT_EQ(prompter.last(), QStringLiteral("Şablondaki değişiklikler kaydedilsin mi?"));
    // Loaded again from disk: "Memo2" was deleted in the designer, and since the user answered no,
    // the file still has it.
    ASSERT_TRUE(copy.load(dir.path(QStringLiteral("kopya.fr3"))));
    EXPECT_TRUE(copy.hasObject(QStringLiteral("Memo2")));
}

// Names are compared without regard to case, so "memo1" collides with "Memo1". The property table
// accepts the name, and the clash is caught when saving.
TEST_F(DesignerTest, ATemplateTheEngineWouldRefuseIsNotSaved)
{
    TfRaporTasarla designer(prompter);
    ASSERT_TRUE(designer.openTemplate(path));
    ASSERT_TRUE(designer.selectItem(QStringLiteral("Ad")));
    ASSERT_TRUE(designer.setSelectedProperty(QStringLiteral("name"), QStringLiteral("memo1")));
    // The check has to come before the file is written; a save that failed halfway would cost the
    // user the last good template.
    EXPECT_FALSE(designer.btnKaydetClick());
    EXPECT_EQ(prompter.last(), QStringLiteral("Şablon kaydedilmedi: Aynı ada sahip iki nesne var: memo1"));
    Report report;
    EXPECT_TRUE(report.load(path)); // the file on disk still loads
}

} // namespace
} // namespace zelvio::reportengine::ui
