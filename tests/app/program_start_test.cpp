#include "app/kavrena_form.h"
#include "app/shell.h"
#include "db_test.h"
#include "program_folder.h"
#include "platform/login_name_store.h"
#include "platform/recording_program_runner.h"
#include "platform/recording_sound_player.h"
#include "users/login_form.h"
#include "users/user_name_edit.h"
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
    void SetUp() override
    {
        DbTest::SetUp();
        const QString dir = test::prepareProgramFolder(databaseName);
        shell = std::make_unique<app::Shell>(dir, prompter, &sounds);
        shell->endProgram = [this](int code) { endedWith = code; };
        shell->setLoginNameStore(&names);
        shell->setProgramRunner(&runner);
        shell->createWindows();
        form = shell->mainForm();
    }

    // Starts the program and answers the login window with `user` / `password`.
    bool startAs(const QString &user, const QString &password)
    {
        QSignalSpy started(shell.get(), &app::Shell::started);
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            users::TLogin_Form *login = shell->login();
            if (!login->isVisible())
                return;
            answer.stop();
            QTest::keyClicks(login->Kullanici, user);
            login->parola->setText(password);
            login->btnTamam->click();
        });
        answer.start();
        form->show();
        shell->armStartup();
        return started.wait(10000);
    }

    platform::RecordingSoundPlayer sounds;
    platform::MemoryLoginNameStore names;
    platform::RecordingProgramRunner runner;
    std::unique_ptr<app::Shell> shell;
    app::TKavrena_Form *form = nullptr;
    int endedWith = -1;
};

} // namespace

TEST_F(ProgramStartTest, RestrictedUserGetsExactlyThePermissionTablesControlsDisabled)
{
    db().exec(QStringLiteral("insert into kullanici (USER_NAME, USER_PASSWORD) values ('KASİYER', PASSWORD('1234'))"));
    // ÜRÜNLER granted, TANIMLAR partly granted with only the company data granted below it.
    db().exec(QStringLiteral("insert into kullanici_yetki (USER_REF, YETKI_REF, YETKI_DURUM) values "
                             "('KASİYER', 1, 2), ('KASİYER', 30, 3), ('KASİYER', 31, 2)"));
    ASSERT_TRUE(startAs(QStringLiteral("kasiyer"), QStringLiteral("1234")));
    EXPECT_EQ(endedWith, -1);
    EXPECT_EQ(form->fRzStatusUser->text(), QStringLiteral("KASİYER"));

    EXPECT_TRUE(form->btnUrunler->isEnabled());
    EXPECT_FALSE(form->btnIslemler->isEnabled());
    EXPECT_FALSE(form->btnRaporlar->isEnabled());
    EXPECT_TRUE(form->btnTanimlar->isEnabled());
    EXPECT_TRUE(form->aSirketBilgileri->isEnabled());
    for (QAction *denied : {form->aDovizKurlari, form->aKdvTanimlari, form->aBirimTanimlari, form->aMarkaTanimlari,
                            form->aPlasiyerTanimlari, form->aNPluBarkodTanimlari, form->aParametreler,
                            form->aTumIslemleriSil, form->aFiyatGuncelle, form->aEtiketAyari, form->aTopluEtiketBaski,
                            form->aSM300}) {
        EXPECT_FALSE(denied->isEnabled()) << denied->text().toStdString();
    }
    // Items without an entry in the permission table stay usable.
    for (QAction *free : {form->aLS2, form->aCAS, form->aExcelStokYukle, form->aEnvanter, form->aHakkinda})
        EXPECT_TRUE(free->isEnabled()) << free->text().toStdString();
    EXPECT_FALSE(form->aKullaniciTanimlari->isVisible());
    EXPECT_EQ(form->focusWidget(), form->eBarkod);
}

TEST_F(ProgramStartTest, TheAdministratorSeesUserDefinitionsAndEverythingEnabled)
{
    ASSERT_TRUE(startAs(QStringLiteral("velko"), QString()));
    EXPECT_EQ(form->fRzStatusUser->text(), QStringLiteral("VELKO"));
    EXPECT_TRUE(form->aKullaniciTanimlari->isVisible());
    for (QAction *a : {form->aKdvTanimlari, form->aParametreler, form->aSM300})
        EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(form->btnIslemler->isEnabled());
    EXPECT_EQ(names.lastLoginName(), QStringLiteral("VELKO"));
}
