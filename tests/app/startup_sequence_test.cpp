/*
 * Checks the second half of the start-up, from the reset of the sale screen to the welcome on the
 * display. The form, registry and commands are real, while the steps handed to
 * runStartupSecondHalf write their names into a log, so order and omissions can be compared as a
 * list. Fixture fields decide whether the login succeeds, which permissions are denied and whether
 * a display is in use. A refused login ends with code 0, failed lookups with code 1.
 */
#include "app/command_registry.h"
#include "app/kavrena_form.h"
#include "app/program_commands.h"
#include "app/startup_sequence.h"
#include "app/window_registry.h"
#include "context_test.h"
#include "datastore/connection.h"
#include "datastore/database_placement.h"
#include "settings/flag_list.h"

#include <QAction>
#include <QToolButton>

using namespace zelvio;
using zelvio::app::StartupSteps;

namespace {

class StartupTest : public test::ContextTest {
protected:
    // The order matters: the registry needs the context, the commands need the registry, and the
    // program's commands must be added before build puts them on the toolbar.
    void SetUp() override
    {
        ContextTest::SetUp();
        windows = std::make_unique<app::WindowRegistry>(context(), &form);
        commands = std::make_unique<app::CommandRegistry>(context(), *windows);
        app::addProgramCommands(*commands, {});
        commands->build(*form.AnaToolbar, form.toolbarCommandsEnd);
    }
    // Takes things down in reverse, because the commands refer to the registry and both were built
    // on the context.
    void TearDown() override
    {
        commands.reset();
        windows.reset();
        ContextTest::TearDown();
    }

    // Makes steps that log their names. The log is captured as a pointer, so it must outlive the
    // returned steps. displayInUse and endProgram leave no entry; the latter sets endedWith.
    StartupSteps steps(const QString &user, bool administrator, QStringList *log)
    {
        StartupSteps s;
        s.resetSaleScreen = [log] { *log << "reset"; };
        s.loadSettings = [log] { *log << "settings"; };
        s.hideTaskbar = [log] { *log << "hideTaskbar"; };
        s.showTaskbar = [log] { *log << "showTaskbar"; };
        s.login = [=, this] {
            *log << "login";
            // A refused login leaves the session without a user and only returns false.
            if (loginAccepted)
                testContext().logIn(user, administrator);
            return loginAccepted;
        };
        s.loadCurrencyRates = [log] { *log << "rates"; };
        s.resetCompany = [log] { *log << "company"; };
        s.buildQuickSaleKeys = [log] { *log << "quickSale"; };
        s.resetPermissions = [log, this] {
            *log << "permissions";
            // Answers 1 for a path in denied and 2 for the rest. The list is read at each
            // question, not copied when the test is installed.
            context().session().setPermissionTest([this](const QString &path) { return denied.contains(path) ? 1 : 2; });
        };
        s.displayInUse = [this] { return displayOn; };
        s.displayWelcome = [log] { *log << "welcome"; };
        s.endProgram = [this](int code) { endedWith = code; };
        return s;
    }
    // The saved settings with exactly these flags ticked.
    void saveFlags(const QList<int> &ticked)
    {
        settings::Settings s = context().settings().current();
        // Sets each flag from 1 up to, but not including, Count, so flags ticked earlier are
        // cleared unless listed again. Index 0 is left alone.
        for (int i = 1; i < settings::flag::Count; ++i)
            s.flags.setState(i, ticked.contains(i) ? settings::CheckState::Checked : settings::CheckState::Unchecked);
        context().settings().apply(s);
    }
    bool enabled(const char *id) const { return commands->action(QString::fromLatin1(id))->isEnabled(); }
    bool run(const StartupSteps &s) { return app::runStartupSecondHalf(form, *commands, context(), s); }

    QStringList denied;
    bool loginAccepted = true;
    bool displayOn = false;
    int endedWith = -1;
    app::TKavrena_Form form;
    std::unique_ptr<app::WindowRegistry> windows;
    std::unique_ptr<app::CommandRegistry> commands;
};

} // namespace

TEST_F(StartupTest, RunsItsStepsInOrderAndAppliesTheUsersPermissions)
{
    QStringList log;
    saveFlags({settings::flag::HideTaskbar, settings::flag::HideDiscount});
    // One entry is a whole section and two lie deeper, with the path's parts joined by a
    // backslash. Denying the KDV entry must not touch its neighbour, so aBirimTanimlari stays
    // enabled below.
    denied = {QStringLiteral("İŞLEMLER"), QStringLiteral("TANIMLAR\\KDV TANIMLARI"),
              QStringLiteral("TANIMLAR\\TERAZİLER\\TERAZİYE GÖNDER (DİGİ SM300)")};
    displayOn = true;
    ASSERT_TRUE(run(steps(QStringLiteral("ayşe"), false, &log)));
    // The full sequence: hideTaskbar appears because its flag is ticked, welcome because displayOn
    // is set. Permissions come after the login, as they depend on the user.
    EXPECT_EQ(log, (QStringList{"reset", "settings", "hideTaskbar", "login", "rates", "company", "quickSale",
                                "permissions", "welcome"}));
    EXPECT_EQ(form.fRzStatusUser->text(), QStringLiteral("AYŞE"));
    EXPECT_FALSE(commands->action(QStringLiteral("aKullaniciTanimlari"))->isVisible());
    EXPECT_FALSE(enabled("btnIslemler"));
    EXPECT_FALSE(commands->button(QStringLiteral("btnIslemler"))->isEnabled());
    EXPECT_TRUE(enabled("btnUrunler"));
    EXPECT_FALSE(enabled("aKdvTanimlari"));
    EXPECT_TRUE(enabled("aBirimTanimlari"));
    EXPECT_FALSE(enabled("aSM300"));
    EXPECT_TRUE(enabled("aLS2")); // no permission entry of its own
    // The form is never shown, so isVisible would be false in either case; isHidden tells whether
    // the panel itself was hidden.
    EXPECT_TRUE(form.PanIskonto->isHidden());
    EXPECT_TRUE(dm->mqKdv->isOpen());
    EXPECT_TRUE(dm->mqFirma->isOpen());
    EXPECT_EQ(scalar(QStringLiteral("select @disable_trigger is null")).toInt(), 1);
    EXPECT_EQ(endedWith, -1);
}

TEST_F(StartupTest, TheAdministratorSkipsPermissionsAndAloneSeesUserDefinitions)
{
    QStringList log;
    // This denial must have no effect: the administrator's start-up leaves out resetPermissions,
    // so the list is never asked and btnUrunler stays enabled.
    denied = {QStringLiteral("ÜRÜNLER")};
    ASSERT_TRUE(run(steps(QStringLiteral("velko"), true, &log)));
    EXPECT_FALSE(log.contains(QStringLiteral("permissions")));
    EXPECT_TRUE(commands->action(QStringLiteral("aKullaniciTanimlari"))->isVisible());
    EXPECT_TRUE(enabled("btnUrunler"));
    EXPECT_FALSE(log.contains(QStringLiteral("welcome")));
    EXPECT_FALSE(form.PanIskonto->isHidden());
}

TEST_F(StartupTest, CancelledLoginShowsTheTaskbarClosesTheConnectionAndEnds)
{
    QStringList log;
    saveFlags({settings::flag::HideTaskbar});
    loginAccepted = false;
    EXPECT_FALSE(run(steps(QString(), false, &log)));
    // The taskbar hidden before the login is brought back, and no later step runs.
    EXPECT_EQ(log, (QStringList{"reset", "settings", "hideTaskbar", "login", "showTaskbar"}));
    EXPECT_EQ(endedWith, 0);
    EXPECT_FALSE(dm->MyCon.isOpen());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(StartupTest, FailedLookupsTellTheUserAndEnd)
{
    QStringList log;
    // A missing table makes the lookups fail although the login is accepted.
    db().exec(QStringLiteral("drop table plasiyer"));
    EXPECT_FALSE(run(steps(QStringLiteral("VELKO"), true, &log)));
    EXPECT_EQ(endedWith, 1);
    EXPECT_TRUE(log.contains(QStringLiteral("showTaskbar")));
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_TRUE(prompter.last().startsWith(QStringLiteral("Veri tabanı ile bağlantı kurulamadı. ")));
}

TEST_F(StartupTest, TheLeftoversOfAKilledRestoreAreDroppedAtTheStart)
{
    const QString leftover = datastore::temporaryDatabaseName(databaseName + QStringLiteral("_artik"));
    {
        datastore::ConnectionSettings s = db().settings();
        // With the database name cleared, the connection opens on the server without choosing a
        // database, as a restore would need.
        s.database.clear();
        datastore::Connection restore; // killed after building its temporary database
        ASSERT_TRUE(restore.open(s)) << restore.lastOpenError().toStdString();
        datastore::buildTemporaryDatabase(restore, leftover);
    }
    // Makes sure that the leftover exists first; otherwise Missing at the end would prove nothing.
    ASSERT_EQ(datastore::databaseState(db(), leftover), datastore::DatabaseState::Unmarked);
    QStringList log;
    ASSERT_TRUE(run(steps(QStringLiteral("VELKO"), true, &log)));
    EXPECT_EQ(datastore::databaseState(db(), leftover), datastore::DatabaseState::Missing);
}
