#include "platform/single_instance.h"

#include "qt_printers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <gtest/gtest.h>

namespace zelvio::platform {
namespace {

const char *const kChildLockDir = "ZELVIO_TEST_LOCK_DIR";

TEST(SingleInstanceGuard, SecondGuardFailsUntilTheFirstIsReleased)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SingleInstanceGuard first(dir.path());
    SingleInstanceGuard second(dir.path());

    ASSERT_TRUE(first.tryAcquire());
    EXPECT_TRUE(first.isHeld());
    EXPECT_FALSE(second.tryAcquire());
    EXPECT_FALSE(second.isHeld());

    first.release();
    EXPECT_FALSE(first.isHeld());
    EXPECT_TRUE(second.tryAcquire());

    SingleInstanceGuard third(dir.path());
    EXPECT_FALSE(third.tryAcquire());
}

TEST(SingleInstanceGuard, DefaultLockIsPerUserAndNamedForTheProgram)
{
    SingleInstanceGuard guard;
    EXPECT_TRUE(guard.lockFilePath().endsWith(QStringLiteral("/Zelvio.lock"))) << guard.lockFilePath().toStdString();
    EXPECT_TRUE(guard.lockFilePath().startsWith(SingleInstanceGuard::defaultFolder()));
}

// Run only as the child of the test below: takes the lock, says so, and waits to be killed.
TEST(DISABLED_SingleInstanceChild, HoldsTheLockUntilKilled)
{
    const QString folder = qEnvironmentVariable(kChildLockDir);
    ASSERT_FALSE(folder.isEmpty());
    SingleInstanceGuard guard(folder);
    ASSERT_TRUE(guard.tryAcquire());
    std::fputs("locked\n", stdout);
    std::fflush(stdout);
    QThread::sleep(60);
}

TEST(SingleInstanceGuard, AnotherProcessIsSeenAtOnceAndItsCrashFreesTheLock)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildLockDir), dir.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=DISABLED_SingleInstanceChild.*")});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray out;
    while (!out.contains("locked\n") && child.waitForReadyRead(10000))
        out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("locked\n")) << out.toStdString();

    SingleInstanceGuard guard(dir.path());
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
