#include "platform/single_instance.h"

#include "qt_printers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSysInfo>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <gtest/gtest.h>

namespace zelvio::platform {
namespace {

const char *const kChildLockDir = "ZELVIO_TEST_LOCK_DIR";

const char *const kChildProgramDir = "ZELVIO_TEST_PROGRAM_DIR";

// A program folder and a lock folder of the test's own, so that no other counter takes part.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_locks.isValid());
        ASSERT_TRUE(m_program.isValid());
    }
    SingleInstanceGuard guard(const QString &programDir = QString()) const
    {
        return SingleInstanceGuard(programDir.isEmpty() ? m_program.path() : programDir, m_locks.path());
    }
    QString lockPath() const { return guard().lockFilePath(); }

    QTemporaryDir m_locks;
    QTemporaryDir m_program;
};

TEST_F(SingleInstanceTest, SecondGuardFailsUntilTheFirstIsReleased)
{
    SingleInstanceGuard first = guard();
    SingleInstanceGuard second = guard();

    ASSERT_TRUE(first.tryAcquire());
    EXPECT_TRUE(first.isHeld());
    EXPECT_FALSE(second.tryAcquire());
    EXPECT_FALSE(second.isHeld());

    first.release();
    EXPECT_FALSE(first.isHeld());
    EXPECT_TRUE(second.tryAcquire());

    SingleInstanceGuard third = guard();
    EXPECT_FALSE(third.tryAcquire());
}

TEST_F(SingleInstanceTest, EachProgramFolderHasItsOwnLock)
{
    QTemporaryDir otherInstallation;
    SingleInstanceGuard here = guard();
    SingleInstanceGuard there = guard(otherInstallation.path());
    EXPECT_NE(here.lockFilePath(), there.lockFilePath());
    EXPECT_TRUE(here.tryAcquire());
    EXPECT_TRUE(there.tryAcquire());
    // The same folder reached through another spelling of its path is still the same counter.
    SingleInstanceGuard again = guard(m_program.path() + QStringLiteral("/."));
    EXPECT_FALSE(again.tryAcquire());
}

TEST(SingleInstanceGuard, DefaultLockIsPerUserAndNamedForTheProgramFolder)
{
    SingleInstanceGuard guard;
    const QString name = SingleInstanceGuard::lockFileName(QCoreApplication::applicationDirPath());
    EXPECT_TRUE(name.startsWith(QStringLiteral("Zelvio-")) && name.endsWith(QStringLiteral(".lock"))) << name.toStdString();
    EXPECT_EQ(guard.lockFilePath(), QDir(SingleInstanceGuard::defaultFolder()).filePath(name));
}

// What a power cut, a full disk or a copied program folder leaves behind: a lock file that nobody
// holds. None of them may stop the counter from starting.
struct LeftoverLock {
    const char *name;
    QByteArray content;
};

void PrintTo(const LeftoverLock &l, std::ostream *os) { *os << l.name; }

class LeftoverLockFile : public SingleInstanceTest, public ::testing::WithParamInterface<LeftoverLock> {};

TEST_P(LeftoverLockFile, IsStale)
{
    {
        QFile f(lockPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().content);
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    SingleInstanceGuard g = guard();
    EXPECT_TRUE(g.tryAcquire());
}

INSTANTIATE_TEST_SUITE_P(
    Contents, LeftoverLockFile,
    ::testing::Values(LeftoverLock{"Empty", QByteArray()}, LeftoverLock{"Zeros", QByteArray(4096, '\0')},
                      LeftoverLock{"Garbage", QByteArray("\xff\xfe lock? \x01\x02\n\n\n")},
                      // A copy of a running counter's lock: its process id is alive (this very test),
                      // but nobody holds the copied file.
                      LeftoverLock{"CopiedFromARunningCounter",
                                   QByteArray::number(QCoreApplication::applicationPid())
                                       + "\nzelvio_platform_tests\n" + QSysInfo::machineHostName().toUtf8() + "\n"}),
    [](const ::testing::TestParamInfo<LeftoverLock> &i) { return std::string(i.param.name); });

TEST_F(SingleInstanceTest, AJustWrittenLockFileIsLeftToTheCounterThatIsStarting)
{
    QFile f(lockPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)); // created a moment ago, not locked yet
    f.close();
    SingleInstanceGuard g = guard();
    EXPECT_FALSE(g.tryAcquire());
}

// Run only as the child of the test below: takes the lock, says so, and waits to be killed.
TEST(DISABLED_SingleInstanceChild, HoldsTheLockUntilKilled)
{
    const QString folder = qEnvironmentVariable(kChildLockDir);
    ASSERT_FALSE(folder.isEmpty());
    SingleInstanceGuard guard(qEnvironmentVariable(kChildProgramDir), folder);
    ASSERT_TRUE(guard.tryAcquire());
    std::fputs("locked\n", stdout);
    std::fflush(stdout);
    QThread::sleep(60);
}

TEST_F(SingleInstanceTest, AnotherProcessIsSeenAtOnceAndItsCrashFreesTheLock)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildLockDir), m_locks.path());
    env.insert(QString::fromLatin1(kChildProgramDir), m_program.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=DISABLED_SingleInstanceChild.*")});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray out;
    while (!out.contains("locked\n") && child.waitForReadyRead(10000))
        out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("locked\n")) << out.toStdString();

    SingleInstanceGuard guard = this->guard();
    EXPECT_FALSE(guard.tryAcquire());

    // A counter that has simply been running for hours still owns its lock.
    QFile lockFile(guard.lockFilePath());
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-3 * 3600), QFileDevice::FileModificationTime));
    lockFile.close();
    EXPECT_FALSE(guard.tryAcquire());

    child.kill(); // a crash: the lock file stays behind
    ASSERT_TRUE(child.waitForFinished());
    ASSERT_TRUE(QFile::exists(guard.lockFilePath()));

    EXPECT_TRUE(guard.tryAcquire());
}

} // namespace
} // namespace zelvio::platform
