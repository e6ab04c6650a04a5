#include "platform/recording_program_runner.h"
#include "qt_printers.h"
#include "scripted_prompter.h"
#include "ui/velko_util.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zelvio;

TEST(VelkoUtil, BoxesProgramsAndIniFilesGoThroughTheProgramFolder)
{
    QTemporaryDir dir;
    test::ScriptedPrompter prompter;
    prompter.answers = {false};
    platform::RecordingProgramRunner runner;
    ui::TVelkoUtil u(prompter, runner, dir.path());

    u.ErrorMesaj(QStringLiteral("Hata"));
    EXPECT_FALSE(u.Mesaj(QStringLiteral("Emin misiniz?")));
    u.mesajTimeOut(QStringLiteral("Kapanıyor"), 30000);
    ASSERT_EQ(prompter.shown.size(), 3u);
    EXPECT_EQ(prompter.shown[0].kind, test::ScriptedPrompter::Shown::Error);
    // Boxes are recorded in call order: error, question, then the timed one, whose delay arrives
    // unchanged.
    EXPECT_EQ(prompter.shown[2].milliseconds, 30000);

    // A base name gets ".ini" and the program folder; a name reaching out of the folder stays in it.
    u.save_inifile(QStringLiteral("Parametreler"), QStringLiteral("kar"), QStringLiteral("karMarji"), QStringLiteral("12,5"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Parametreler.ini"))));
    // The decimal comma must survive the round trip as part of one string.
    EXPECT_EQ(u.load_inifile(QStringLiteral("Parametreler"), QStringLiteral("kar"), QStringLiteral("karMarji")),
              QStringLiteral("12,5"));
    u.save_inifile(QStringLiteral("../kacak"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("kacak.ini"))));

    platform::ProgramResult done;
    done.outcome = platform::ProgramResult::Outcome::Finished;
    done.exitCode = 3;
    // The queued result is handed to the next run, so its exit code 3 is what the call returns.
    runner.results.push_back(done);
    EXPECT_EQ(u.ShellExecute_AndWait(QStringLiteral("GTCP80.exe"), {QStringLiteral("tcp.dat")}), 3);
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0].workingDir, dir.path());
}

TEST(VelkoUtil, FormCloneIsASecondWindowOfTheSameClassInTheSamePlace)
{
    QDialog original;
    original.move(120, 80);
    // The clone comes back as a raw pointer that the caller owns, hence the smart pointer.
    std::unique_ptr<QDialog> copy(ui::TVelkoUtil::FormClone(original));
    EXPECT_NE(copy.get(), &original);
    EXPECT_EQ(copy->pos(), original.pos());
}
