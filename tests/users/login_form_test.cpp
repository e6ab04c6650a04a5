/*
 * Drives a login form with simulated key presses and mouse clicks and checks the effects outside
 * it: the session's user, the remembered name, the prompts and the recorded program calls. Set-up
 * builds the form on the test context and an in-memory name store without showing it, so a test
 * can still fill the store or add users. showForm() comes before keys and clicks, and
 * logInWithKeys() then goes through name, password and Enter. A login that should end the program
 * only raises a counter here.
 */
#include "key_typing.h"
#include "users_fixture.h"
#include "users/ui/login_form.h"
#include "users/ui/user_name_edit.h"
#include "users/users_texts.h"

#include "platform/login_name_store.h"
#include "platform/recording_program_runner.h"
#include "util/inifile.h"
#include "util/version.h"

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace zelvio::users {
namespace {

class LoginFormTest : public test::UsersTest {
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        form = std::make_unique<TLogin_Form>(context(), names);
        // Replaces what the login check does after too many failures, so a test can count the
        // exits and go on checking the form.
        form->check().exitRoutine = [this] { ++exits; };
    }
    void TearDown() override
    {
        // The form goes before the base fixture is torn down, since it was built on that fixture's
        // context.
        form.reset();
        UsersTest::TearDown();
    }
    void showForm()
    {
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // Name, Tab, password, Enter: the way a cashier logs in.
    void logInWithKeys(const QString &name, const QString &password)
    {
        // Emptied first because tests log in several times with the same form, and typed keys
        // would be added to the old name.
        form->Kullanici->clear();
        form->Kullanici->setFocus();
        test::typeKeys(form->Kullanici, name);
        QTest::keyClick(form->Kullanici, Qt::Key_Tab);
        form->parola->clear();
        test::typeKeys(form->parola, password);
        QTest::keyClick(form->parola, Qt::Key_Return);
    }

    platform::MemoryLoginNameStore names;
    std::unique_ptr<TLogin_Form> form;
    int exits = 0;
};

TEST_F(LoginFormTest, LooksAsTheShopExpects)
{
    EXPECT_EQ(form->objectName(), QStringLiteral("TLogin_Form"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Zelvio v") + util::GetVersion());
    EXPECT_EQ(form->Panel->title(), QStringLiteral("Oturum Açın"));
    EXPECT_EQ(form->Kullanici->objectName(), QStringLiteral("Kullanici"));
    EXPECT_EQ(form->parola->objectName(), QStringLiteral("parola"));
    EXPECT_EQ(form->parola->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(form->parola->styleSheet().contains(QStringLiteral("lineedit-password-character: 42")));
    EXPECT_EQ(form->btnTamam->text(), QStringLiteral("&Tamam"));
    EXPECT_TRUE(form->btnTamam->isDefault());
    EXPECT_EQ(form->btnVazgec->text(), QStringLiteral("&Vazgeç"));
}

TEST_F(LoginFormTest, ARememberedNameSendsTheCursorToThePassword)
{
    // Stored after SetUp has built the form, so the form has to read the store later than its
    // construction. The i of kasiyer becomes the dotted İ.
    names.setLastLoginName(QStringLiteral("kasiyer"));
    showForm();
    EXPECT_EQ(form->Kullanici->text(), QStringLiteral("KASİYER"));
    EXPECT_EQ(form->focusWidget(), form->parola);
}

TEST_F(LoginFormTest, WithoutARememberedNameTheCursorStartsInTheName)
{
    showForm();
    EXPECT_TRUE(form->Kullanici->text().isEmpty());
    EXPECT_EQ(form->focusWidget(), form->Kullanici);
}

TEST_F(LoginFormTest, TheNameBoxEntersTypedKeysInTurkishUpperCase)
{
    struct Case {
        const char *typed;
        const char *shown;
    } cases[] = {{"velko", "VELKO"}, {"ı", "I"}, {"I", "İ"}, {"ali", "ALİ"}, {"alı", "ALI"}, {"ALI", "ALİ"}};
    showForm();
    for (const auto &c : cases) {
        form->Kullanici->clear();
        test::typeKeys(form->Kullanici, QString::fromUtf8(c.typed));
        EXPECT_EQ(form->Kullanici->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
    // Pasted text is shown upper case too, without the key mapping.
    form->Kullanici->clear();
    form->Kullanici->insert(QStringLiteral("kasa"));
    Q_EMIT form->Kullanici->textEdited(form->Kullanici->text());
    EXPECT_EQ(form->Kullanici->text(), QStringLiteral("KASA"));
}

TEST_F(LoginFormTest, LoggingInWithKeysAcceptsAndRemembersTheName)
{
    // Both Şifre here and the typed şifre with a trailing space come down to the same ŞİFRE, so
    // the login matches without regard to case or outer spaces.
    addUser(QStringLiteral("ali"), QStringLiteral("Şifre"));
    showForm();
    // A capital I typed on a keyboard without Turkish letters reaches the dotted İ of "ali".
    logInWithKeys(QStringLiteral("ALI"), QStringLiteral("şifre "));
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(prompter.texts().isEmpty());
    EXPECT_EQ(form->userName(), QStringLiteral("ALİ"));
    EXPECT_EQ(form->parola->text(), QStringLiteral("şifre")); // trimmed, as shown
    EXPECT_EQ(names.lastLoginName(), QStringLiteral("ALİ"));
    EXPECT_EQ(context().session().user().name, QStringLiteral("ALİ"));
    EXPECT_FALSE(context().session().user().administrator);
}

TEST_F(LoginFormTest, AdministratorInAnyCaseWithKeys)
{
    for (const char *name : {"velko", "VELKO", "Velko"}) {
        // Clears the Accepted left by the round before, which would otherwise satisfy the check
        // below even if this login failed.
        form->setResult(0);
        showForm();
        logInWithKeys(QString::fromUtf8(name), QString());
        EXPECT_EQ(form->result(), QDialog::Accepted) << name;
        EXPECT_TRUE(isAdministrator(form->userName())) << name;
        EXPECT_TRUE(context().session().user().administrator) << name;
    }
    EXPECT_EQ(exits, 0);
}

TEST_F(LoginFormTest, ThreeWrongPasswordsEndTheProgram)
{
    showForm();
    // The first two failures leave the form open with the cursor back in the password. The third
    // shows the same message once more, runs the exit routine once and closes the form.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        logInWithKeys(QStringLiteral("velko"), QStringLiteral("yanlış"));
        EXPECT_TRUE(form->isVisible()) << attempt;
        EXPECT_EQ(form->focusWidget(), form->parola);
    }
    EXPECT_EQ(exits, 0);
    logInWithKeys(QStringLiteral("velko"), QStringLiteral("yanlış"));
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(prompter.texts(), QStringList(3, QStringLiteral("Kullanıcı adı veya parola hatalı girildi.")));
    EXPECT_FALSE(context().session().user().isLoggedIn());
}

TEST_F(LoginFormTest, VazgecCancels)
{
    showForm();
    QTest::mouseClick(form->btnVazgec, Qt::LeftButton);
    // Rejected is also the result of a dialog nobody has answered, so it takes the visibility
    // check as well to show that the button closed the form.
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(exits, 0);
}

TEST_F(LoginFormTest, RemoteHelpStartsFromTheProgramFolderWithoutWaiting)
{
    showForm();
    QTest::mouseClick(form->UzakYardim, Qt::LeftButton);
    const auto &calls = testContext().programs.calls;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, platform::RecordingProgramRunner::Call::StartDetached);
    EXPECT_EQ(calls[0].program, QDir(programDir()).filePath(QStringLiteral("UzakYardim.exe")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(LoginFormTest, TheLogoOpensTheSupportAddressFromTheSettings)
{
    // A reference to the live list, so it shows the calls added by later clicks.
    const auto &calls = testContext().programs.calls;
    showForm();
    QTest::mouseClick(form->Logo, Qt::LeftButton);
    EXPECT_TRUE(calls.empty()); // no address set: nothing opens

    const QString ini = QDir(programDir()).filePath(QStringLiteral("Parametreler.ini"));
    // The settings change while the form stays open, so each click has to read the address again.
    util::save_inifile(ini, QStringLiteral("Destek"), QStringLiteral("WebAdresi"), QStringLiteral("file:///etc/passwd"));
    QTest::mouseClick(form->Logo, Qt::LeftButton);
    EXPECT_TRUE(calls.empty()); // only web pages

    util::save_inifile(ini, QStringLiteral("Destek"), QStringLiteral("WebAdresi"), QStringLiteral("www.example.com.tr"));
    QTest::mouseClick(form->Logo, Qt::LeftButton);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, platform::RecordingProgramRunner::Call::OpenUrl);
    EXPECT_EQ(calls[0].program, QStringLiteral("http://www.example.com.tr"));
}

} // namespace
} // namespace zelvio::users
