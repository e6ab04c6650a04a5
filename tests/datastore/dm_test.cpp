/*
 * Checks the data module: its receipt and count tables, the way a server error travels to the
 * user, and the permission query. A failing statement shows one box, is logged and ends in
 * SilentAbort, while the session stays usable. `prompter.shown` and `exitCalls` add up over a
 * whole test, so later expectations include the earlier steps and the order of the steps matters.
 */
#include "db_test.h"
#include "datastore/errors.h"

using namespace zelvio::datastore;
using zelvio::test::DbTest;

TEST_F(DbTest, ReceiptAndCountTablesCutLongValues)
{
    // Text longer than its column is cut without an error: 200 characters become 128, 80 become
    // 60, and ADET becomes AD.
    const int row = dm->FisPrintT.appendRow({{QStringLiteral("Barkod"), QString(200, QLatin1Char('1'))},
                                             {QStringLiteral("Tanim"), QString(80, QLatin1Char('T'))},
                                             {QStringLiteral("Birim"), QStringLiteral("ADET")},
                                             {QStringLiteral("Miktar"), QStringLiteral("3")}});
    EXPECT_EQ(dm->FisPrintT.value(row, QStringLiteral("Barkod")).toString().size(), 128);
    EXPECT_EQ(dm->FisPrintT.value(row, QStringLiteral("Tanim")).toString().size(), 60);
    EXPECT_EQ(dm->FisPrintT.value(row, QStringLiteral("Birim")).toString(), QStringLiteral("AD"));
    // A column left out of appendRow stays null and does not turn into zero or empty text.
    EXPECT_TRUE(dm->FisPrintT.value(row, QStringLiteral("Tutar")).isNull());

    dm->pdtT.appendRow({{QStringLiteral("pdtTID"), 1},
                        {QStringLiteral("pdtTBarkod"), QStringLiteral("12345678901234567890123")},
                        {QStringLiteral("pdtTSayilan"), 2.5}});
    // The barcode has 23 digits and the first 20 are kept.
    EXPECT_EQ(dm->pdtT.value(0, QStringLiteral("pdtTBarkod")).toString(), QStringLiteral("12345678901234567890"));
    EXPECT_DOUBLE_EQ(dm->pdtT.value(0, QStringLiteral("pdtTSayilan")).toDouble(), 2.5);
    // A wrong column name is a programming mistake and throws, unlike a value that is too long.
    EXPECT_THROW(dm->pdtT.appendRow({{QStringLiteral("nope"), 1}}), UsageError);
}

TEST_F(DbTest, ServerErrorIsShownOnceAndLoggedAndTheSessionGoesOn)
{
    EXPECT_THROW(db().exec(QStringLiteral("select * from yok_boyle_tablo")), SilentAbort);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, zelvio::test::ScriptedPrompter::Shown::Error);
    // Only the beginning is compared, because the server's own words follow it.
    EXPECT_TRUE(prompter.last().startsWith(QStringLiteral("Gerçekleştirilmek istenen işlem için tablo bulunamadı. ")));
    // The last error number is kept for a few errors only, such as a duplicate key; a missing
    // table leaves it at 0.
    EXPECT_EQ(dm->lastErrorNumber(), 0);
    EXPECT_FALSE(dm->logLines().isEmpty());
    EXPECT_EQ(exitCalls, 0);

    EXPECT_THROW(db().exec(QStringLiteral("selec 1")), SilentAbort);
    EXPECT_EQ(prompter.last(), QStringLiteral("Çalıştırılmak istenen SQL kodunda hata var, lütfen .log dosyasından kontrol ediniz."));

    // A failure in the middle of a script leaves the session usable.
    EXPECT_THROW(db().execScript(QStringLiteral("select 1; select * from yok; select 2;")), SilentAbort);
    // The name of the missing table shows that the box belongs to the script's second statement.
    // The database name before the dot is left out of the check.
    EXPECT_TRUE(prompter.last().contains(QStringLiteral(".yok'"))) << prompter.last().toStdString();
    // Results left unread from the broken script would make this next query fail or return the
    // wrong answer.
    EXPECT_EQ(scalar(QStringLiteral("select 5")).toInt(), 5);
    // Three failures, three boxes: the select that worked has added none.
    EXPECT_EQ(prompter.shown.size(), 3u);
}

TEST_F(DbTest, FatalErrorsUseTheTimedBoxAndEndTheProgram)
{
    // Only a server that cannot be reached at all still ends the program; a lost session reconnects.
    EXPECT_THROW(dm->MyConError(2003, QStringLiteral("Can't connect to server")), SilentAbort);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, zelvio::test::ScriptedPrompter::Shown::Timed);
    // The box stands for at most 30 seconds.
    EXPECT_EQ(prompter.shown[0].milliseconds, 30000);
    EXPECT_EQ(exitCalls, 1);

    EXPECT_THROW(dm->MyConError(2013, QStringLiteral("Lost connection to server during query")), SilentAbort);
    EXPECT_EQ(prompter.shown.back().kind, zelvio::test::ScriptedPrompter::Shown::Error);
    // Still 1 from the unreachable server above: a lost connection shows an ordinary error box and
    // does not ask for an exit.
    EXPECT_EQ(exitCalls, 1);

    // A session closed by the program itself is not reopened behind its back.
    dm->MyCon.close();
    // After an explicit close the statement must fail; a silent reconnect would let it succeed.
    EXPECT_THROW(dm->MyCon.exec(QStringLiteral("select 1")), SilentAbort);
    EXPECT_EQ(exitCalls, 1);
    EXPECT_EQ(prompter.shown.back().kind, zelvio::test::ScriptedPrompter::Shown::Error);
    EXPECT_TRUE(prompter.last().contains(QStringLiteral("(2006)"))) << prompter.last().toStdString();
}

TEST_F(DbTest, PermissionQueryGivesEveryNodeWithTheUsersStates)
{
    // The other user's state 3 on node 2 is bait: if the query did not filter by user, it would
    // turn up in ALİ's list.
    db().exec(QStringLiteral("insert into kullanici_yetki (USER_REF, YETKI_REF, YETKI_DURUM) values (:U, 1, 2), ('BAŞKA', 2, 3)"),
              {{QStringLiteral("U"), QStringLiteral("ALİ")}});
    Dataset &y = *dm->mqYetki;
    y.params().set(QStringLiteral("USER"), QStringLiteral("ALİ"));
    y.open();
    // Nodes without a stored state for this user must be listed too, so the count equals that of
    // `yetkiler`.
    EXPECT_EQ(y.recordCount(), scalar(QStringLiteral("select count(*) from yetkiler")).toInt());
    ASSERT_TRUE(y.locate(QStringLiteral("YETKI_ID"), 1));
    EXPECT_EQ(y.value(QStringLiteral("YETKI_DURUM")).toInt(), 2);
    ASSERT_TRUE(y.locate(QStringLiteral("YETKI_ID"), 2));
    // ALİ has no stored row for node 2, so the state falls back to 1.
    EXPECT_EQ(y.value(QStringLiteral("YETKI_DURUM")).toInt(), 1);
    EXPECT_EQ(y.value(QStringLiteral("USER_REF")).toString(), QStringLiteral("ALİ"));
}
