/*
 * Checks what runCommand does when a command fails, and when message boxes may appear relative to
 * open transactions. Commands run on programDm's connection; messages go through the
 * TransactionAwarePrompter in Pieces, which passes them on to DepthRecordingPrompter. That
 * recorder notes the transaction depth as each box arrives, so a box shown too early is seen as a
 * depth above 0. The tests compare the boxes, the log file and the nonplu_setup rows to tell user
 * errors, unexpected errors and programming errors apart.
 */
#include "context_test.h"

#include "datastore/dm.h"
#include "datastore/errors.h"
#include "session/run_command.h"
#include "util/errors.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace zelvio::session {
namespace {

// Records every box together with the number of transaction scopes open on the connection at the
// moment the box would have come up.
class DepthRecordingPrompter : public Prompter {
public:
    struct Box {
        QString text;
        int openTransactions;
        bool question;
    };

    void errorMessage(const QString &text) override { boxes.push_back({text, depth(), false}); }
    void normalMessage(const QString &text) override { boxes.push_back({text, depth(), false}); }
    bool question(const QString &text) override
    {
        // Answers yes without waiting, so a test can tell from the result that the question really
        // reached this prompter.
        boxes.push_back({text, depth(), true});
        return true;
    }
    void timedMessage(const QString &text, int) override { boxes.push_back({text, depth(), false}); }

    QStringList texts() const
    {
        QStringList out;
        for (const Box &b : boxes)
            out << b.text;
        return out;
    }

    // Not owned. It is null until SetUp has opened the connection, and the depth counts as 0 until
    // then.
    const datastore::Connection *connection = nullptr;
    std::vector<Box> boxes;

private:
    int depth() const { return connection ? connection->transactionDepth() : 0; }
};

// The program's arrangement: a data module that reports server errors through the transaction
// guard, on this test's database.
class CommandBoundaryTest : public test::DbTest {
protected:
    // The order matters: the base class prepares the database, programDm then opens its own
    // connection with the same settings, and the context is built last because it takes references
    // to the module and the pieces.
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        programDm = std::make_unique<datastore::TDM>(pieces.guard);
        ASSERT_TRUE(programDm->open(dm->MyCon.settings()));
        boxes.connection = &programDm->MyCon;
        context = std::make_unique<AppContext>(*programDm, pieces.guard, pieces.sounds, pieces.programs, folder.path());
    }
    // Undoes SetUp in reverse. The context was built on programDm and must go before it, and the
    // base class comes last, when this connection is gone.
    void TearDown() override
    {
        context.reset();
        programDm.reset();
        DbTest::TearDown();
    }

    datastore::Connection &connection() { return programDm->MyCon; }
    // The prefix is the table's key, so adding the same one twice is how these tests provoke a
    // real server error.
    void addDefinition(const QString &prefix)
    {
        connection().exec(QStringLiteral("insert into nonplu_setup (NPLU_NO, NPLU_BARKODTIP, NPLU_PLUBOYUT, "
                                         "NPLU_FMBOYUT, NPLU_FMTURU) values (:NO, 'EAN-13', 5, 5, 'Miktar')"),
                          {{QStringLiteral("NO"), prefix}});
    }
    int definitions() { return scalar(QStringLiteral("select count(*) from nonplu_setup")).toInt(); }
    // Gives an empty text when the file cannot be opened, so a log that was never created counts
    // as empty.
    QString log() const
    {
        QFile f(QDir(folder.path()).filePath(QStringLiteral("Zelvio.Log")));
        // The log is written in the Turkish Windows code page.
        return f.open(QIODevice::ReadOnly) ? QStringDecoder("windows-1254").decode(f.readAll()) : QString();
    }

    // Bundles what the context needs besides the data module. The guard is built around the
    // recording prompter and handed to both the data module and the context, so server errors and
    // ordinary messages are held back by the same object.
    struct Pieces {
        explicit Pieces(Prompter &inner) : guard(inner) {}
        TransactionAwarePrompter guard;
        platform::RecordingSoundPlayer sounds;
        platform::RecordingProgramRunner programs;
    };

    QTemporaryDir folder;
    DepthRecordingPrompter boxes;
    // Must stay below boxes: the guard keeps to that prompter, and members are destroyed in
    // reverse order, so the guard goes first.
    Pieces pieces{boxes};
    std::unique_ptr<datastore::TDM> programDm;
    std::unique_ptr<AppContext> context;
};

TEST_F(CommandBoundaryTest, TheDepthOfOpenTransactionsIsReadFromTheConnection)
{
    EXPECT_EQ(context->session().transactionDepth(), 0);
    {
        datastore::Transaction t(connection());
        addDefinition(QStringLiteral("27"));
        EXPECT_EQ(context->session().transactionDepth(), 1);
        {
            // A helper's own scope inside the command's: the depth counts both, not just "open".
            datastore::Transaction inner(connection());
            EXPECT_EQ(context->session().transactionDepth(), 2);
            inner.commit();
        }
        EXPECT_EQ(context->session().transactionDepth(), 1);
        t.commit();
    }
    EXPECT_EQ(context->session().transactionDepth(), 0);
    {
        // This scope ends without a commit, so its row is rolled back and the depth still returns
        // to 0. Only "27" remains, which makes the count 1.
        datastore::Transaction t(connection());
        addDefinition(QStringLiteral("28"));
    }
    EXPECT_EQ(context->session().transactionDepth(), 0);
    EXPECT_EQ(definitions(), 1);
}

TEST_F(CommandBoundaryTest, AServerErrorInsideATransactionIsShownAfterTheRollback)
{
    // Added outside a transaction, so it stands before the command begins and is not touched by
    // the command's rollback.
    addDefinition(QStringLiteral("27"));
    const bool finished = runCommand(*context, [&] {
        datastore::Transaction t(connection());
        addDefinition(QStringLiteral("28"));
        addDefinition(QStringLiteral("27")); // the prefix is the key: the server refuses it
        t.commit();
    });
    EXPECT_FALSE(finished);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(QStringLiteral("Benzersiz veri kabul eden alana")))
        << boxes.boxes[0].text.toStdString();
    // Recorded as the box arrived. A value of 1 would mean the user was kept waiting while the
    // command still held its rows.
    EXPECT_EQ(boxes.boxes[0].openTransactions, 0);
    EXPECT_EQ(definitions(), 1); // "28" went with the rollback
    // The number must outlive the rollback, which sends the server a further statement before
    // anyone reads it here.
    EXPECT_EQ(programDm->lastErrorNumber(), 1062);
    // A refused row is an ordinary server error, so the log may not call it a programming error.
    EXPECT_FALSE(log().contains(QStringLiteral("Programlama"))) << log().toStdString();

    // The program goes on: the next command works on the same connection.
    EXPECT_TRUE(runCommand(*context, [&] {
        datastore::Transaction t(connection());
        addDefinition(QStringLiteral("29"));
        t.commit();
    }));
    // "27" from the start and "29" from this command; a leftover transaction or the lost "28"
    // would change the count.
    EXPECT_EQ(definitions(), 2);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

// An exception of no known kind takes both ways out: its text is shown to the user and written to
// the log after a "|". The row added before the throw is gone, because unwinding ends the
// transaction without a commit.
TEST_F(CommandBoundaryTest, AnUnexpectedErrorIsLoggedAndShownAfterTheRollback)
{
    const bool finished = runCommand(*context, [&] {
        datastore::Transaction t(connection());
        addDefinition(QStringLiteral("27"));
        throw std::runtime_error("beklenmeyen durum");
    });
    EXPECT_FALSE(finished);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("beklenmeyen durum"));
    EXPECT_EQ(boxes.boxes[0].openTransactions, 0);
    EXPECT_EQ(definitions(), 0);
    EXPECT_TRUE(log().contains(QStringLiteral("|beklenmeyen durum")));
}

TEST_F(CommandBoundaryTest, ErrorsMeantForTheUserAreShownWithoutLogging)
{
    struct Case {
        const char *name;
        std::function<void()> handler;
        QString shown; // empty: nothing more to show
    };
    const Case cases[] = {
        {"file", [] { throw util::FileError(QStringLiteral("Dosya yazılamadı")); }, QStringLiteral("Dosya yazılamadı")},
        {"number", [] { throw util::ConversionError(QStringLiteral("'x' sayı değil")); },
         QStringLiteral("'x' sayı değil")},
        {"already shown", [] { throw datastore::SilentAbort(); }, QString()},
    };
    for (const Case &c : cases) {
        // Boxes pile up in the recorder, so they are cleared to keep one case's box out of the
        // next.
        boxes.boxes.clear();
        EXPECT_FALSE(runCommand(*context, c.handler)) << c.name;
        EXPECT_EQ(boxes.texts(), c.shown.isEmpty() ? QStringList() : QStringList{c.shown}) << c.name;
    }
    // Checked once after the loop, since the cases share one log file and none of them may write
    // to it.
    EXPECT_TRUE(log().isEmpty()) << log().toStdString();
    EXPECT_TRUE(runCommand(*context, [] {}));
}

// The inner runCommand catches its own exception, so the outer command carries on and commits: the
// row stays and the count is 1. The box raised inside is held until the outer transaction has
// ended. The nesting itself goes only to the log, which is why a single box is expected.
TEST_F(CommandBoundaryTest, ACommandInsideAnOpenTransactionIsAProgrammingErrorAndItsBoxWaits)
{
    runCommand(*context, [&] {
        datastore::Transaction t(connection());
        addDefinition(QStringLiteral("27"));
        runCommand(*context, [] { throw std::runtime_error("iç hata"); });
        // The inner boundary may not show its box while this transaction holds its rows.
        EXPECT_TRUE(boxes.boxes.empty());
        t.commit();
    });
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("iç hata"));
    EXPECT_EQ(boxes.boxes[0].openTransactions, 0);
    EXPECT_EQ(definitions(), 1);
    EXPECT_TRUE(log().contains(QStringLiteral("Programlama hatası"))) << log().toStdString();
}

TEST_F(CommandBoundaryTest, AQuestionInsideATransactionIsAskedButReported)
{
    bool answer = false;
    runCommand(*context, [&] {
        datastore::Transaction t(connection());
        addDefinition(QStringLiteral("27"));
        // Unlike a message, a question cannot be put off, because the code needs the answer to go
        // on. It is asked with the transaction open, and the log entry is what points the
        // developer to it.
        answer = context->prompter().question(QStringLiteral("Devam edilsin mi?"));
        t.commit();
    });
    EXPECT_TRUE(answer);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].question);
    EXPECT_TRUE(log().contains(QStringLiteral("Programlama hatası"))) << log().toStdString();
}

// Here a message is held although no runCommand surrounds it. The commit alone does not release
// it; it takes the event loop, which qWaitFor runs for up to 2 seconds.
TEST_F(CommandBoundaryTest, AMessageHeldWithoutABoundaryComesRightAfterTheHandler)
{
    {
        datastore::Transaction t(connection());
        context->prompter().normalMessage(QStringLiteral("Kaydedildi"));
        EXPECT_TRUE(boxes.boxes.empty());
        t.commit();
    }
    // Nobody drew the boundary here; the event loop's next turn shows the message.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.boxes.empty(); }, 2000));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Kaydedildi"));
    EXPECT_EQ(boxes.boxes[0].openTransactions, 0);
}

} // namespace
} // namespace zelvio::session
