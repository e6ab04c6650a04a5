/*
 * Checks permission answers against the test database: Reset() builds a tree from the permission
 * nodes and one user's rows, SetYetki() looks a path up in it, and save() writes the tree back as
 * rows. Two names are in play, the user whose rows are loaded and the user who is logged in, and
 * the second decides whether the administrator rule applies. Answers are 1 for not granted, 2 for
 * granted, 3 for partly granted and 0 for a path the tree lacks or for the administrator; of
 * these, 1 is denied while 3 passes.
 */
#include "users_fixture.h"
#include "users/permission_store.h"

namespace zelvio::users {
namespace {

// Every path the program tests (main window, product list, transactions ledger).
const char *const testedPaths[] = {
    "ÜRÜNLER", "İŞLEMLER", "RAPORLAR", "TANIMLAR", "TANIMLAR\\ŞİRKET BİLGİLERİ", "TANIMLAR\\DÖVİZ KURLARI",
    "TANIMLAR\\KDV TANIMLARI", "TANIMLAR\\BİRİM TANIMLARI", "TANIMLAR\\MARKA TANIMLARI",
    "TANIMLAR\\PLASİYER TANIMLARI", "TANIMLAR\\NPLU BARKOD TANIMLARI", "TANIMLAR\\PARAMETRELER",
    "TANIMLAR\\DİĞER İŞLEMLER\\TÜM İŞLEMLERİ SİL", "TANIMLAR\\DİĞER İŞLEMLER\\ÜRÜN FİYATLARINI GÜNCELLE",
    "TANIMLAR\\BARKOD ETİKET\\ETİKET AYARI", "TANIMLAR\\BARKOD ETİKET\\TOPLU ETİKET BASKI",
    "TANIMLAR\\TERAZİLER\\TERAZİYE GÖNDER (DİGİ SM300)", "TANIMLAR\\YEDEKLE", "TANIMLAR\\YEDEKTEN DÖN",
                               "ÜRÜNLER\\YENİ ÜRÜN", "ÜRÜNLER\\ÜRÜN DÜZELT",
    "ÜRÜNLER\\ÜRÜN SİL", "ÜRÜNLER\\ÜRÜN HAREKETLER", "ÜRÜNLER\\KAYIT BİLGİSİ", "İŞLEMLER\\YENİ İŞLEM",
    "İŞLEMLER\\İŞLEM DÜZELT", "İŞLEMLER\\İŞLEM SİL", "İŞLEMLER\\KAYIT BİLGİSİ",
};

class PermissionStoreTest : public test::UsersTest {
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        addUser(QStringLiteral("kasiyer"), QStringLiteral("1"));
        store = std::make_unique<PermissionStore>(*dm);
        // Has to be a name other than the administrator's, or SetYetki() would answer 0 for each
        // path and the denials could not be seen.
        store->setLoginUserName(QStringLiteral("KASİYER"));
    }
    void loadFor(const QString &name) { store->Reset(name); }
    std::unique_ptr<PermissionStore> store;
};

TEST_F(PermissionStoreTest, AUserWithoutRowsIsDeniedEveryTestedPathButMissingPathsAreAllowed)
{
    loadFor(QStringLiteral("kasiyer"));
    EXPECT_EQ(store->user(), QStringLiteral("KASİYER"));
    // Nodes without a row of this user are still in the tree, which is how a tested path can
    // answer 1 rather than 0.
    EXPECT_EQ(store->tree().size(), nodeCount());
    for (const char *path : testedPaths) {
        EXPECT_EQ(store->SetYetki(QString::fromUtf8(path)), 1) << path;
        EXPECT_TRUE(PermissionStore::denied(store->SetYetki(QString::fromUtf8(path)))) << path;
    }
    EXPECT_EQ(store->SetYetki(QStringLiteral("TANIMLAR\\YOK BÖYLE BİR YETKİ")), 0);
}

TEST_F(PermissionStoreTest, TheAdministratorPassesWhateverTheTreeSays)
{
    loadFor(QStringLiteral("kasiyer"));
    // The tree stays the one that denies kasiyer each tested path; only the login name changes, so
    // the 0 comes from the name, compared without regard to case and outer spaces.
    for (const char *name : {"VELKO", "velko", "  Velko "}) {
        store->setLoginUserName(QString::fromUtf8(name));
        for (const char *path : testedPaths)
            EXPECT_EQ(store->SetYetki(QString::fromUtf8(path)), 0) << name << " " << path;
    }
}

TEST_F(PermissionStoreTest, StatesComeFromTheUsersRowsAndPartlyGrantedAllows)
{
    grant(QStringLiteral("KASİYER"), 1, 3);  // ÜRÜNLER partly
    grant(QStringLiteral("KASİYER"), 2, 2);  // ÜRÜNLER\YENİ ÜRÜN
    grant(QStringLiteral("BAŞKASI"), 20, 2); // another user's grant is not ours
    loadFor(QStringLiteral("kasiyer"));
    EXPECT_EQ(store->SetYetki(QStringLiteral("ÜRÜNLER")), 3);
    EXPECT_FALSE(PermissionStore::denied(store->SetYetki(QStringLiteral("ÜRÜNLER"))));
    EXPECT_EQ(store->SetYetki(QStringLiteral("ürünler\\yeni ürün")), 2);
    EXPECT_EQ(store->SetYetki(QStringLiteral("ÜRÜNLER\\ÜRÜN SİL")), 1);
    EXPECT_EQ(store->SetYetki(QStringLiteral("RAPORLAR")), 1);
}

TEST_F(PermissionStoreTest, SavingWritesOneRowPerNodeInTreeOrderIncludingNotGranted)
{
    grant(QStringLiteral("KASİYER"), 20, 2);
    loadFor(QStringLiteral("kasiyer"));
    // Ticking ÜRÜNLER takes its five children along, giving the six granted nodes with ids 1 to 6.
    // Unticking RAPORLAR must also clear the grant on id 20 made above, as the checks expect 1
    // outside that range.
    store->tree().setChecked(store->tree().find(QStringLiteral("ÜRÜNLER")), 2);
    store->tree().setChecked(store->tree().find(QStringLiteral("RAPORLAR")), 1);
    store->save();

    EXPECT_EQ(rowsOf(QStringLiteral("KASİYER")), nodeCount());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from kullanici_yetki where USER_REF = 'KASİYER' and YETKI_DURUM = 1"))
                  .toInt(),
              nodeCount() - 6);
    // The join leaves out nodes that have no row, so it proves the states only together with the
    // row count checked above.
    const auto rs = db().query(QStringLiteral("select y.YETKI_ID, k.YETKI_DURUM from yetkiler y join kullanici_yetki k "
                                              "on k.YETKI_REF = y.YETKI_ID and k.USER_REF = 'KASİYER'"));
    for (const auto &r : rs.rows) {
        const int id = r[0].toInt();
        EXPECT_EQ(r[1].toInt(), id >= 1 && id <= 6 ? 2 : 1) << id;
    }

    // Read back through the permission query, the saved states are the tested ones.
    store->Reset(QStringLiteral("kasiyer"));
    EXPECT_EQ(store->SetYetki(QStringLiteral("ÜRÜNLER\\KAYIT BİLGİSİ")), 2);
    EXPECT_EQ(store->SetYetki(QStringLiteral("RAPORLAR")), 1);
}

TEST_F(PermissionStoreTest, TheSaveScriptBindsEveryValue)
{
    PermissionTree t;
    // Id, parent, state and caption, in that order. Parameters are numbered by position from 0, so
    // S0 is the state 2 of the first node and ID1 the id 2 of the second.
    ASSERT_TRUE(t.build({{1, 0, 2, QStringLiteral("A")}, {2, 1, 1, QStringLiteral("B")}}));
    datastore::Params p;
    const QString sql = PermissionStore::saveScript(t, QStringLiteral("O'NEİL"), p);
    EXPECT_FALSE(sql.contains(QStringLiteral("NEİL")));
    EXPECT_EQ(sql.count(QStringLiteral("insert into")), 2);
    EXPECT_EQ(p.value(QStringLiteral("U")), QVariant(QStringLiteral("O'NEİL")));
    EXPECT_EQ(p.value(QStringLiteral("ID1")), QVariant(2));
    EXPECT_EQ(p.value(QStringLiteral("S0")), QVariant(2));

    // A name with a quote is only a value.
    addUser(QStringLiteral("o'neil"), QStringLiteral("1"));
    loadFor(QStringLiteral("o'neil"));
    store->save();
    EXPECT_EQ(rowsOf(QStringLiteral("O'NEİL")), nodeCount());
}

TEST_F(PermissionStoreTest, OrphanRowsRaiseTheErrorAfterTheRestIsBuilt)
{
    db().exec(QStringLiteral("insert into yetkiler (YETKI_ID, YETKI_LEVEL, YETKI_ADI) values (900, 999, 'YETİM'), "
                             "(901, 900, 'YETİMİN ALTI')"));
    grant(QStringLiteral("KASİYER"), 10, 2);
    try {
        store->Reset(QStringLiteral("kasiyer"));
        FAIL() << "no error for the orphan rows";
    } catch (const InvalidPermissionData &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Geçersiz veri algılandı!"));
    }
    // nodeCount() counts the two added rows as well: 900 names a parent 999 that does not exist,
    // and 901 hangs from 900, so both stay out of the tree.
    EXPECT_EQ(store->tree().size(), nodeCount() - 2);
    EXPECT_EQ(store->SetYetki(QStringLiteral("İŞLEMLER")), 2);
    EXPECT_EQ(store->SetYetki(QStringLiteral("RAPORLAR")), 1);
    EXPECT_EQ(store->SetYetki(QStringLiteral("YETİM")), 0);
}

} // namespace
} // namespace zelvio::users
