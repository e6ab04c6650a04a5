/*
 * Lets two sessions work on the same rows and checks what happens when the later one saves. The
 * second session opens a dataset and starts editing, the first changes or deletes the row with
 * plain SQL, and then the second posts. Changes to other columns of a product are left alone,
 * while a deleted row or a change to the edited column shows a message, throws SilentAbort and
 * refreshes the list. The order matters: the row has to be read by the second session before the
 * first one touches it.
 */
#include "db_test.h"
#include "datastore/errors.h"
#include "util/fixed_point.h"

using namespace zelvio::datastore;
using zelvio::test::DbTest;
using zelvio::util::Money;

// Two tills on one database: `dm` is the counter that sells, `second` the back office that has the
// product list open.
class ChangedRowTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        openSecondSession();
    }
    // Writes just the movement; the stock in urunler is changed by the database's triggers.
    void sell(int product, int quantity)
    {
        db().exec(QStringLiteral("insert into islem (ISLEM_TURU, ISLEM_URUNREF, ISLEM_MIKTAR) values ('Satış', :P, :M)"),
                  {{QStringLiteral("P"), product}, {QStringLiteral("M"), quantity}});
    }
    // Reads through the first session, so it shows what the database holds and not what the second
    // till's dataset has in memory.
    Money priceOf(int product)
    {
        return scalar(QStringLiteral("select URUN_SATISFIYAT from urunler where URUN_ID = :I"), {{QStringLiteral("I"), product}})
            .value<Money>();
    }
    // The product list of the second till, on `product`, in editing.
    Dataset &editInSecond(int product)
    {
        // The values read here are the ones post() later compares with, so the other till's change
        // has to come after this call. The dataset belongs to `second`; the caller merely gets a
        // reference.
        Dataset &u = *second->mqUrunler;
        u.open();
        EXPECT_TRUE(u.locate(QStringLiteral("URUN_ID"), product));
        u.edit();
        return u;
    }
};

TEST_F(ChangedRowTest, SaleWhileTheProductIsOpenKeepsTheStockTheTriggersWrote)
{
    const int p = addProduct(QStringLiteral("869"), QStringLiteral("Çay"), 10, 10);
    Dataset &u = editInSecond(p);
    sell(p, 3);
    ASSERT_DOUBLE_EQ(stockOf(p), 7);

    // The dataset still holds the stock of 10 it read before 3 were sold. If post() wrote the
    // whole row, that 10 would replace the 7 from the trigger.
    u.setValue(QStringLiteral("URUN_SATISFIYAT"), QVariant::fromValue(Money::parseDb(u"12.5")));
    u.post();

    EXPECT_DOUBLE_EQ(stockOf(p), 7);
    EXPECT_EQ(priceOf(p), Money::parseDb(u"12.5"));
    // The saved row shows what the database holds now.
    EXPECT_DOUBLE_EQ(u.value(QStringLiteral("URUN_MIKTAR")).toDouble(), 7);
    EXPECT_TRUE(secondPrompter.shown.empty());
}

TEST_F(ChangedRowTest, ProductDeletedByAnotherTillIsNotWrittenAndTheListIsRefreshed)
{
    const int p = addProduct(QStringLiteral("869"), QStringLiteral("Çay"), 10, 10);
    const int other = addProduct(QStringLiteral("870"), QStringLiteral("Kahve"), 20, 5);
    Dataset &u = editInSecond(p);
    db().exec(QStringLiteral("delete from urunler where URUN_ID = :I"), {{QStringLiteral("I"), p}});

    u.setValue(QStringLiteral("URUN_TANIM"), QStringLiteral("Siyah Çay"));
    // The user has already been told by the time this is thrown, so the exception just ends the
    // action and carries no message to show again.
    EXPECT_THROW(u.post(), SilentAbort);

    ASSERT_EQ(secondPrompter.shown.size(), 1u);
    EXPECT_EQ(secondPrompter.last(), QStringLiteral("Kayıt başka bir kullanıcı tarafından değiştirilmiş ya da silinmiş. Liste yenilenecek."));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from urunler")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from urunler where URUN_TANIM = 'Siyah Çay'")).toInt(), 0);
    // The failed edit is given up, not kept open: the list is read again and stands on the
    // remaining product.
    EXPECT_EQ(u.state(), Dataset::State::Browse);
    EXPECT_EQ(u.recordCount(), 1);
    EXPECT_EQ(u.value(QStringLiteral("URUN_ID")).toInt(), other);
    EXPECT_EQ(second->lastErrorText(), rowChangedText());
}

TEST_F(ChangedRowTest, ColumnChangedByAnotherTillIsNotOverwritten)
{
    const int p = addProduct(QStringLiteral("869"), QStringLiteral("Çay"), 10, 10);
    Dataset &u = editInSecond(p);
    db().exec(QStringLiteral("update urunler set URUN_SATISFIYAT = 11 where URUN_ID = :I"), {{QStringLiteral("I"), p}});

    // The list read 10, the database now has 11, and the same column is to become 12.5. Saving
    // would silently undo the other till's price.
    u.setValue(QStringLiteral("URUN_SATISFIYAT"), 12.5);
    EXPECT_THROW(u.post(), SilentAbort);
    EXPECT_EQ(secondPrompter.last(), rowChangedText());
    EXPECT_EQ(priceOf(p), Money::fromInt(11));
    // Refreshed: the list shows the other till's price, and a new edit now succeeds.
    EXPECT_EQ(u.value(QStringLiteral("URUN_SATISFIYAT")).value<Money>(), Money::fromInt(11));
    // After the refresh 11 is the value read, so the same change no longer conflicts.
    u.edit();
    u.setValue(QStringLiteral("URUN_SATISFIYAT"), 12.5);
    u.post();
    EXPECT_EQ(priceOf(p), Money::parseDb(u"12.5"));
}

TEST_F(ChangedRowTest, DeleteOfARowAnotherTillDeletedSaysSo)
{
    const int p = addProduct(QStringLiteral("869"));
    Dataset &u = *second->mqUrunler;
    u.open();
    db().exec(QStringLiteral("delete from urunler where URUN_ID = :I"), {{QStringLiteral("I"), p}});
    // No edit comes before this: the deletion itself has to notice that it found no row.
    EXPECT_THROW(u.remove(), SilentAbort);
    EXPECT_EQ(secondPrompter.last(), rowChangedText());
    EXPECT_TRUE(u.isEmpty());
}

TEST_F(ChangedRowTest, HandWrittenUpdateChecksTheRowCountToo)
{
    Dataset &f = *second->mqFirma;
    f.open();
    ASSERT_EQ(f.recordCount(), 1);
    // Saved without a change: the row is found although nothing in it changes (found rows, not
    // changed rows, are counted), so this is no conflict.
    f.edit();
    f.post();
    EXPECT_TRUE(secondPrompter.shown.empty());

    f.edit();
    // Changes a different column from the one edited below, and it is a conflict all the same. In
    // the product list a change to another column, such as the stock, is let through.
    db().exec(QStringLiteral("update firma_bilgileri set FIRMA_ADI = 'BAŞKA ADI'"));
    f.setValue(QStringLiteral("TELEFON"), QStringLiteral("0212 000 00 00"));
    EXPECT_THROW(f.post(), SilentAbort);
    EXPECT_EQ(secondPrompter.last(), rowChangedText());
    EXPECT_EQ(f.value(QStringLiteral("FIRMA_ADI")).toString(), QStringLiteral("BAŞKA ADI"));
    EXPECT_TRUE(scalar(QStringLiteral("select TELEFON from firma_bilgileri")).toString() != QStringLiteral("0212 000 00 00"));
}

TEST_F(ChangedRowTest, ConflictInsideATransactionIsShownAfterTheRollback)
{
    const int p = addProduct(QStringLiteral("869"), QStringLiteral("Çay"), 10, 10);
    Dataset &u = editInSecond(p);
    db().exec(QStringLiteral("delete from urunler where URUN_ID = :I"), {{QStringLiteral("I"), p}});
    try {
        Transaction t(second->MyCon);
        second->MyCon.exec(QStringLiteral("insert into markalar (MARKA_ADI) values ('geri alınacak')"));
        u.setValue(QStringLiteral("URUN_TANIM"), QStringLiteral("Siyah Çay"));
        // Throws inside the transaction, so commit() is not reached and leaving the block rolls
        // back the brand inserted above.
        u.post();
        t.commit();
        ADD_FAILURE() << "the post should have failed";
    } catch (const SilentAbort &) {
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from markalar")).toInt(), 0);
    ASSERT_EQ(secondPrompter.shown.size(), 1u);
    // A message shown inside the transaction would keep its locks for as long as the user takes to
    // answer, and hold up the other tills.
    EXPECT_FALSE(secondPrompter.shown[0].inTransaction);
    EXPECT_EQ(secondPrompter.last(), rowChangedText());
}

TEST_F(ChangedRowTest, UnchangedColumnsAreNotWritten)
{
    const int p = addProduct(QStringLiteral("869"), QStringLiteral("Çay"), 10, 10);
    Dataset &u = editInSecond(p);
    QStringList statements;
    // Set after the product was opened, so the list starts with what the edits below send.
    second->MyCon.setStatementLog([&](const QString &sql) { statements << sql; });
    // Values equal to those read, handed in as other types, are no change.
    u.setValue(QStringLiteral("URUN_SATISFIYAT"), 10.0);
    u.setValue(QStringLiteral("URUN_KDV"), 20.0);
    u.setValue(QStringLiteral("URUN_TANIM"), QStringLiteral("Çay"));
    u.post();
    for (const QString &sql : statements)
        EXPECT_FALSE(sql.startsWith(QStringLiteral("UPDATE"), Qt::CaseInsensitive)) << sql.toStdString();

    statements.clear();
    u.edit();
    u.setValue(QStringLiteral("URUN_TANIM"), QStringLiteral("Siyah Çay"));
    u.post();
    // Matches the word anywhere in a statement, in any case, so exactly one statement of the whole
    // save may contain it.
    const QStringList updates = statements.filter(QStringLiteral("UPDATE"), Qt::CaseInsensitive);
    ASSERT_EQ(updates.size(), 1);
    // Searches the whole statement, so the stock may not appear in its condition either. That is
    // what lets a sale at another till pass without a conflict.
    EXPECT_FALSE(updates[0].contains(QStringLiteral("URUN_MIKTAR")));
    EXPECT_FALSE(updates[0].contains(QStringLiteral("URUN_SATISFIYAT")));
}
