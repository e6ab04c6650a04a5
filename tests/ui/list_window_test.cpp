/*
 * Builds a small list window on the olcu_birim table from one text box, one column and two
 * permission paths, then drives it with clicks and keys. Results are read back from the database,
 * the grid and the prompts recorded by the scripted prompter. The fixture's list of denied paths
 * feeds the session's permission test, so a test changes rights by editing that list and showing
 * the window again. The dataset is opened before the window is built, and the window is destroyed
 * before the base fixture tears down.
 */
#include "context_test.h"

#include "datastore/dm.h"
#include "ui/data_grid.h"
#include "ui/grid_view.h"
#include "ui/list_window.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace zelvio::ui {
namespace {

const QString insertPath = QStringLiteral("TANIMLAR\\BİRİM TANIMLARI\\YENİ");
const QString deletePath = QStringLiteral("TANIMLAR\\BİRİM TANIMLARI\\SİL");

// A reference-table window as the base means them to be written: its box, its column, its rules.
class TBirimListesi : public ListWindow {
public:
    explicit TBirimListesi(session::AppContext &context)
        : ListWindow(context, *context.dm().mqBirim, QStringLiteral("TBirim_Form"), QStringLiteral("Birim Tanımları"))
    {
        BIRIM_ADI = addTextBox(QStringLiteral("BIRIM_ADI"), QStringLiteral("BİRİM ADI"), 30);
        setColumns({{QStringLiteral("BIRIM_ADI"), QStringLiteral("Birim")}});
        setPermission(ListCommand::Insert, insertPath);
        setPermission(ListCommand::Delete, deletePath);
        // Comes last, once the box, the column and the permission paths are in place for it to
        // work from.
        updateModes();
    }

    QLineEdit *BIRIM_ADI = nullptr;
    using ListWindow::grid;

protected:
    QString checkBeforeSave() override
    {
        // An empty result lets the save go on, while any other text is shown to the user and stops
        // it. A box holding nothing but blanks counts as empty.
        return BIRIM_ADI->text().trimmed().isEmpty() ? QStringLiteral("Birim adı boş bırakılamaz.") : QString();
    }
    QString deleteQuestion() const override { return QStringLiteral("Seçilen birim silinecek onaylıyor musunuz?"); }
};

class ListWindowTest : public test::ContextTest {
protected:
    void SetUp() override
    {
        ContextTest::SetUp();
        // Answers 1 for a denied path and 2 for an allowed one. The lambda reads the list at the
        // moment of the call, so a test can change it later without installing a new function.
        context().session().setPermissionTest([this](const QString &path) { return denied.contains(path) ? 1 : 2; });
        testContext().logIn(QStringLiteral("kasiyer"));
        db_().exec(QStringLiteral("delete from olcu_birim")); // the units a new installation brings
        dm->mqBirim->open();
        form = std::make_unique<TBirimListesi>(context());
    }
    void TearDown() override
    {
        // The window was built on the context, so it has to go before the base fixture takes its
        // own state down.
        form.reset();
        ContextTest::TearDown();
    }
    void showForm()
    {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    QStringList units() const
    {
        // Asks the table itself, so the result shows what was really stored and not what the grid
        // displays. Sorting by id keeps the order fixed for comparisons.
        QStringList out;
        for (const auto &row : db_().query(QStringLiteral("select BIRIM_ADI from olcu_birim order by BIRIM_ID")).rows)
            out << row[0].toString();
        return out;
    }
    datastore::Connection &db_() const { return dm->MyCon; }

    QStringList denied;
    std::unique_ptr<TBirimListesi> form;
};

TEST_F(ListWindowTest, AWindowOfOnlyItsColumnsAndRulesAddsChecksAndDeletes)
{
    showForm();
    EXPECT_EQ(form->mode(), ListWindow::Mode::Browse);
    form->btnEkle->click();
    EXPECT_EQ(form->mode(), ListWindow::Mode::Insert);
    EXPECT_TRUE(form->PanelData->isEnabled());

    // The window's own rule stops the save and sends the user back to the box.
    form->btnKaydet->click();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Birim adı boş bırakılamaz.")});
    EXPECT_EQ(form->mode(), ListWindow::Mode::Insert);
    EXPECT_EQ(form->focusWidget(), form->BIRIM_ADI);

    form->BIRIM_ADI->setText(QStringLiteral("KİLOGRAM"));
    form->btnKaydet->click();
    EXPECT_EQ(form->mode(), ListWindow::Mode::Browse);
    EXPECT_EQ(units(), QStringList{QStringLiteral("KİLOGRAM")});
    EXPECT_EQ(form->grid()->sourceModel()->rowCount(), 1);
    EXPECT_EQ(form->BIRIM_ADI->text(), QStringLiteral("KİLOGRAM"));

    prompter.clear();
    // Queues the yes for the delete question that the next click raises.
    prompter.answers = {true};
    form->btnSil->click();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Seçilen birim silinecek onaylıyor musunuz?")});
    EXPECT_TRUE(prompter.shown[0].defaultNo); // one stray Enter deletes nothing
    EXPECT_TRUE(units().isEmpty());
    EXPECT_TRUE(form->BIRIM_ADI->text().isEmpty());
}

TEST_F(ListWindowTest, PermissionsAreReadEachTimeTheWindowIsShown)
{
    db_().exec(QStringLiteral("insert into olcu_birim (BIRIM_ADI) values ('ADET')"));
    // The row was inserted past the dataset, which has to read the table again to see it.
    dm->mqBirim->refresh();
    denied = {insertPath, deletePath};
    showForm();
    EXPECT_FALSE(form->btnEkle->isEnabled());
    EXPECT_FALSE(form->btnSil->isEnabled());
    EXPECT_TRUE(form->btnDuzelt->isEnabled()); // no path of its own: always allowed

    // Keys follow the buttons: Ins and Del do nothing while denied.
    form->activateWindow();
    // Keyboard focus takes effect in an active window, so the keys must wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->grid()->setFocus();
    QTest::keyClick(form->grid()->view(), Qt::Key_Insert);
    QTest::keyClick(form->grid()->view(), Qt::Key_Delete);
    EXPECT_EQ(form->mode(), ListWindow::Mode::Browse);
    // A row was there to delete, so its survival, with no question asked, shows that the key was
    // ignored.
    EXPECT_EQ(units(), QStringList{QStringLiteral("ADET")});
    EXPECT_TRUE(prompter.shown.empty());

    denied.clear();
    // Showing a window that is already visible does nothing in Qt, so it has to be hidden first
    // for the permissions to be read again.
    form->hide();
    showForm();
    EXPECT_TRUE(form->btnEkle->isEnabled());
    EXPECT_TRUE(form->btnSil->isEnabled());

    // The administrator is never denied.
    denied = {insertPath};
    // The second argument logs the user in as administrator, whose rights win over the path still
    // on the denied list.
    testContext().logIn(QStringLiteral("velko"), true);
    form->hide();
    showForm();
    EXPECT_TRUE(form->btnEkle->isEnabled());
}

} // namespace
} // namespace zelvio::ui
