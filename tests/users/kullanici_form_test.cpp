/*
 * Drives the user form through its buttons, its handlers and the keyboard, and checks the widgets,
 * the kullanici table and the recorded prompts afterwards. The form edits the current row of a
 * shared dataset, so tests first move that row and then act. Two helpers describe the states the
 * form switches between, browsing and editing, and are called after each kind of transition. The
 * permission editor is a separate window that the form receives by reference and opens for the
 * current user.
 */
#include "key_typing.h"
#include "users_fixture.h"
#include "users/ui/kullanici_form.h"
#include "users/ui/kullanici_yetki_form.h"
#include "users/users_texts.h"

#include "ui/data_grid.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace zelvio::users {
namespace {

class KullaniciFormTest : public test::UsersTest {
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        addUser(QStringLiteral("ali"), QStringLiteral("1"));
        // Permission rows are keyed by the name in Turkish upper case, so "ali" on the user's card
        // becomes "ALİ" here.
        grant(QStringLiteral("ALİ"), 1, 2);
        testContext().logIn(QStringLiteral("velko"), true);
        users().open();
        yetki = std::make_unique<TKullaniciYetki_Form>(context());
        // The form takes the permission editor by reference, so the editor is created first and,
        // in TearDown, destroyed last.
        form = std::make_unique<TKullanici_Form>(context(), *yetki);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override
    {
        form.reset();
        yetki.reset();
        UsersTest::TearDown();
    }
    datastore::Dataset &users() { return *dm->mqKullanici; }
    void goTo(const QString &name) { ASSERT_TRUE(users().locate(QStringLiteral("USER_NAME"), name)); }
    // The form at rest: no edit open in the dataset, the panel locked, and the save and cancel
    // buttons hidden. The password box is blank even when the current user has a password.
    void expectBrowsing()
    {
        EXPECT_FALSE(users().isEditing());
        EXPECT_FALSE(form->PanelData->isEnabled());
        // isHidden looks at the button's own flag, so the answer doesn't depend on whether its
        // parent is on screen.
        EXPECT_TRUE(form->btnKaydet->isHidden());
        EXPECT_TRUE(form->btnVazgec->isHidden());
        EXPECT_TRUE(form->btnEkle->isEnabled());
        EXPECT_TRUE(form->btnKapat->isEnabled());
        EXPECT_TRUE(form->USER_PASSWORD->text().isEmpty());
    }
    // The form during an insert or an edit: the buttons that would leave the row or close the
    // window are disabled, which leaves saving or cancelling as the button routes out.
    void expectEditing()
    {
        EXPECT_TRUE(users().isEditing());
        EXPECT_TRUE(form->PanelData->isEnabled());
        EXPECT_FALSE(form->btnKaydet->isHidden());
        EXPECT_FALSE(form->btnEkle->isEnabled());
        EXPECT_FALSE(form->btnSil->isEnabled());
        EXPECT_FALSE(form->btnYetki->isEnabled());
        EXPECT_FALSE(form->btnKapat->isEnabled());
    }
    int userCount() { return scalar(QStringLiteral("select count(*) from kullanici")).toInt(); }

    std::unique_ptr<TKullaniciYetki_Form> yetki;
    std::unique_ptr<TKullanici_Form> form;
};

TEST_F(KullaniciFormTest, TheGridShowsNamesAndHidesTheIdentityNumber)
{
    const ui::DataGrid *grid = form->gridKullanici;
    ASSERT_EQ(grid->columnOf(QStringLiteral("USER_NAME")), 0);
    EXPECT_EQ(grid->sourceModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("KULLANICI ADI"));
    EXPECT_EQ(grid->sourceModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("T.C. KİMLİK NO"));
    EXPECT_TRUE(grid->isColumnHidden(1));
    // The administrator and "ali" from SetUp.
    EXPECT_EQ(grid->sourceModel()->rowCount(), 2);
}

TEST_F(KullaniciFormTest, TheAdministratorsRowLocksItsNameAndItsPermissions)
{
    goTo(QStringLiteral("VELKO"));
    expectBrowsing();
    EXPECT_EQ(form->USER_NAME->text(), QStringLiteral("VELKO"));
    // The panel is disabled while browsing, so isEnabled would be false for any box in it.
    // isEnabledTo leaves the panel's own state out and shows whether the name box itself is
    // locked.
    EXPECT_FALSE(form->USER_NAME->isEnabledTo(form->PanelData));
    EXPECT_FALSE(form->btnYetki->isEnabled());
    // Editing the administrator's details leaves the name alone.
    form->btnDuzeltClick();
    EXPECT_TRUE(form->PanelData->isEnabled());
    EXPECT_FALSE(form->USER_NAME->isEnabled());
    EXPECT_TRUE(form->KULLANICI_ADI->isEnabled());
    // With the name locked, editing starts in the password box instead.
    EXPECT_EQ(form->focusWidget(), form->USER_PASSWORD);
    form->btnVazgecClick();

    // The handlers are called directly because a click on the disabled permission button would be
    // swallowed. This proves that the handlers refuse by themselves and don't rely on the button
    // state.
    form->btnSilClick();
    form->btnYetkiClick();
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("Velko kullanıcı kaydı silinemez."),
                                             QStringLiteral("Velko kullanıcı yetkileri değiştirilemez.")}));
    EXPECT_EQ(userCount(), 2);

    goTo(QStringLiteral("ali"));
    EXPECT_TRUE(form->USER_NAME->isEnabledTo(form->PanelData));
    EXPECT_TRUE(form->btnYetki->isEnabled());
    EXPECT_EQ(form->USER_NAME->text(), QStringLiteral("ali"));
    EXPECT_TRUE(form->USER_PASSWORD->text().isEmpty()); // the stored hash never shows
}

TEST_F(KullaniciFormTest, AddingAUserWithKeys)
{
    QTest::mouseClick(form->btnEkle, Qt::LeftButton);
    expectEditing();
    EXPECT_TRUE(form->USER_NAME->text().isEmpty());
    EXPECT_EQ(form->focusWidget(), form->USER_NAME);

    test::typeKeys(form->USER_NAME, QStringLiteral("ayşe"));
    QTest::keyClick(form->USER_NAME, Qt::Key_Tab);
    test::typeKeys(form->USER_PASSWORD, QStringLiteral("gül"));
    form->KULLANICI_ADI->setFocus();
    test::typeKeys(form->KULLANICI_ADI, QStringLiteral("Ayşe"));
    form->KULLANICI_IL->setFocus();
    test::typeKeys(form->KULLANICI_IL, QStringLiteral("İzmir"));
    EXPECT_EQ(form->USER_PASSWORD->echoMode(), QLineEdit::Password);
    QTest::mouseClick(form->btnKaydet, Qt::LeftButton);

    expectBrowsing();
    EXPECT_TRUE(prompter.texts().isEmpty());
    // The comparison yields 1 when the stored hash equals that of "GÜL". The password was typed as
    // "gül", so it is upper-cased before hashing, while the name keeps the case it was typed in.
    const auto rs = db().query(QStringLiteral("select USER_NAME, KULLANICI_ADI, KULLANICI_IL, "
                                              "USER_PASSWORD = PASSWORD('GÜL') from kullanici where USER_NAME = 'ayşe'"));
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.rows[0][0].toString(), QStringLiteral("ayşe")); // as typed
    EXPECT_EQ(rs.rows[0][1].toString(), QStringLiteral("Ayşe"));
    EXPECT_EQ(rs.rows[0][2].toString(), QStringLiteral("İzmir"));
    EXPECT_EQ(rs.rows[0][3].toInt(), 1);
    EXPECT_EQ(form->USER_NAME->text(), QStringLiteral("ayşe"));
    EXPECT_TRUE(form->USER_PASSWORD->text().isEmpty());
}

TEST_F(KullaniciFormTest, SavingNeedsANameAndAPasswordTypedAgain)
{
    QTest::mouseClick(form->btnEkle, Qt::LeftButton);
    // Three refused saves follow: no name, a name of blanks, then a good name with a password of
    // blanks. The first try has a password, so its message can come from the name alone.
    form->USER_PASSWORD->setText(QStringLiteral("x"));
    form->btnKaydetClick();
    form->USER_NAME->setText(QStringLiteral("   "));
    form->btnKaydetClick();
    form->USER_NAME->setText(QStringLiteral("yeni"));
    form->USER_PASSWORD->setText(QStringLiteral("  "));
    form->btnKaydetClick();
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("Kullanıcı adı boş bırakılamaz."),
                                             QStringLiteral("Kullanıcı adı boş bırakılamaz."),
                                             QStringLiteral("Kullanıcı parolası boş bırakılamaz.")}));
    // A refused save leaves the edit open and writes no row.
    expectEditing();
    EXPECT_EQ(userCount(), 2);

    // Editing starts with an empty password box, so changing any detail asks for the password.
    form->btnVazgecClick();
    goTo(QStringLiteral("ali"));
    prompter.clear();
    QTest::mouseClick(form->btnDuzelt, Qt::LeftButton);
    expectEditing();
    EXPECT_TRUE(form->USER_PASSWORD->text().isEmpty());
    form->KULLANICI_SOYADI->setFocus();
    test::typeKeys(form->KULLANICI_SOYADI, QStringLiteral("Yılmaz"));
    form->btnKaydetClick();
    EXPECT_EQ(prompter.last(), QStringLiteral("Kullanıcı parolası boş bırakılamaz."));
    form->USER_PASSWORD->setFocus();
    // The password typed here needn't match the old one: "ali" was created with "1", and "yeni" is
    // accepted.
    test::typeKeys(form->USER_PASSWORD, QStringLiteral("yeni"));
    form->btnKaydetClick();
    expectBrowsing();
    EXPECT_EQ(scalar(QStringLiteral("select KULLANICI_SOYADI from kullanici where USER_NAME = 'ali'")).toString(),
              QStringLiteral("Yılmaz"));
}

TEST_F(KullaniciFormTest, ADuplicateNameIsReportedAndEditingGoesOn)
{
    QTest::mouseClick(form->btnEkle, Qt::LeftButton);
    // Differs from the existing "ali" in case alone, yet the table treats both as the same name
    // and answers with MySQL's duplicate key error, 1062.
    form->USER_NAME->setText(QStringLiteral("ALİ"));
    form->USER_PASSWORD->setText(QStringLiteral("1"));
    form->btnKaydetClick();
    EXPECT_EQ(dm->lastErrorNumber(), 1062);
    EXPECT_EQ(prompter.shown.size(), 1u);
    // The database's refusal must leave the form in the same state as a failed check, so the user
    // can correct the name and save again.
    expectEditing();
    EXPECT_EQ(userCount(), 2);
}

TEST_F(KullaniciFormTest, VazgecAndClosingCancelTheEdit)
{
    goTo(QStringLiteral("ali"));
    QTest::mouseClick(form->btnDuzelt, Qt::LeftButton);
    form->KULLANICI_ADI->setText(QStringLiteral("değişti"));
    QTest::mouseClick(form->btnVazgec, Qt::LeftButton);
    expectBrowsing();
    // The user was added without a first name, so an empty box means the old value is back.
    EXPECT_TRUE(form->KULLANICI_ADI->text().isEmpty());

    QTest::mouseClick(form->btnEkle, Qt::LeftButton);
    form->USER_NAME->setText(QStringLiteral("yarım"));
    // Escape rejects a Qt dialog, and closing this way has to cancel the open insert too, or the
    // shared dataset would stay in edit mode.
    QTest::keyClick(form->USER_NAME, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(users().isEditing());
    EXPECT_EQ(userCount(), 2);
}

TEST_F(KullaniciFormTest, DeletingAsksAndTakesThePermissionRowsAlong)
{
    goTo(QStringLiteral("ali"));
    // The first click is answered with no and must change nothing; the second is answered with
    // yes.
    prompter.answers = {false, true};
    QTest::mouseClick(form->btnSil, Qt::LeftButton);
    EXPECT_EQ(userCount(), 2);
    EXPECT_EQ(rowsOf(QStringLiteral("ALİ")), 1);

    QTest::mouseClick(form->btnSil, Qt::LeftButton);
    EXPECT_EQ(prompter.texts(), QStringList(2, QStringLiteral("Seçilen kullanıcı kaydı silinecek onaylıyor musunuz?")));
    EXPECT_EQ(userCount(), 1);
    // The permission rows hang on the name and not on the user's record, so they need to be
    // removed along with it.
    EXPECT_EQ(rowsOf(QStringLiteral("ALİ")), 0);
    EXPECT_EQ(form->USER_NAME->text(), QStringLiteral("VELKO")); // the next current row is shown
}

TEST_F(KullaniciFormTest, YetkiOpensTheEditorForTheUserShown)
{
    goTo(QStringLiteral("ali"));
    QString editedUser;
    int items = 0;
    // The click below opens the editor as a modal dialog and doesn't return until it closes. The
    // timer is queued beforehand so that it fires inside the dialog's own event loop, notes what
    // is shown and presses cancel; without it the test would hang.
    QTimer::singleShot(0, yetki.get(), [&] {
        editedUser = yetki->store().user();
        items = yetki->TreeYetki->topLevelItemCount();
        QTest::mouseClick(yetki->btnVazgec, Qt::LeftButton);
    });
    QTest::mouseClick(form->btnYetki, Qt::LeftButton);
    EXPECT_EQ(editedUser, QStringLiteral("ALİ"));
    EXPECT_EQ(items, 4); // ÜRÜNLER, İŞLEMLER, RAPORLAR, TANIMLAR
    // The session's test never reads the tree loaded for another user.
    EXPECT_EQ(context().session().SetYetki(QStringLiteral("RAPORLAR")), 0);
}

TEST_F(KullaniciFormTest, InsStartsAUserAndEnterInThePanelSavesIt)
{
    form->activateWindow();
    // hasFocus is true only in the active window, so the checks below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->gridKullanici->setFocus();
    QTest::keyClick(form->gridKullanici, Qt::Key_Insert);
    expectEditing();
    ASSERT_TRUE(form->USER_NAME->hasFocus());
    test::typeKeys(form->USER_NAME, QStringLiteral("veli"));
    form->USER_PASSWORD->setFocus();
    test::typeKeys(form->USER_PASSWORD, QStringLiteral("9"));
    // Enter in the panel works like the save button, so no click is needed to get back to
    // browsing.
    QTest::keyClick(form->USER_PASSWORD, Qt::Key_Return);
    expectBrowsing();
    EXPECT_TRUE(prompter.texts().isEmpty());
    EXPECT_EQ(userCount(), 3);
}

} // namespace
} // namespace zelvio::users
