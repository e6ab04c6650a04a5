/*
 * Checks the requirement helpers from outside, by running whole test programs as child processes
 * and reading their exit code and output, because a skip or failure recorded here would become the
 * result of the checking test itself. The disabled tests are the children: an ordinary run leaves
 * them out, and runSuite() asks for them by filter with CI and PATH chosen for that child alone.
 * CI detection is tested in this process instead, with ScopedEnv putting the variable back after
 * each case.
 */
#include "required_tools.h"

#include "qt_printers.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zelvio::test {
namespace {

// Sets (or, for nullptr, removes) an environment variable for one scope.
class ScopedEnv {
public:
    // The old state is read in the initialisers, before the body overwrites it. Only the pointer
    // to the name is kept, so the name must outlive the object, as a literal does.
    ScopedEnv(const char *name, const char *value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    // Kept beside the old value so that a variable that was not set is removed again at the end,
    // not left set to an empty text.
    bool m_had;
    QByteArray m_old;
};

struct SuiteRun {
    // Stays -1 for a child that crashed or was killed at the time limit. That is non-zero too, so
    // the checks for a failure in CI also look at the output.
    int exitCode = -1;
    QString output;
};

// Runs a test program on `filter` with CI set to `ci` (unset for nullptr) and PATH set to
// `path` (kept for an empty one).
SuiteRun runSuite(const QString &program, const QString &filter, const char *ci, const QString &path = {})
{
    // Starts from the whole environment of this process, so the child differs from it only in the
    // variables set below.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (ci)
        env.insert(QStringLiteral("CI"), QString::fromLatin1(ci));
    else
        env.remove(QStringLiteral("CI"));
    if (!path.isEmpty())
        env.insert(QStringLiteral("PATH"), path);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(env);
    // gtest reports on standard output while the main function names tests skipped in CI on
    // standard error; merging them lets one search cover both.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Without the first option gtest would pass over the children even when the filter names them.
    p.start(program, {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + filter});
    SuiteRun r;
    // Five minutes for the whole child. After a kill the second wait lets the process end, so that
    // its exit status and remaining output can be read.
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(p.readAll());
    return r;
}

// Run only as children of the tests below.
TEST(DISABLED_RequiredToolsChild, NeedsAProgramThatIsNotInstalled)
{
    REQUIRE_TOOL("zelvio-no-such-program");
    // Reached only if the macro failed to return from the test body. The parent searches the
    // output for "went on without" to prove that it did return.
    ADD_FAILURE() << "went on without its program";
}

TEST(DISABLED_RequiredToolsChild, NeedsAServerThatIsNotThere)
{
    REQUIRE_AVAILABLE(false, QStringLiteral("a MariaDB server of the test's own: nothing answers"));
    ADD_FAILURE() << "went on without its server";
}

TEST(DISABLED_RequiredToolsChild, SkipsByItself)
{
    // Goes round requireTool() and requireAvailable(), so only the count of skipped tests made
    // after the run can turn this into a failure.
    GTEST_SKIP() << "a skip of its own";
}

TEST(RequiredTools, CiIsSetByAnyValueButEmptyZeroOrFalse)
{
    struct Case {
        const char *value; // nullptr: not set
        bool ci;
    };
    // "false" and "FALSE" are both here because the case of the letters must not matter, and the
    // unset and the empty variable must give the same answer.
    const Case cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"false", false}, {"FALSE", false},
                          {"1", true},      {"true", true}, {"yes", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(not set)");
        ScopedEnv ci("CI", c.value);
        EXPECT_EQ(runningInCi(), c.ci);
    }
}

TEST(RequiredTools, FindsInstalledProgramsAndNamesTheirPackages)
{
    EXPECT_TRUE(findTool(QStringLiteral("sh")).endsWith(QStringLiteral("/sh")));
    EXPECT_TRUE(findTool(QStringLiteral("zelvio-no-such-program")).isEmpty());
    EXPECT_EQ(packageOf(QStringLiteral("pdftotext")), QStringLiteral("poppler-utils"));
    EXPECT_EQ(packageOf(QStringLiteral("zbarimg")), QStringLiteral("zbar-tools"));
    EXPECT_TRUE(packageOf(QStringLiteral("zelvio-no-such-program")).isEmpty());
}

TEST(RequiredTools, AMissingRequirementSkipsOutsideCiAndFailsInCiNamingIt)
{
    struct Case {
        const char *test;
        const char *named;
    };
    // The second text is only the start of the message the child gives; the reason after the colon
    // is not compared.
    const Case cases[] = {
        {"NeedsAProgramThatIsNotInstalled", "zelvio-no-such-program"},
        {"NeedsAServerThatIsNotThere", "a MariaDB server of the test's own"},
    };
    // The children are compiled into this same program, so it runs itself again with a filter that
    // picks one of them.
    const QString self = QCoreApplication::applicationFilePath();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.test);
        const QString filter = QStringLiteral("DISABLED_RequiredToolsChild.") + QString::fromLatin1(c.test);

        const SuiteRun ci = runSuite(self, filter, "1");
        EXPECT_NE(ci.exitCode, 0) << ci.output.toStdString();
        EXPECT_TRUE(ci.output.contains(QString::fromLatin1(c.named))) << ci.output.toStdString();
        // A crash also ends with a non-zero code; this mark shows that the failure was recorded by
        // gtest.
        EXPECT_TRUE(ci.output.contains(QStringLiteral("[  FAILED  ]"))) << ci.output.toStdString();
        EXPECT_FALSE(ci.output.contains(QStringLiteral("went on without"))) << ci.output.toStdString();

        // Removes CI from the child, so this half holds even when the outer suite is itself
        // running in CI.
        const SuiteRun here = runSuite(self, filter, nullptr);
        EXPECT_EQ(here.exitCode, 0) << here.output.toStdString();
        EXPECT_TRUE(here.output.contains(QStringLiteral("[  SKIPPED ]"))) << here.output.toStdString();
        EXPECT_TRUE(here.output.contains(QString::fromLatin1(c.named))) << here.output.toStdString();
        EXPECT_FALSE(here.output.contains(QStringLiteral("went on without"))) << here.output.toStdString();
    }
}

// A skip written without the helpers passes on a developer's machine and fails the run in CI.
TEST(RequiredTools, AnyOtherSkipFailsTheRunInCi)
{
    const QString self = QCoreApplication::applicationFilePath();
    const QString filter = QStringLiteral("DISABLED_RequiredToolsChild.SkipsByItself");
    // gtest alone returns 0 for a run whose only test was skipped; the non-zero code comes from
    // the main function, which counts skips when CI is set.
    const SuiteRun ci = runSuite(self, filter, "1");
    EXPECT_NE(ci.exitCode, 0) << ci.output.toStdString();
    EXPECT_TRUE(ci.output.contains(QStringLiteral("skipped in CI, where no test may skip: DISABLED_RequiredToolsChild.SkipsByItself")))
        << ci.output.toStdString();
    const SuiteRun here = runSuite(self, filter, "0");
    EXPECT_EQ(here.exitCode, 0) << here.output.toStdString();
    EXPECT_TRUE(here.output.contains(QStringLiteral("[  SKIPPED ]"))) << here.output.toStdString();
}

// The suites that need a program, run with an empty PATH: in CI each test that needs the program
// fails and says which; elsewhere it is skipped.
TEST(RequiredTools, TestsThatNeedAHiddenProgramFailInCi)
{
    struct Case {
        const char *program;
        const char *filter;
        const char *tool;
    };
    const Case cases[] = {
        {ZELVIO_PLATFORM_TESTS, "SerialPair.*", "socat"},
        {ZELVIO_REPORTENGINE_TESTS, "Layout.GroupedListWithTotalsAndPageXofNReadsBackFromThePdf", "pdftotext"},
        {ZELVIO_REPORTENGINE_TESTS, "Barcode.CheckDigitFlagAddsTheOptionalCheckCharacter", "zbarimg"},
    };
    // An empty folder stands in for an empty PATH, since runSuite() takes an empty text to mean
    // that PATH is kept. The sbin folders are still searched by findTool(), so a tool added to the
    // cases must not live there.
    QTemporaryDir emptyPath;
    ASSERT_TRUE(emptyPath.isValid());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tool);
        const QString program = QString::fromLatin1(c.program);
        const QString filter = QString::fromLatin1(c.filter);
        // For pdftotext this gives "the program pdftotext (Debian package poppler-utils)", so the
        // check covers the package name as well as the tool.
        const QString named = QStringLiteral("the program %1 (Debian package %2)")
                                  .arg(QString::fromLatin1(c.tool), packageOf(QString::fromLatin1(c.tool)));

        const SuiteRun ci = runSuite(program, filter, "1", emptyPath.path());
        EXPECT_NE(ci.exitCode, 0) << ci.output.toStdString();
        EXPECT_TRUE(ci.output.contains(named)) << ci.output.toStdString();
        // One failure is enough for a non-zero exit, so where the filter matches several tests
        // this catches one that passed without its program.
        EXPECT_FALSE(ci.output.contains(QStringLiteral("[       OK ]"))) << ci.output.toStdString();

        const SuiteRun here = runSuite(program, filter, nullptr, emptyPath.path());
        EXPECT_EQ(here.exitCode, 0) << here.output.toStdString();
        EXPECT_TRUE(here.output.contains(QStringLiteral("[  SKIPPED ]"))) << here.output.toStdString();

        // With the program there, the same tests run and pass, in CI too.
        const SuiteRun found = runSuite(program, filter, "1");
        EXPECT_EQ(found.exitCode, 0) << found.output.toStdString();
        // A filter that matches no test would also exit with 0; asking for a passed test keeps a
        // renamed one from going unnoticed.
        EXPECT_TRUE(found.output.contains(QStringLiteral("[       OK ]"))) << found.output.toStdString();
        EXPECT_FALSE(found.output.contains(QStringLiteral("[  SKIPPED ]"))) << found.output.toStdString();
    }
}

} // namespace
} // namespace zelvio::test
