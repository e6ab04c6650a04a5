// The bulk delete of movements: the rows of the chosen kinds go, stock stays, all or nothing, and the
// stock triggers work again afterwards on every path.
#include "db_test.h"

#include "backoffice/transaction_purge.h"
#include "datastore/errors.h"
#include "util/user_error.h"

#include <gtest/gtest.h>

namespace zelvio::backoffice {
namespace {

class TransactionPurgeTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char *barcode : {"P1", "P2"}) {
            products << int(db().exec(QStringLiteral("insert into urunler (URUN_BARKOD, URUN_TANIM, URUN_MIKTAR) "
                                                     "values (:B, :B, 100)"),
                                      {{QStringLiteral("B"), QString::fromLatin1(barcode)}})
                                .insertId);
        }
        // Every kind on both products, through the triggers, so the stock has moved.
        for (const QString &kind : transactionKinds()) {
            for (int product : std::as_const(products))
                move(kind, product, 3);
        }
    }
    void move(const QString &kind, int product, int quantity)
    {
        db().exec(QStringLiteral("insert into islem (ISLEM_TURU, ISLEM_URUNREF, ISLEM_MIKTAR, ISLEM_TARIH) "
                                 "values (:T, :U, :M, CURDATE())"),
                  {{QStringLiteral("T"), kind}, {QStringLiteral("U"), product}, {QStringLiteral("M"), quantity}});
    }
    QStringList stocks()
    {
        QStringList s;
        for (const datastore::Row &r : db().query(QStringLiteral("select URUN_MIKTAR from urunler order by URUN_ID")).rows)
            s << r[0].toString();
        return s;
    }
    QStringList kindsLeft()
    {
        QStringList s;
        for (const datastore::Row &r :
             db().query(QStringLiteral("select distinct ISLEM_TURU from islem order by ISLEM_TURU")).rows)
            s << r[0].toString();
        return s;
    }
    // After any purge the triggers are on: a sale moves the stock of its product.
    void expectStockMovesAgain()
    {
        EXPECT_TRUE(scalar(QStringLiteral("select @disable_trigger is null")).toBool());
        const QString before = stocks().front();
        move(QStringLiteral("Satış"), products.front(), 2);
        EXPECT_EQ(stocks().front().toDouble(), before.toDouble() - 2);
    }

    QList<int> products;
};

TEST_F(TransactionPurgeTest, TheChosenKindsGoAndEveryStockStaysAsItWas)
{
    const QStringList stockBefore = stocks();
    ASSERT_EQ(stockBefore, (QStringList{"100", "100"})); // 3 in twice, 3 out twice

    EXPECT_EQ(purgeTransactions(db(), {QStringLiteral("Satış")}), 2);
    EXPECT_EQ(stocks(), stockBefore);
    EXPECT_EQ(kindsLeft(), (QStringList{"Alım", "Alım İade", "Satış İade"}));

    // Given in any order, the rest go the same way.
    EXPECT_EQ(purgeTransactions(db(), {QStringLiteral("Alım İade"), QStringLiteral("Satış İade"), QStringLiteral("Alım")}), 6);
    EXPECT_EQ(stocks(), stockBefore);
    EXPECT_TRUE(kindsLeft().isEmpty());
    expectStockMovesAgain();
}

TEST_F(TransactionPurgeTest, AFailurePartWayDeletesNothingAndTheTriggersComeBackOn)
{
    // The server refuses one purchase row, after the sales were already deleted in the same run.
    db().exec(QStringLiteral("CREATE TRIGGER islem_silinemez BEFORE DELETE ON islem FOR EACH ROW "
                             "BEGIN IF OLD.ISLEM_TURU = 'Alım' AND OLD.ISLEM_URUNREF = %1 THEN "
                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'silinemez'; END IF; END")
                  .arg(products.back()));
    const QStringList stockBefore = stocks();
    EXPECT_THROW(purgeTransactions(db(), {QStringLiteral("Satış"), QStringLiteral("Alım")}), std::exception);
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral("silinemez")));
    db().exec(QStringLiteral("DROP TRIGGER islem_silinemez"));

    EXPECT_EQ(scalar(QStringLiteral("select count(*) from islem")).toInt(), 8);
    EXPECT_EQ(stocks(), stockBefore);
    expectStockMovesAgain();
}

TEST_F(TransactionPurgeTest, NothingChosenOrAKindNotOfferedIsRefusedBeforeAnyRowGoes)
{
    try {
        purgeTransactions(db(), {});
        ADD_FAILURE() << "nothing chosen was accepted";
    } catch (const util::UserError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("En az bir tane işlem türü seçmelisiniz."));
    }
    EXPECT_THROW(purgeTransactions(db(), {QStringLiteral("Satış"), QStringLiteral("Satış' or 1=1 -- ")}),
                 datastore::UsageError);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from islem")).toInt(), 8);
    EXPECT_TRUE(scalar(QStringLiteral("select @disable_trigger is null")).toBool());
}

} // namespace
} // namespace zelvio::backoffice
