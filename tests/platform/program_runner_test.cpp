/*
 * Runs small system tools through QtProgramRunner and checks how their end is reported: a normal
 * exit with its code, a crash, or a failure to start. Files made in temporary folders show what a
 * child process really received and that a detached one ran. The last two tests cover the static
 * helpers that pick a word processor from a list of folders and decide which addresses count as
 * web addresses.
 */
#include "platform/qt_program_runner.h"

#include "qt_printers.h"
#include "scripted_prompter.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace zelvio::platform {
namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; a missing tool is
// recorded as a failure and the caller goes on with an empty path.
QString tool(const char *name)
{
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    EXPECT_FALSE(path.isEmpty()) << name << " is not installed";
    return path;
}

TEST(QtProgramRunner, ReturnsTheExitCode)
{
    struct Case {
        const char *program;
        int exitCode;
    };
    for (const Case &c : {Case{"true", 0}, Case{"false", 1}}) {
        SCOPED_TRACE(c.program);
        test::ScriptedPrompter prompter;
        QtProgramRunner runner(&prompter);
        const ProgramResult r = runner.runAndWait(tool(c.program), {});
        EXPECT_TRUE(r.finished());
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(prompter.shown.empty());
    }
}

TEST(QtProgramRunner, ArgumentsReachTheProgramUntouchedByAnyShell)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Spaces, both quotes, a variable, a command separator, a glob and a redirection: a shell would
    // have split, expanded or acted on every one of them.
    const QString name = QStringLiteral("a b 'c' \"d\" $HOME;touch x*>y");
    QtProgramRunner runner;
    const ProgramResult r = runner.runAndWait(tool("touch"), {name}, dir.path());
    ASSERT_TRUE(r.finished());
    EXPECT_EQ(r.exitCode, 0);
    // Comparing the whole listing also catches splitting: a shell would have left several files,
    // such as "a" and "b", instead of one with the full name. It also shows that the third
    // argument became the child's working folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
}

TEST(QtProgramRunner, ProgramThatCannotStartIsReportedAndTheCallerGoesOn)
{
    test::ScriptedPrompter prompter;
    QtProgramRunner runner(&prompter);
    const ProgramResult r = runner.runAndWait(QStringLiteral("/nonexistent/GTCP80"), {QStringLiteral("x")});
    EXPECT_EQ(r.outcome, ProgramResult::Outcome::FailedToStart);
    EXPECT_FALSE(r.errorText.isEmpty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, test::ScriptedPrompter::Shown::Error);
    // The user sees the same text that the caller gets in the result.
    EXPECT_EQ(prompter.shown[0].text, r.errorText);

    EXPECT_FALSE(runner.startDetached(QStringLiteral("/nonexistent/UzakYardim"), {}));
    // The count runs over both calls: one box from runAndWait() above and one more from
    // startDetached().
    EXPECT_EQ(prompter.shown.size(), 2u);
}

TEST(QtProgramRunner, ProgramKilledBySignalIsNotANormalExit)
{
    QtProgramRunner runner;
    // The child is a shell here only to have something that dies of a signal.
    const ProgramResult r = runner.runAndWait(tool("sh"), {QStringLiteral("-c"), QStringLiteral("kill -KILL $$")});
    // $$ is the shell's own process id, so the child kills itself with a signal it cannot catch
    // and never gets to return an exit code.
    EXPECT_EQ(r.outcome, ProgramResult::Outcome::Crashed);
}

TEST(QtProgramRunner, EventsKeepRunningWhileWaiting)
{
    QtProgramRunner runner;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    const ProgramResult r = runner.runAndWait(tool("sleep"), {QStringLiteral("0.3")});
    EXPECT_TRUE(r.finished());
    // A 10 ms timer could fire about 30 times in 0.3 s. More than 3 leaves room for a slow
    // machine, while a wait that blocked the event loop would leave the count at 0.
    EXPECT_GT(ticks, 3);
}

TEST(QtProgramRunner, StartDetachedDoesNotWait)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QtProgramRunner runner;
    ASSERT_TRUE(runner.startDetached(tool("touch"), {QStringLiteral("started")}, dir.path()));
    const QString marker = QDir(dir.path()).filePath(QStringLiteral("started"));
    // startDetached() may return before touch has created the file, so the test polls for it for
    // up to 5 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 5000));
}

TEST(QtProgramRunner, WordProcessorIsAnExecutableOnTheSearchPath)
{
    struct Case {
        const char *name;
        QStringList executables;
        QStringList plainFiles;
        QString expected;
    };
    const Case cases[] = {
        {"soffice", {QStringLiteral("soffice")}, {}, QStringLiteral("soffice")},
        {"libreoffice", {QStringLiteral("libreoffice")}, {}, QStringLiteral("libreoffice")},
        {"both prefer soffice", {QStringLiteral("libreoffice"), QStringLiteral("soffice")}, {}, QStringLiteral("soffice")},
        {"not executable", {}, {QStringLiteral("soffice")}, QString()},
        {"nothing", {}, {}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // An ASSERT in here leaves only the lambda, not the test; the case then fails but still
        // runs to its end.
        auto make = [&](const QString &file, bool executable) {
            QFile f(QDir(dir.path()).filePath(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            if (executable)
                f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        };
        for (const QString &e : c.executables)
            make(e, true);
        for (const QString &p : c.plainFiles)
            make(p, false);
        // Only the temporary folder is searched, so an office program installed on the machine
        // cannot change the outcome. In the "both" case libreoffice is created first and soffice
        // must still win.
        const QString found = QtProgramRunner::findWordProcessor({dir.path()});
        EXPECT_EQ(found, c.expected.isEmpty() ? QString() : QDir(dir.path()).filePath(c.expected));
    }
}

TEST(QtProgramRunner, OnlyWebAddressesAreOpened)
{
    struct Case {
        const char *setting;
        bool accepted;
    };
    const Case cases[] = {
        {"http://www.example.com.tr", true},
        {"https://example.com/destek?x=1", true},
        {"www.example.com", true}, // typed without a scheme
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting);
        // A refused setting comes back as an empty QUrl, so the two checks below must agree for
        // each row.
        const QUrl url = QtProgramRunner::webAddress(QString::fromUtf8(c.setting));
        EXPECT_EQ(!url.isEmpty(), c.accepted) << url.toString().toStdString();
        EXPECT_EQ(QtProgramRunner::isWebAddress(url), c.accepted);
    }
    QtProgramRunner runner;
    // openUrl() has to refuse by itself, as this address did not go through webAddress().
    EXPECT_FALSE(runner.openUrl(QUrl(QStringLiteral("file:///etc/passwd"))));
}

} // namespace
} // namespace zelvio::platform
