#include "app/command_registry.h"
#include "app/kavrena_form.h"
#include "app/shell.h"
#include "datastore/connection_file.h"
#include "datastore/dm.h"
#include "db_test.h"
#include "program_folder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTest>

using namespace zelvio;

namespace {

// The commands of "TANIMLAR" that run work instead of opening a window, run from a started program.
class MaintenanceCommandsTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        dir = test::prepareProgramFolder(databaseName);
        shell = std::make_unique<app::Shell>(dir, prompter);
        shell->endProgram = [](int) {};
        shell->createWindows();
        bool started = false;
        shell->startupSecondHalf = [&] { started = true; };
        shell->mainForm()->show();
        shell->armStartup();
        ASSERT_TRUE(QTest::qWaitFor([&] { return started; }, 5000));
    }
    void TearDown() override
    {
        shell.reset();
        for (const QFileInfo &f : backups())
            QFile::remove(f.filePath());
        DbTest::TearDown();
    }
    QFileInfoList backups() const
    {
        return QDir(dir + QStringLiteral("/yedek")).entryInfoList({databaseName + QStringLiteral("-*.yedek")}, QDir::Files);
    }

    QString dir;
    std::unique_ptr<app::Shell> shell;
};

} // namespace

TEST_F(MaintenanceCommandsTest, TheScaleExportsRunFromTheirMenuItems)
{
    // No weighed product yet: each export says so and writes nothing.
    for (const char *id : {"aLS2", "aCAS"}) {
        prompter.clear();
        shell->commands().trigger(QString::fromLatin1(id));
        ASSERT_EQ(prompter.shown.size(), 1u) << id;
        EXPECT_EQ(prompter.last(), QStringLiteral("NPlu barkod tanımı veya bu tanıma uygun kayıt bulunamadı")) << id;
    }
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/ls2615e.txt")));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/cas.xlsx")));
}

TEST_F(MaintenanceCommandsTest, BackupAndRestoreFromTheMenu)
{
    // Each box of the work stands as long as a user takes to read it; meanwhile no progress window
    // may come up over it (its delayed show used to fire then, and neither window took a click).
    QStringList progressOverABox;
    prompter.whileShown = [&](const test::ScriptedPrompter::Shown &box) {
        QTest::qWait(800);
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QProgressDialog *>(w) && w->isVisible())
                progressOverABox << box.text;
        }
    };
    db().exec(QStringLiteral("insert into markalar (MARKA_ADI) values ('YEDEK MARKA')"));
    shell->commands().trigger(QStringLiteral("aYedekle"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, test::ScriptedPrompter::Shown::Normal) << prompter.last().toStdString();
    EXPECT_EQ(progressOverABox, QStringList());
    const QFileInfoList files = backups();
    ASSERT_EQ(files.size(), 1);

    // Restored into a new database beside the live one, which stays as it is; the program offers to
    // work with it from the next start on and writes the connection file when told so.
    const QString restored = databaseName + QStringLiteral("_geri");
    prompter.clear();
    prompter.inputs = {files.front().fileName(), restored};
    prompter.answers = {true, true};
    shell->commands().trigger(QStringLiteral("aYedektenDon"));
    ASSERT_EQ(prompter.shown.size(), 5u) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompter.shown[3].kind, test::ScriptedPrompter::Shown::Question);
    EXPECT_TRUE(prompter.shown[3].text.contains(QStringLiteral("bir sonraki açılışında"))) << prompter.shown[3].text.toStdString();
    EXPECT_FALSE(prompter.shown[3].text.contains(QStringLiteral("Baglanti.ini")));
    EXPECT_EQ(prompter.shown[4].kind, test::ScriptedPrompter::Shown::Normal);
    EXPECT_EQ(prompter.shown[4].text,
              QStringLiteral("Program bir sonraki açılışında '%1' veri tabanıyla çalışacak.").arg(restored));
    EXPECT_EQ(progressOverABox, QStringList());
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from `%1`.markalar where MARKA_ADI = 'YEDEK MARKA'").arg(restored))
                  .toInt(),
              1);
    EXPECT_EQ(datastore::loadConnectionSettings(dir).database, restored);
    // The running program stays on its database until then.
    EXPECT_EQ(shell->dm()->MyCon.settings().database, databaseName);
    db().exec(QStringLiteral("drop database `%1`").arg(restored));
}
