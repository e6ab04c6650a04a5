/*
 * Checks what a newly installed database does by itself and what the program expects of its
 * server. The StockTriggers tests write rows to islem and watch the stock in urunler follow. The
 * others look at the seed rows, server features such as collation and PASSWORD, the rollback of a
 * failed sale, the refusal of characters that cannot be stored, and the repair of the permission
 * tree. DbTest supplies the connection, the product and stock helpers and the recorded messages.
 */
#include "db_test.h"
#include "datastore/errors.h"
#include "datastore/installer.h"

using namespace zelvio::datastore;
using zelvio::test::DbTest;

namespace {

// The quantity is positive in each case; the kind alone decides whether stock goes up, goes down
// or stays.
struct Movement {
    const char *kind;
    double quantity;
    double stockAfter; // starting from 10
};

} // namespace

class StockTriggers : public DbTest {
protected:
    int addMovement(int product, const QString &kind, double quantity)
    {
        // The null id lets the server assign one, which comes back as insertId and is used to
        // update or delete the row later.
        return int(db().exec(QStringLiteral("insert into islem (ISLEM_ID, ISLEM_TURU, ISLEM_URUNREF, ISLEM_MIKTAR) "
                                            "values (null, :T, :U, :M)"),
                             {{QStringLiteral("T"), kind}, {QStringLiteral("U"), product}, {QStringLiteral("M"), quantity}})
                       .insertId);
    }
};

TEST_F(StockTriggers, EachKindMovesStockItsWayAndDeleteTakesItBack)
{
    // From 10, a sale of 3 leaves 7 and its return gives 13; a purchase of 2.5 gives 12.5 and its
    // return of 0.25 leaves 9.75. The last kind is one the triggers do not know, so stock stays at
    // 10.
    const Movement cases[] = {
        {"Satış", 3, 7}, {"Satış İade", 3, 13}, {"Alım", 2.5, 12.5}, {"Alım İade", 0.25, 9.75}, {"Başka", 4, 10},
    };
    for (const Movement &m : cases) {
        SCOPED_TRACE(m.kind);
        // A product of its own for each kind, so each case starts from 10 and a failure does not
        // spill into the next.
        const int p = addProduct(QStringLiteral("B") + QString::fromUtf8(m.kind), QStringLiteral("X"), 1, 10);
        const int row = addMovement(p, QString::fromUtf8(m.kind), m.quantity);
        EXPECT_DOUBLE_EQ(stockOf(p), m.stockAfter);
        db().exec(QStringLiteral("delete from islem where ISLEM_ID = :I"), {{QStringLiteral("I"), row}});
        EXPECT_DOUBLE_EQ(stockOf(p), 10);
    }
}

TEST_F(StockTriggers, UpdateMovesByTheDifferenceAndAcrossProducts)
{
    const int a = addProduct(QStringLiteral("A1"), QStringLiteral("A"), 1, 10);
    const int b = addProduct(QStringLiteral("B1"), QStringLiteral("B"), 1, 10);
    const int row = addMovement(a, QStringLiteral("Satış"), 2);
    EXPECT_DOUBLE_EQ(stockOf(a), 8);

    // The old effect is taken back and the new one applied: 8 + 2 - 5 = 5.
    db().exec(QStringLiteral("update islem set ISLEM_MIKTAR = 5 where ISLEM_ID = :I"), {{QStringLiteral("I"), row}});
    EXPECT_DOUBLE_EQ(stockOf(a), 5);

    // Product and kind change in one update while the quantity stays 5. The first product gets its
    // 5 back and returns to 10; the second receives them as a purchase and goes from 10 to 15.
    db().exec(QStringLiteral("update islem set ISLEM_URUNREF = :B, ISLEM_TURU = 'Alım' where ISLEM_ID = :I"),
              {{QStringLiteral("B"), b}, {QStringLiteral("I"), row}});
    EXPECT_DOUBLE_EQ(stockOf(a), 10);
    EXPECT_DOUBLE_EQ(stockOf(b), 15);
}

TEST_F(StockTriggers, DisabledTriggersLeaveStockAlone)
{
    const int p = addProduct(QStringLiteral("D1"), QStringLiteral("D"), 1, 10);
    addMovement(p, QStringLiteral("Satış"), 4);
    ASSERT_DOUBLE_EQ(stockOf(p), 6);

    // A user variable belongs to the connection, so this switches the triggers off only for
    // statements sent over the same one.
    db().exec(QStringLiteral("set @disable_trigger = 1;"));
    addMovement(p, QStringLiteral("Satış"), 1);
    db().exec(QStringLiteral("update islem set ISLEM_MIKTAR = 9"));
    // Removes both sales, including the one of 4 that was counted. With working triggers stock
    // would rise again; here it must stay at 6.
    db().exec(QStringLiteral("delete from islem where ISLEM_TURU = 'Satış'"));
    EXPECT_DOUBLE_EQ(stockOf(p), 6);

    // NULL turns the triggers back on, and the next purchase counts again: 6 + 1 = 7.
    db().exec(QStringLiteral("set @disable_trigger = NULL"));
    addMovement(p, QStringLiteral("Alım"), 1);
    EXPECT_DOUBLE_EQ(stockOf(p), 7);
}

TEST_F(DbTest, SeedRowsOfANewInstallation)
{
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from doviz")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from firma_bilgileri")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select USER_NAME from kullanici")).toString(), QStringLiteral("VELKO"));

    // Every permission path the program tests resolves through parents to a top node.
    const auto rows = db().query(QStringLiteral("select YETKI_ID, YETKI_LEVEL, YETKI_ADI from yetkiler"));
    // Maps a node's id to its parent's id and its own name. YETKI_LEVEL holds the id of the
    // parent, not a depth, and is 0 for a top node.
    QMap<int, std::pair<int, QString>> nodes;
    for (const auto &r : rows.rows)
        nodes.insert(r[0].toInt(), {r[1].toInt(), r[2].toString()});
    QStringList paths;
    for (auto it = nodes.cbegin(); it != nodes.cend(); ++it) {
        QString path = it->second;
        // Climbs from the node to its top node and puts each parent's name in front, separated by
        // a backslash. The climb ends at a node whose parent id is 0; a parent id without a row
        // fails the test, because the path could not be completed.
        for (int parent = it.key(); nodes.value(parent).first != 0;) {
            parent = nodes.value(parent).first;
            ASSERT_TRUE(nodes.contains(parent)) << path.toStdString();
            path = nodes.value(parent).second + QLatin1Char('\\') + path;
        }
        paths << path;
    }
    // Only the presence of these paths is checked, so further nodes in the table do no harm.
    for (const char *wanted : {"ÜRÜNLER", "İŞLEMLER", "RAPORLAR", "TANIMLAR\\ŞİRKET BİLGİLERİ", "TANIMLAR\\DÖVİZ KURLARI",
                               "TANIMLAR\\KDV TANIMLARI", "TANIMLAR\\BİRİM TANIMLARI", "TANIMLAR\\MARKA TANIMLARI",
                               "TANIMLAR\\PLASİYER TANIMLARI", "TANIMLAR\\NPLU BARKOD TANIMLARI", "TANIMLAR\\PARAMETRELER",
                               "TANIMLAR\\DİĞER İŞLEMLER\\TÜM İŞLEMLERİ SİL",
                               "TANIMLAR\\DİĞER İŞLEMLER\\ÜRÜN FİYATLARINI GÜNCELLE",
                               "TANIMLAR\\BARKOD ETİKET\\ETİKET AYARI", "TANIMLAR\\BARKOD ETİKET\\TOPLU ETİKET BASKI",
                               "TANIMLAR\\TERAZİLER\\TERAZİYE GÖNDER (DİGİ SM300)", "TANIMLAR\\YEDEKLE", "TANIMLAR\\YEDEKTEN DÖN",
                               "ÜRÜNLER\\YENİ ÜRÜN",
                               "ÜRÜNLER\\ÜRÜN DÜZELT", "ÜRÜNLER\\ÜRÜN SİL", "ÜRÜNLER\\ÜRÜN HAREKETLER",
                               "ÜRÜNLER\\KAYIT BİLGİSİ", "İŞLEMLER\\YENİ İŞLEM", "İŞLEMLER\\İŞLEM DÜZELT",
                               "İŞLEMLER\\İŞLEM SİL", "İŞLEMLER\\KAYIT BİLGİSİ"}) {
        EXPECT_TRUE(paths.contains(QString::fromUtf8(wanted))) << wanted << " in " << paths.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(DbTest, ServerFeaturesTheProgramRelieson)
{
    // Table names in either letter case reach the same table.
    db().exec(QStringLiteral("insert into NONPLU_SETUP (NPLU_NO, NPLU_PLUBOYUT, NPLU_FMBOYUT) values ('27', 5, 5)"));
    // Written under the upper-case table name above and read here under the lower-case one.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from nonplu_setup where NPLU_NO = '27'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select NPLU_PLUBOYUT from NONPLU_SETUP")).toInt(), 5);

    // PASSWORD hashes; the same text gives the same hash.
    const QString h = scalar(QStringLiteral("select PASSWORD(:P)"), {{QStringLiteral("P"), QStringLiteral("GİZLİ")}}).toString();
    EXPECT_TRUE(h.startsWith(QLatin1Char('*')));
    // The first hash came from a bound parameter and this one from text inside the statement, so
    // they match only if binding sends the Turkish letters unchanged.
    EXPECT_EQ(scalar(QStringLiteral("select PASSWORD('GİZLİ') = :H"), {{QStringLiteral("H"), h}}).toInt(), 1);

    // Several statements in one execution, with user variables and ON DUPLICATE KEY UPDATE.
    db().execScript(QStringLiteral("insert into markalar (MARKA_ADI) values (:M); set @n := 41; "
                                   "insert into urunler (URUN_BARKOD, URUN_MIKTAR) values ('U1', @n + 1) "
                                   "on duplicate key update URUN_MIKTAR = URUN_MIKTAR + 1;"),
                    {{QStringLiteral("M"), QStringLiteral("ŞÖĞÜÇİı")}});
    EXPECT_EQ(scalar(QStringLiteral("select MARKA_ADI from markalar")).toString(), QStringLiteral("ŞÖĞÜÇİı"));
    // The variable set by the second statement must still be there in the third: 41 + 1 = 42. The
    // barcode is new, so the insert part runs and not the update part.
    EXPECT_EQ(scalar(QStringLiteral("select URUN_MIKTAR from urunler where URUN_BARKOD = 'U1'")).toDouble(), 42);

    // Turkish collation: dotted and dotless i are different letters, case is not.
    addProduct(QStringLiteral("T1"), QStringLiteral("ışık"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from urunler where URUN_TANIM = 'IŞIK'")).toInt(), 1);
    // The capital of the dotless ı is I, so IŞIK matched above, while İŞİK is spelled with the
    // other letter.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from urunler where URUN_TANIM = 'İŞİK'")).toInt(), 0);
}

TEST_F(DbTest, SaleOfManyLinesIsAllOrNothing)
{
    const int p = addProduct(QStringLiteral("S1"), QStringLiteral("S"), 1, 10);
    try {
        // Declared inside the try block, so leaving it by an exception destroys the uncommitted
        // Transaction, which must undo the first line before the checks below run.
        Transaction t(db());
        db().exec(QStringLiteral("insert into islem (ISLEM_TURU, ISLEM_URUNREF, ISLEM_MIKTAR) values ('Satış', :P, 1)"),
                  {{QStringLiteral("P"), p}});
        // The first line alone would have brought stock from 10 to 9. This one names a product
        // that does not exist and must fail, taking the first with it.
        db().exec(QStringLiteral("insert into islem (ISLEM_TURU, ISLEM_URUNREF, ISLEM_MIKTAR) values ('Satış', :P, 1)"),
                  {{QStringLiteral("P"), p + 1000}}); // no such product
        t.commit();
        FAIL() << "the second line should have failed";
    } catch (const SilentAbort &) {
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from islem")).toInt(), 0);
    EXPECT_DOUBLE_EQ(stockOf(p), 10);
    // The user sees this message through the prompter; SilentAbort then only unwinds the call.
    EXPECT_EQ(prompter.last(), QStringLiteral("İşlem yapılmak istenen kayıt güncellenemedi. Kayıt silinmiş olabilir."));
}

TEST_F(DbTest, TextOutsideTheTurkishCharacterSetIsRefusedNotDamaged)
{
    EXPECT_THROW(addProduct(QStringLiteral("E1"), QStringLiteral("Fiyat 5 € ☕")), SilentAbort);
    // An empty table shows that the text was not stored with a substitute for the unsupported
    // character.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from urunler")).toInt(), 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    // The message names the column whose value was refused, here the product description.
    EXPECT_TRUE(prompter.last().startsWith(QStringLiteral("'URUN_TANIM' alanına girilen metinde veri tabanının saklayamadığı")))
        << prompter.last().toStdString();
}

class PermissionTree : public DbTest {};

TEST_F(PermissionTree, MissingPathsAreAddedAndExistingOnesKept)
{
    // A database of an older version: two paths missing, one renamed by hand.
    db().exec(QStringLiteral("delete from yetkiler where YETKI_ID in (70, 71)"));
    db().exec(QStringLiteral("update yetkiler set YETKI_ADI = 'ÜRÜN KARTLARI' where YETKI_ID = 1"));
    // Queries again on each call, so it can be compared before and after the repair.
    const auto count = [this] { return db().scalar(QStringLiteral("select count(*) from yetkiler")).toInt(); };
    const int before = count();

    // The result is the number of rows added. Only the two deleted ones count; the renamed row 1
    // is still recognised, or the result would be 3.
    EXPECT_EQ(addMissingPermissions(db()), 2);
    EXPECT_EQ(count(), before + 2);
    EXPECT_EQ(db().scalar(QStringLiteral("select YETKI_ADI from yetkiler where YETKI_ID = 71")).toString(),
              QStringLiteral("YEDEKTEN DÖN"));
    // The restored row must hang under its old parent, node 30, for its path to resolve.
    EXPECT_EQ(db().scalar(QStringLiteral("select YETKI_LEVEL from yetkiler where YETKI_ID = 70")).toInt(), 30);
    EXPECT_EQ(db().scalar(QStringLiteral("select YETKI_ADI from yetkiler where YETKI_ID = 1")).toString(),
              QStringLiteral("ÜRÜN KARTLARI"));

    // A second call finds nothing to add, so the repair can be repeated on the same database.
    EXPECT_EQ(addMissingPermissions(db()), 0) << "a current database is left as it is";
}
