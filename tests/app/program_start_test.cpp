/*
 * Starts the shell the way a user would and checks what the logged-in user may then see and use.
 * The fixture prepares the program folder, builds the shell with a recording prompter, sound
 * player and program runner, and keeps a pointer to the main window. startAs arms the start-up and
 * answers the login window from a timer, because the login runs inside the event loop that waits
 * for the started signal. User and permission rows have to be in the database before that login.
 * The tests then compare actions, buttons and session rights with those rows; the touch keyboard
 * test runs the login step directly and cancels it.
 */
#include "app/command_registry.h"
#include "app/kavrena_form.h"
#include "app/shell.h"
#include "app/window_registry.h"
#include "session/app_context.h"
#include "db_test.h"
#include "program_folder.h"
#include "platform/login_name_store.h"
#include "platform/recording_program_runner.h"
#include "platform/recording_sound_player.h"
#include "reference/ui/firma_bilgileri.h"
#include "counter_shell.h"
#include "ui/touch_keyboard.h"
#include "users/ui/kullanici_yetki_form.h"
#include "users/ui/login_form.h"
#include "users/ui/user_name_edit.h"
#include "util/inifile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace zelvio;

namespace {

// The whole program from the start-up timer to a running counter, with the login typed in.
class ProgramStartTest : public test::DbTest {
protected:
    // The order matters: the folder's ini file must name the test database before the shell is
    // built on that folder, and the main window is fetched after createWindows.
    void SetUp() override
    {
        DbTest::SetUp();
        const QString dir = test::prepareProgramFolder(databaseName);
        shell = std::make_unique<app::Shell>(dir, prompter, &sounds);
        // A request to end the program is only noted here, so it cannot end the test process;
        // endedWith stays -1 as long as nobody asks.
        shell->endProgram = [this](int code) { endedWith = code; };
        shell->setLoginNameStore(&names);
        shell->setProgramRunner(&runner);
        shell->createWindows();
        form = shell->mainForm();
    }

    // Starts the program and answers the login window with `user` / `password`.
    bool startAs(const QString &user, const QString &password)
    {
        // The spy is connected before the start-up is armed, so the signal cannot slip by unseen.
        QSignalSpy started(shell.get(), &app::Shell::started);
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            users::TLogin_Form *login = shell->login();
            // Until the login window is up, each tick just returns and the next one, 20 ms later,
            // looks again.
            if (!login->isVisible())
                return;
            // Stopped before typing, so that a tick arriving while the click is handled cannot
            // enter the name a second time.
            answer.stop();
            QTest::keyClicks(login->Kullanici, user);
            login->parola->setText(password);
            login->btnTamam->click();
        });
        answer.start();
        form->show();
        shell->armStartup();
        // wait runs the event loop that the start-up and the answering timer need. It gives false
        // if started has not come within ten seconds.
        return started.wait(10000);
    }

    QAction *action(const char *id) const { return shell->commands().action(QString::fromLatin1(id)); }

    platform::RecordingSoundPlayer sounds;
    platform::MemoryLoginNameStore names;
    platform::RecordingProgramRunner runner;
    // Declared after the objects it was given pointers to, so it is destroyed before them.
    std::unique_ptr<app::Shell> shell;
    app::TKavrena_Form *form = nullptr;
    int endedWith = -1;
};

} // namespace

TEST_F(ProgramStartTest, ARestrictedUserSeesExactlyTheCommandsTheRegistryAllows)
{
    db().exec(QStringLiteral("insert into kullanici (USER_NAME, USER_PASSWORD, KULLANICI_ADI) "
                             "values ('KASİYER', PASSWORD('1234'), 'Ayşe')"));
    // ÜRÜNLER granted, TANIMLAR partly granted with only the company data granted below it.
    db().exec(QStringLiteral("insert into kullanici_yetki (USER_REF, YETKI_REF, YETKI_DURUM) values "
                             "('KASİYER', 1, 2), ('KASİYER', 30, 3), ('KASİYER', 31, 2)"));
    // Typed in small letters but expected back as KASİYER with the dotted İ, so the name must be
    // upper-cased by Turkish rules.
    ASSERT_TRUE(startAs(QStringLiteral("kasiyer"), QStringLiteral("1234")));
    EXPECT_EQ(endedWith, -1);
    EXPECT_EQ(form->fRzStatusUser->text(), QStringLiteral("KASİYER"));
    const session::LoggedInUser user = shell->context().session().user();
    EXPECT_EQ(user.name, QStringLiteral("KASİYER"));
    EXPECT_EQ(user.firstName, QStringLiteral("Ayşe"));
    EXPECT_FALSE(user.administrator);

    // Every command of the registry: enabled exactly when it has no permission path or the path is
    // granted (fully or partly), and its own rule allows it now (the counter's keys follow the empty
    // basket); the administrator's own commands are hidden, and so not usable.
    const QStringList granted{QStringLiteral("ÜRÜNLER"), QStringLiteral("TANIMLAR"),
                              QStringLiteral("TANIMLAR\\ŞİRKET BİLGİLERİ")};
    int withPath = 0;
    for (const app::Command &c : shell->commands().commands()) {
        QAction *a = shell->commands().action(c.id);
        ASSERT_NE(a, nullptr) << c.id.toStdString();
        withPath += c.permission.isEmpty() ? 0 : 1;
        // A command without a rule of its own counts as allowed by it; the empty function must be
        // tested before it is called.
        const bool allowed = !c.administratorOnly && (c.permission.isEmpty() || granted.contains(c.permission))
                             && (!c.enabled || c.enabled());
        EXPECT_EQ(a->isEnabled(), allowed) << c.id.toStdString();
    }
    // Pins the number of commands that need a permission. A command that lost its path would pass
    // the loop above as open to everybody, and only this count would show it.
    EXPECT_EQ(withPath, 19);
    // The buttons follow their commands.
    EXPECT_TRUE(shell->commands().button(QStringLiteral("btnUrunler"))->isEnabled());
    EXPECT_FALSE(shell->commands().button(QStringLiteral("btnIslemler"))->isEnabled());
    EXPECT_FALSE(shell->commands().button(QStringLiteral("btnRaporlar"))->isEnabled());
    EXPECT_TRUE(shell->commands().button(QStringLiteral("btnTanimlar"))->isEnabled());
    EXPECT_FALSE(action("aKullaniciTanimlari")->isVisible());
    EXPECT_EQ(form->focusWidget(), form->eBarkod);

    // A denied command does nothing, even when asked for directly; an allowed one runs.
    shell->commands().trigger(QStringLiteral("aParametreler"));
    shell->commands().trigger(QStringLiteral("aKullaniciTanimlari"));
    EXPECT_TRUE(prompter.shown.empty());
    // The company window, filled from the row once after login, opens in editing.
    auto *firma = shell->windowRegistry().get<reference::TFirma_Bilgileri>(QStringLiteral("TFirma_Bilgileri"));
    ASSERT_NE(firma, nullptr);
    EXPECT_EQ(firma->FIRMA_ADI->text(), QStringLiteral("FİRMA ADI"));
    bool opened = false;
    // Queued before the trigger, because the trigger returns only after the window has closed; the
    // check and the cancel run while it is open.
    QTimer::singleShot(0, firma, [&] {
        opened = firma->isVisible() && shell->dm()->mqFirma->isEditing();
        firma->btnVazgec->click();
    });
    shell->commands().trigger(QStringLiteral("aSirketBilgileri"));
    EXPECT_TRUE(opened);
    EXPECT_FALSE(shell->dm()->mqFirma->isEditing());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ProgramStartTest, ThePermissionEditorLoadingAnotherUserLeavesTheLoggedInUsersRightsAlone)
{
    db().exec(QStringLiteral("insert into kullanici (USER_NAME, USER_PASSWORD) values "
                             "('KASİYER', PASSWORD('1234')), ('MÜDÜR', PASSWORD('5678'))"));
    // The cashier may sell products but not see reports; the manager the other way round.
    db().exec(QStringLiteral("insert into kullanici_yetki (USER_REF, YETKI_REF, YETKI_DURUM) values "
                             "('KASİYER', 1, 2), ('KASİYER', 20, 1), ('MÜDÜR', 1, 1), ('MÜDÜR', 20, 2)"));
    ASSERT_TRUE(startAs(QStringLiteral("kasiyer"), QStringLiteral("1234")));
    // A reference, so the checks after the Reset read the live session and not an earlier copy.
    const session::Session &session = shell->context().session();
    ASSERT_TRUE(session.isAllowed(QStringLiteral("ÜRÜNLER")));
    ASSERT_FALSE(session.isAllowed(QStringLiteral("RAPORLAR")));

    shell->permissions()->Reset(QStringLiteral("müdür"));
    // Shows that the editor really holds the manager's rights now; without this the two checks
    // below could pass because nothing was loaded.
    ASSERT_EQ(shell->permissions()->store().user(), QStringLiteral("MÜDÜR"));
    // The two users' rights are mirror images, so if the editor wrote into the session both
    // answers would flip.
    EXPECT_TRUE(session.isAllowed(QStringLiteral("ÜRÜNLER")));
    EXPECT_FALSE(session.isAllowed(QStringLiteral("RAPORLAR")));
    EXPECT_TRUE(prompter.shown.empty()) << prompter.last().toStdString();
}

TEST_F(ProgramStartTest, TheTouchKeyboardTypesTurkishLettersIntoTheLoginsPasswordBox)
{
    test::setOnlyFlags(*shell, {settings::flag::OnScreenKeyboard});
    names.setLastLoginName(QStringLiteral("KASİYER")); // the password box gets the focus
    users::TLogin_Form *login = shell->login();
    QString typed;
    bool shown = false;
    // Runs inside the login window's own event loop, while the login step further down is still
    // waiting.
    QTimer::singleShot(0, login, [&] {
        ui::TouchKeyboard &keyboard = shell->touchKeyboard();
        shown = keyboard.isVisible();
        // These letters lie outside Latin-1, hence fromUtf8 for the key lookup.
        for (const char *key : {"İ", "Ş"})
            QTest::mouseClick(keyboard.key(QString::fromUtf8(key)), Qt::LeftButton);
        typed = login->parola->text();
        login->btnVazgec->click();
    });
    form->show();
    // Runs the login step alone, without the start-up timer; it is false because the window was
    // cancelled.
    EXPECT_FALSE(shell->defaultStartupSteps().login());
    EXPECT_TRUE(shown);
    EXPECT_EQ(typed, QStringLiteral("İŞ"));
    EXPECT_FALSE(shell->touchKeyboard().isVisible()); // it went with the login window
}

TEST_F(ProgramStartTest, TheAdministratorSeesUserDefinitionsAndEverythingEnabled)
{
    ASSERT_TRUE(startAs(QStringLiteral("velko"), QString()));
    EXPECT_EQ(form->fRzStatusUser->text(), QStringLiteral("VELKO"));
    EXPECT_TRUE(shell->context().session().user().administrator);
    EXPECT_TRUE(action("aKullaniciTanimlari")->isVisible());
    // No permission path is consulted for the administrator: only a command's own rule, such as an
    // empty basket, may still disable it.
    for (const app::Command &c : shell->commands().commands())
        EXPECT_EQ(shell->commands().action(c.id)->isEnabled(), !c.enabled || c.enabled()) << c.id.toStdString();
    EXPECT_EQ(names.lastLoginName(), QStringLiteral("VELKO"));
}
