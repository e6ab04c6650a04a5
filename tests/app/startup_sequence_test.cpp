#include "app/kavrena_form.h"
#include "app/startup_sequence.h"
#include "db_test.h"
#include "settings/flag_list.h"

#include <QAction>
#include <QLocale>
#include <QToolButton>

using namespace zelvio;
using zelvio::app::StartupSteps;

namespace {

class StartupTest : public test::DbTest {
protected:
    StartupSteps steps(const QString &user, QStringList *log)
    {
        StartupSteps s;
        s.resetSaleScreen = [log] { *log << "reset"; };
        s.loadSettings = [log] { *log << "settings"; };
        s.flag = [this](int n) { return flags.contains(n); };
        s.hideTaskbar = [log] { *log << "hideTaskbar"; };
        s.showTaskbar = [log] { *log << "showTaskbar"; };
        s.login = [log, this] {
            *log << "login";
            return loginAccepted;
        };
        s.loggedInUser = [user] { return user; };
        s.upperCase = [](const QString &t) { return QLocale(QLocale::Turkish).toUpper(t); };
        s.loadCurrencyRates = [log] { *log << "rates"; };
        s.resetCompany = [log] { *log << "company"; };
        s.buildQuickSaleKeys = [log] { *log << "quickSale"; };
        s.resetPermissions = [log] { *log << "permissions"; };
        s.permission = [this](const QString &path) { return denied.contains(path) ? 1 : 2; };
        s.displayInUse = [this] { return displayOn; };
        s.displayWelcome = [log] { *log << "welcome"; };
        s.endProgram = [this](int code) { endedWith = code; };
        return s;
    }

    QList<int> flags;
    QStringList denied;
    bool loginAccepted = true;
    bool displayOn = false;
    int endedWith = -1;
    app::TKavrena_Form form;
};

} // namespace

TEST_F(StartupTest, RunsItsStepsInOrderAndAppliesTheUsersPermissions)
{
    QStringList log;
    flags = {settings::flag::HideTaskbar, settings::flag::HideDiscount};
    denied = {QStringLiteral("İŞLEMLER"), QStringLiteral("TANIMLAR\\KDV TANIMLARI"),
              QStringLiteral("TANIMLAR\\TERAZİLER\\TERAZİYE GÖNDER (DİGİ SM300)")};
    displayOn = true;
    ASSERT_TRUE(app::runStartupSecondHalf(form, *dm, prompter, steps(QStringLiteral("ayşe"), &log)));
    EXPECT_EQ(log, (QStringList{"reset", "settings", "hideTaskbar", "login", "rates", "company", "quickSale",
                                "permissions", "welcome"}));
    EXPECT_EQ(form.fRzStatusUser->text(), QStringLiteral("AYŞE"));
    EXPECT_FALSE(form.aKullaniciTanimlari->isVisible());
    EXPECT_FALSE(form.btnIslemler->isEnabled());
    EXPECT_TRUE(form.btnUrunler->isEnabled());
    EXPECT_FALSE(form.aKdvTanimlari->isEnabled());
    EXPECT_TRUE(form.aBirimTanimlari->isEnabled());
    EXPECT_FALSE(form.aSM300->isEnabled());
    EXPECT_TRUE(form.aLS2->isEnabled()); // no permission entry of its own
    EXPECT_TRUE(form.PanIskonto->isHidden());
    EXPECT_TRUE(dm->mqKdv->isOpen());
    EXPECT_TRUE(dm->mqFirma->isOpen());
    EXPECT_EQ(scalar(QStringLiteral("select @disable_trigger is null")).toInt(), 1);
    EXPECT_EQ(endedWith, -1);
}

TEST_F(StartupTest, TheAdministratorInAnyLetterCaseSkipsPermissionsAndSeesUserDefinitions)
{
    for (const char *typed : {"VELKO", "velko", "Velko"}) {
        SCOPED_TRACE(typed);
        QStringList log;
        denied = {QStringLiteral("ÜRÜNLER")};
        app::TKavrena_Form f;
        ASSERT_TRUE(app::runStartupSecondHalf(f, *dm, prompter, steps(QString::fromUtf8(typed), &log)));
        EXPECT_FALSE(log.contains(QStringLiteral("permissions")));
        EXPECT_TRUE(f.aKullaniciTanimlari->isVisible());
        EXPECT_TRUE(f.btnUrunler->isEnabled());
        EXPECT_FALSE(log.contains(QStringLiteral("welcome")));
    }
}

TEST_F(StartupTest, CancelledLoginShowsTheTaskbarClosesTheConnectionAndEnds)
{
    QStringList log;
    flags = {settings::flag::HideTaskbar};
    loginAccepted = false;
    EXPECT_FALSE(app::runStartupSecondHalf(form, *dm, prompter, steps(QString(), &log)));
    EXPECT_EQ(log, (QStringList{"reset", "settings", "hideTaskbar", "login", "showTaskbar"}));
    EXPECT_EQ(endedWith, 0);
    EXPECT_FALSE(dm->MyCon.isOpen());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(StartupTest, FailedLookupsTellTheUserAndEnd)
{
    QStringList log;
    db().exec(QStringLiteral("drop table plasiyer"));
    EXPECT_FALSE(app::runStartupSecondHalf(form, *dm, prompter, steps(QStringLiteral("VELKO"), &log)));
    EXPECT_EQ(endedWith, 1);
    EXPECT_TRUE(log.contains(QStringLiteral("showTaskbar")));
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_TRUE(prompter.last().startsWith(QStringLiteral("Veri tabanı ile bağlantı kurulamadı. ")));
}
