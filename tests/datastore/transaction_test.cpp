/*
 * Checks nested transaction scopes against the database: a Transaction opened inside another can
 * be undone alone, but its work lasts only if the outermost one commits. A scope left without
 * commit rolls back, so the braces in these tests decide what is undone and when. A failed
 * statement puts its message in the prompter and throws SilentAbort, and the message appears once
 * the transaction is closed. Later tests break the transaction on the server's side and expect the
 * remaining scopes to fail.
 */
#include "db_test.h"
#include "datastore/errors.h"

using namespace zelvio::datastore;
using zelvio::test::DbTest;

// Scopes write brand rows; what survives is read back from the database.
class TransactionTest : public DbTest {
protected:
    // Uses the same connection as the scopes, so the row belongs to the innermost scope open at
    // the time.
    void write(const char *name)
    {
        db().exec(QStringLiteral("insert into markalar (MARKA_ADI) values (:N)"), {{QStringLiteral("N"), QString::fromUtf8(name)}});
    }
    // Sorting by MARKA_ID lets the expected lists be written in the order of the inserts. Called
    // inside a scope, it also sees rows that are not committed yet.
    QStringList stored()
    {
        QStringList names;
        for (const Row &r : db().query(QStringLiteral("select MARKA_ADI from markalar order by MARKA_ID")).rows)
            names << r[0].toString();
        return names;
    }
};

TEST_F(TransactionTest, InnerScopeRolledBackInsideACommittedOuterScope)
{
    {
        Transaction outer(db());
        write("dış önce");
        {
            Transaction inner(db());
            EXPECT_EQ(db().transactionDepth(), 2);
            write("iç");
        } // left without commit
        // The inner scope went back only to its own start: "iç" is gone, "dış önce" is still
        // pending, and the outer scope can go on writing.
        EXPECT_EQ(db().transactionDepth(), 1);
        write("dış sonra");
        outer.commit();
    }
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(stored(), (QStringList{"dış önce", "dış sonra"}));
}

TEST_F(TransactionTest, OuterRollbackRemovesTheCommittedInnerWorkToo)
{
    {
        Transaction outer(db());
        write("dış");
        {
            Transaction inner(db());
            write("iç");
            // An inner commit only hands the row to the outer scope; the outer one ends without
            // commit below and takes both rows with it.
            inner.commit();
        }
        EXPECT_EQ(stored(), (QStringList{"dış", "iç"})); // visible inside the transaction
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(TransactionTest, ThreeLevelsEachUndoOnlyTheirOwnWork)
{
    // In the last row "3" is committed into level 2, which is then rolled back, so it disappears
    // together with "2" and only "1" and "1b" remain.
    struct Case {
        const char *name;
        bool commitMiddle;
        bool commitInnermost;
        QStringList expected;
    } cases[] = {
        {"all committed", true, true, {"1", "2", "3", "1b"}},
        {"innermost rolled back", true, false, {"1", "2", "1b"}},
        {"middle rolled back after its inner committed", false, true, {"1", "1b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Runs outside any scope, so it takes effect at once; the rows of the previous case were
        // committed by its level 1 and would otherwise still be there.
        db().exec(QStringLiteral("delete from markalar"));
        {
            Transaction level1(db());
            write("1");
            {
                Transaction level2(db());
                write("2");
                {
                    Transaction level3(db());
                    EXPECT_EQ(db().transactionDepth(), 3);
                    write("3");
                    // When the commit is skipped, the closing brace does the rollback.
                    if (c.commitInnermost)
                        level3.commit();
                }
                if (c.commitMiddle)
                    level2.commit();
            }
            // Written after both inner scopes are closed, to show that level 1 is still usable
            // whichever way they ended.
            write("1b");
            level1.commit();
        }
        EXPECT_EQ(stored(), c.expected);
    }
}

TEST_F(TransactionTest, ErrorInsideAnInnerScopeLeavesTheOuterUsableAndIsShownAfterTheCommit)
{
    {
        Transaction outer(db());
        write("önce");
        // The try block encloses the inner scope, so the exception unwinds and rolls back that
        // scope before the handler runs; "iç" is lost with the failed insert.
        try {
            Transaction inner(db());
            write("iç");
            db().exec(QStringLiteral("insert into urunler (URUN_BARKOD) values (NULL)")); // NOT NULL
            inner.commit();
            ADD_FAILURE() << "the insert should have failed";
        } catch (const SilentAbort &) {
        }
        // Held back while the transaction is open.
        EXPECT_TRUE(prompter.shown.empty());
        write("sonra");
        outer.commit();
    }
    EXPECT_EQ(stored(), (QStringList{"önce", "sonra"}));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("'URUN_BARKOD' alanı boş olamaz"));
    EXPECT_FALSE(prompter.shown[0].inTransaction);
}

TEST_F(TransactionTest, ServerErrorInsideATransactionIsShownAfterTheRollback)
{
    try {
        // Declared inside the try block so that the rollback is over before the checks after the
        // handler.
        Transaction t(db());
        write("geri alınacak");
        db().exec(QStringLiteral("select * from yok_boyle_tablo"));
        t.commit();
    } catch (const SilentAbort &) {
    }
    EXPECT_TRUE(stored().isEmpty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_FALSE(prompter.shown[0].inTransaction);
    EXPECT_TRUE(prompter.last().startsWith(QStringLiteral("Gerçekleştirilmek istenen işlem için tablo bulunamadı.")));
}

TEST_F(TransactionTest, TransactionEndedByTheServerMakesTheOuterCommitFailLoudly)
{
    // A statement that commits by itself ends the transaction on the server as a deadlock does;
    // the scopes still count as open and must not pretend the later work is part of it.
    write("önce");
    try {
        Transaction outer(db());
        write("dış");
        {
            Transaction inner(db());
            // The implicit commit makes "dış" permanent, and no later rollback can remove it. The
            // checks below therefore look for single names instead of comparing the whole list.
            db().exec(QStringLiteral("create table ara_tablo (a int)")); // commits implicitly
            EXPECT_TRUE(db().transactionBroken());
            // Sent now, the row would be stored on its own, outside any transaction, so the write
            // has to be refused.
            EXPECT_THROW(write("bozuk işlemde"), SilentAbort);
            EXPECT_THROW(inner.commit(), SilentAbort);
        }
        EXPECT_EQ(db().transactionDepth(), 1);
        outer.commit();
        ADD_FAILURE() << "the outer commit should have failed";
    } catch (const SilentAbort &) {
    }
    // The broken mark goes away with the last scope; otherwise the write of "sonra" below would be
    // refused too.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_FALSE(db().transactionBroken());
    // Nothing after the break was written; the session works again.
    EXPECT_FALSE(stored().contains(QStringLiteral("bozuk işlemde")));
    write("sonra");
    EXPECT_TRUE(stored().contains(QStringLiteral("sonra")));
    ASSERT_FALSE(prompter.shown.empty());
    for (const auto &box : prompter.shown) {
        EXPECT_EQ(box.text, transactionEndedText());
        EXPECT_FALSE(box.inTransaction);
    }
}

TEST_F(TransactionTest, DeadlockNumberMarksTheTransactionBroken)
{
    // The server reports a deadlock after rolling the whole transaction back; a signalled 1213 goes
    // through the same path without needing two threads.
    try {
        Transaction outer(db());
        write("dış");
        try {
            Transaction inner(db());
            // SIGNAL only raises the error number and rolls nothing back on the server, so "dış"
            // is still pending after it.
            db().exec(QStringLiteral("SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213, MESSAGE_TEXT = 'Deadlock found'"));
        } catch (const SilentAbort &) {
        }
        EXPECT_TRUE(db().transactionBroken());
        outer.commit();
        ADD_FAILURE() << "the outer commit should have failed";
    } catch (const SilentAbort &) {
    }
    EXPECT_FALSE(db().inTransaction());
    // The closing ROLLBACK went out although the scopes knew the transaction was broken.
    EXPECT_TRUE(stored().isEmpty());
    // One message for the deadlock itself and one for the outer commit that was refused because of
    // it.
    EXPECT_EQ(prompter.texts().size(), 2);
    EXPECT_EQ(prompter.texts().last(), transactionEndedText());
}

TEST_F(TransactionTest, ScopesOutOfOrderAreAProgrammingError)
{
    Transaction outer(db());
    Transaction inner(db());
    // The refused commit must leave both scopes as they were: the inner one still commits and the
    // outer one still rolls back.
    EXPECT_THROW(outer.commit(), UsageError);
    inner.commit();
    outer.rollback();
    EXPECT_FALSE(db().inTransaction());
    // A scope that has ended cannot be committed afterwards.
    EXPECT_THROW(outer.commit(), UsageError);
}
