/*
 * Drives the label window through its own widgets and handlers, with the template folder and
 * Parametreler.ini under programDir() as the state that passes from one window to the next. A test
 * writes templates and saved choices first, then builds the window and calls start(), which reads
 * them; btnTamamClick writes the choices back. Row 0 of the template list is a group header, so
 * templates count from row 1, in saved indexes too. The last test goes further and prints a stored
 * product to a PDF.
 */
#include "labels/label_templates.h"
#include "labels/ui/product_label.h"
#include "labels/ui/tf_etiket_baski.h"

#include "context_test.h"
#include "document_text.h"
#include "modal_window.h"
#include "util/inifile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace zelvio::labels::ui {
namespace {

class LabelWindowTest : public test::ContextTest {
protected:
    QString folder() const { return labelTemplateFolder(programDir()); }
    QString ini() const { return QDir(programDir()).filePath(QStringLiteral("Parametreler.ini")); }

    // A failed ASSERT here leaves only this helper, not the test that called it. The one-tag
    // default content is enough for tests that list and choose templates; the printing test passes
    // a real report.
    void addTemplates(const QStringList &names, const QByteArray &content = "<report/>")
    {
        ASSERT_TRUE(QDir().mkpath(folder()));
        for (const QString &name : names) {
            QFile f(QDir(folder()).filePath(name + QStringLiteral(".fr3")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
    }

    std::unique_ptr<TfEtiketBaski> window()
    {
        // The fixed day is what start() must show as both dates, and the fixed printers, with Kasa
        // as default, keep the tests independent of the machine's own. Etiket has index 1.
        auto w = std::make_unique<TfEtiketBaski>(context().prompter(), programDir(), QDate(2026, 12, 18));
        w->setPrinters({QStringLiteral("Kasa"), QStringLiteral("Etiket")}, QStringLiteral("Kasa"));
        return w;
    }

    QStringList listed(const TfEtiketBaski &w) const
    {
        QStringList items;
        for (int i = 0; i < w.fSablon->count(); ++i)
            items << w.fSablon->item(i)->text();
        return items;
    }
};

TEST_F(LabelWindowTest, WithoutTheTemplateFolderNoWindow)
{
    EXPECT_EQ(window()->Giris(), 0);
    EXPECT_EQ(prompter.texts(), QStringList{kNoTemplateFolder});
}

TEST_F(LabelWindowTest, OpensWithTheSavedChoices)
{
    addTemplates({u"ince"_qs, u"ılık"_qs, u"çay"_qs, u"cam"_qs});
    // The saved number is a row of the sorted list, header included: cam 1, çay 2, ılık 3, ince 4,
    // so 3 selects ılık whatever order the files were made in.
    util::save_inifile(ini(), QStringLiteral("BarkodSablon"), QStringLiteral("fSablon"), QStringLiteral("3"));
    util::save_inifile(ini(), QStringLiteral("Printer"), QStringLiteral("StokbarYazici"), QStringLiteral("Etiket"));
    // A ticked preview box is saved as -1, the same text that btnTamamClick writes.
    util::save_inifile(ini(), QStringLiteral("BaskiOnizleme"), QStringLiteral("cOnizleme"), QStringLiteral("-1"));
    auto w = window();
    ASSERT_TRUE(w->start());
    EXPECT_EQ(listed(*w), (QStringList{kTemplateGroupHeader, u"cam"_qs, u"çay"_qs, u"ılık"_qs, u"ince"_qs}));
    EXPECT_EQ(w->templateName(), QStringLiteral(u"ılık"));
    EXPECT_EQ(w->templatePath(), QDir(folder()).filePath(QStringLiteral(u"ılık.fr3")));
    EXPECT_EQ(w->printer(), QStringLiteral("Etiket"));
    EXPECT_TRUE(w->preview());
    EXPECT_EQ(w->copies(), 1);
    EXPECT_EQ(w->production(), QDate(2026, 12, 18));
    EXPECT_EQ(w->expiry(), QDate(2026, 12, 18));

    // A printer that is gone gives the default one; a preview value that is no number, no preview.
    util::save_inifile(ini(), QStringLiteral("Printer"), QStringLiteral("StokbarYazici"), QStringLiteral("Eski"));
    util::save_inifile(ini(), QStringLiteral("BaskiOnizleme"), QStringLiteral("cOnizleme"), QStringLiteral("evet"));
    // A second start() on the same window must read the file again and replace the earlier
    // choices.
    ASSERT_TRUE(w->start());
    EXPECT_EQ(w->printer(), QStringLiteral("Kasa"));
    EXPECT_FALSE(w->preview());
}

TEST_F(LabelWindowTest, ASavedIndexBeyondTheListChoosesNothing)
{
    addTemplates({u"Raf"_qs});
    // With one template the rows are 0 and 1: 2 lies past the end, 0 is the header, -1 lies before
    // the list and x is no number.
    for (const char *saved : {"2", "0", "-1", "x"}) {
        util::save_inifile(ini(), QStringLiteral("BarkodSablon"), QStringLiteral("fSablon"), QLatin1String(saved));
        auto w = window();
        ASSERT_TRUE(w->start());
        EXPECT_TRUE(w->templateName().isEmpty()) << saved;
        w->btnTamamClick();
        EXPECT_EQ(prompter.texts(), QStringList{kChooseTemplate}) << saved;
        EXPECT_NE(w->result(), kAccepted) << saved;
        // The prompter outlives the loop pass; without clearing, the next pass would see two
        // messages.
        prompter.clear();
    }
}

TEST_F(LabelWindowTest, TamamKeepsTheThreeChoices)
{
    addTemplates({u"B"_qs, u"A"_qs});
    auto w = window();
    ASSERT_TRUE(w->start());
    // Sorting puts A in row 1 and B in row 2, though B was given first.
    w->fSablon->setCurrentRow(2);
    w->StokbarYazici->setCurrentIndex(1);
    w->cOnizleme->setChecked(true);
    w->btnTamamClick();
    EXPECT_EQ(w->result(), kAccepted);
    EXPECT_EQ(util::load_inifile(ini(), QStringLiteral("BarkodSablon"), QStringLiteral("fSablon")), QStringLiteral("2"));
    EXPECT_EQ(util::load_inifile(ini(), QStringLiteral("Printer"), QStringLiteral("StokbarYazici")), QStringLiteral("Etiket"));
    EXPECT_EQ(util::load_inifile(ini(), QStringLiteral("BaskiOnizleme"), QStringLiteral("cOnizleme")), QStringLiteral("-1"));

    // A new window can know B only from the file, so this checks that the saved row is read back
    // as it was written.
    auto again = window();
    ASSERT_TRUE(again->start());
    EXPECT_EQ(again->templateName(), QStringLiteral("B"));
}

TEST_F(LabelWindowTest, HeaderClickUnselectsAndEnterInCopiesPrints)
{
    addTemplates({u"Raf"_qs});
    auto w = window();
    int designed = 0;
    w->setDesigner([&](QWidget *, const QString &) { ++designed; });
    ASSERT_TRUE(w->start());
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->fSablon->setCurrentRow(1);
    // visualItemRect counts from the viewport, so the click has to go there and not to the list
    // itself.
    QTest::mouseClick(w->fSablon->viewport(), Qt::LeftButton, {}, w->fSablon->visualItemRect(w->fSablon->item(0)).center());
    EXPECT_TRUE(w->templateName().isEmpty());
    EXPECT_TRUE(w->eGirdi->hasFocus());

    w->fSablon->setCurrentRow(1);
    w->eGirdi->setFocus();
    // Typing must replace the starting value 1; without the selection the 4 would be added to it
    // as a second digit.
    w->eGirdi->selectAll();
    QTest::keyClicks(w->eGirdi, QStringLiteral("4"));
    QTest::keyClick(w->eGirdi, Qt::Key_Return);
    EXPECT_EQ(w->result(), kAccepted);
    EXPECT_EQ(w->copies(), 4);
    EXPECT_EQ(designed, 0); // Enter never opens the designer
}

TEST_F(LabelWindowTest, TasarlaOpensTheChosenTemplate)
{
    addTemplates({u"Raf"_qs});
    auto w = window();
    QStringList opened;
    w->setDesigner([&](QWidget *parent, const QString &path) {
        EXPECT_EQ(parent, w.get());
        opened << path;
    });
    ASSERT_TRUE(w->start());
    w->btnTasarlaClick(); // nothing chosen: nothing opens
    w->fSablon->setCurrentRow(1);
    w->btnTasarlaClick();
    EXPECT_EQ(opened, QStringList{QDir(folder()).filePath(QStringLiteral("Raf.fr3"))});
}

TEST_F(LabelWindowTest, EtiketPrintsTheProductsLabel)
{
    REQUIRE_TOOL("pdftotext");
    // The shipped report is used, not a stub, so dropping the name or the price from it fails this
    // test too.
    QFile shipped(QStringLiteral(ZELVIO_SOURCE_DIR "/resources/rapor/barkod/Raf Etiketi.fr3"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    addTemplates({u"Raf Etiketi"_qs}, shipped.readAll());
    const int id = addProduct(QStringLiteral("8690000000012"), QStringLiteral(u"ÇAY 1 KG"), 99.5);
    ProductLabelParts parts;
    parts.outputFile = QDir(programDir()).filePath(QStringLiteral("etiket.pdf"));
    parts.prepareWindow = [](TfEtiketBaski &w) {
        w.setPrinters({}, {});
        // printProductLabel waits while the window is open, so the answer has to be registered
        // before it is shown; the handler then chooses the only template and two copies, hence the
        // two pages expected below.
        test::whenModal<TfEtiketBaski>([](TfEtiketBaski &shown) {
            shown.fSablon->setCurrentRow(1);
            shown.eGirdi->setValue(2);
            shown.cOnizleme->setChecked(false);
            shown.btnTamamClick();
        });
    };
    printProductLabel(context(), id, nullptr, parts);
    EXPECT_TRUE(prompter.shown.empty());
    const QStringList pages = test::pdfPages(parts.outputFile);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages.front().contains(QStringLiteral(u"ÇAY 1 KG"))) << pages.front().toStdString();
    EXPECT_TRUE(pages.front().contains(QStringLiteral("99,50"))) << pages.front().toStdString();
}

} // namespace
} // namespace zelvio::labels::ui
