// A till killed while it records sales, and its data folder copied or moved afterwards (copying the
// folder is how shops back up): every copy must recover on its own files.
#include "safety_child.h"

#include "qt_printers.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zelvio::test {
namespace {

// "tamam Kavrena tables triggers rows checksum" → rows, or -1 when the database did not open.
qint64 committedRows(const ChildRun &run)
{
    for (const QString &line : run.lines()) {
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() >= 5 && parts[0] == QLatin1String("tamam"))
            return parts[4].toLongLong();
    }
    return -1;
}

class CrashRecovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_original = QDir(m_root.path()).filePath(QStringLiteral("dukkan"));
        ASSERT_TRUE(QDir().mkpath(m_original));
        const ChildRun setup = runSetup({QStringLiteral("--dir"), m_original});
        ASSERT_EQ(setup.exitCode, 0) << setup.err.toStdString();
    }

    // Records sales in the original folder and kills the writer with SIGKILL in the middle of it.
    // Returns the number of rows the writer had seen committed.
    qint64 killWhileWriting()
    {
        auto writer = startChild(QStringLiteral("yaz"), {m_original});
        qint64 seen = 0;
        QByteArray out;
        static const QRegularExpression done(QStringLiteral("islendi (\\d+)"));
        while (seen < 400 && writer->waitForReadyRead(60000)) {
            out += writer->readAllStandardOutput();
            auto matches = done.globalMatch(QString::fromUtf8(out));
            while (matches.hasNext())
                seen = matches.next().captured(1).toLongLong();
        }
        writer->kill(); // SIGKILL: no shutdown, the redo log holds what the files do not
        writer->waitForFinished();
        return seen;
    }

    QTemporaryDir m_root;
    QString m_original;
};

TEST_F(CrashRecovery, ACopyRecoversOnItsOwnFilesAndTheOriginalIsUntouched)
{
    const qint64 committed = killWhileWriting();
    ASSERT_GE(committed, 400) << "the writer never got going";

    const QString copy = QDir(m_root.path()).filePath(QStringLiteral("kopya"));
    ASSERT_TRUE(copyFolder(m_original, copy));
    const auto before = folderHashes(m_original);

    const ChildRun copied = runChild(QStringLiteral("durum"), {copy, QStringLiteral("Kavrena")});
    EXPECT_GE(committedRows(copied), committed) << copied.out.toStdString() << copied.err.toStdString();
    EXPECT_EQ(folderHashes(m_original), before) << "starting the copy wrote into the original folder";

    const ChildRun original = runChild(QStringLiteral("durum"), {m_original, QStringLiteral("Kavrena")});
    EXPECT_GE(committedRows(original), committed) << original.out.toStdString() << original.err.toStdString();
}

TEST_F(CrashRecovery, AMovedFolderStartsAndKeepsEveryCommittedRow)
{
    const qint64 committed = killWhileWriting();
    ASSERT_GE(committed, 400);

    const QString moved = QDir(m_root.path()).filePath(QStringLiteral("tasindi"));
    ASSERT_TRUE(QDir().rename(m_original, moved));

    const ChildRun run = runChild(QStringLiteral("durum"), {moved, QStringLiteral("Kavrena")});
    EXPECT_GE(committedRows(run), committed) << run.out.toStdString() << run.err.toStdString();
    // And the moved folder keeps working after its recovery.
    const ChildRun again = runChild(QStringLiteral("durum"), {moved, QStringLiteral("Kavrena")});
    EXPECT_EQ(committedRows(again), committedRows(run));
}

} // namespace
} // namespace zelvio::test
