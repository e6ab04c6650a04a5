// The numbered schema steps on a database laid down by the schema alone, as every installation made
// before the steps existed: each step once, in order; a second start changes nothing; a step that
// fails leaves the version where it was and says why.
#include "db_test.h"
#include "datastore/errors.h"
#include "datastore/installer.h"
#include "datastore/schema_upgrade.h"

using namespace zelvio::datastore;
using zelvio::test::DbTest;

namespace {

// Every column of every table of a database, with its type, nullability and keys: what the program
// relies on when it reads and writes.
QStringList shapeOf(Connection &c, const QString &database)
{
    QStringList shape;
    const ResultSet columns = c.query(QStringLiteral("select TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COLUMN_KEY "
                                                     "from information_schema.COLUMNS where TABLE_SCHEMA = :DB "
                                                     "order by TABLE_NAME, ORDINAL_POSITION"),
                                      {{QStringLiteral("DB"), database}});
    for (const Row &r : columns.rows) {
        QStringList parts;
        for (const QVariant &v : r)
            parts << v.toString().toLower();
        shape << parts.join(QLatin1Char(' '));
    }
    const ResultSet indexes = c.query(QStringLiteral("select TABLE_NAME, INDEX_NAME, NON_UNIQUE, COLUMN_NAME, SEQ_IN_INDEX "
                                                     "from information_schema.STATISTICS where TABLE_SCHEMA = :DB "
                                                     "order by TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX"),
                                      {{QStringLiteral("DB"), database}});
    for (const Row &r : indexes.rows) {
        QStringList parts{QStringLiteral("index")};
        for (const QVariant &v : r)
            parts << v.toString().toLower();
        shape << parts.join(QLatin1Char(' '));
    }
    return shape;
}

} // namespace

class SchemaSteps : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        oldName = databaseName + QStringLiteral("_eski");
        ConnectionSettings s = ConnectionSettings::forProgramFolder(zelvio::test::testServerBaseDir());
        s.database.clear();
        ASSERT_TRUE(old.open(s)) << old.lastOpenError().toStdString();
        old.exec(QStringLiteral("CREATE DATABASE `%1` DEFAULT CHARACTER SET latin5 COLLATE latin5_turkish_ci").arg(oldName));
        old.exec(QStringLiteral("USE `%1`").arg(oldName));
        old.execScript(schemaScript());
        // Laid down before the permission paths for backup and restore existed, and in use.
        old.exec(QStringLiteral("delete from yetkiler where YETKI_ID in (70, 71)"));
        const qint64 product =
            old.exec(QStringLiteral("insert into urunler (URUN_BARKOD, URUN_TANIM, URUN_MIKTAR) values ('E1', 'Eski', 10)")).insertId;
        old.exec(QStringLiteral("insert into islem (ISLEM_TURU, ISLEM_URUNREF, ISLEM_MIKTAR) values ('Satış', :U, 2)"),
                 {{QStringLiteral("U"), product}});
    }
    void TearDown() override
    {
        if (old.isOpen())
            old.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(oldName));
        DbTest::TearDown();
    }

    int oldScalar(const QString &sql) { return old.scalar(sql).toInt(); }
    QStringList stepRows()
    {
        QStringList rows;
        for (const Row &r : old.query(QStringLiteral("select ADIM, ACIKLAMA, UYGULANDI from sema_surum order by ADIM")).rows)
            rows << r[0].toString() + QLatin1Char('|') + r[1].toString() + QLatin1Char('|') + r[2].toString();
        return rows;
    }

    QString oldName;
    Connection old;
};

TEST_F(SchemaSteps, AnOldDatabaseTakesEveryStepOnceAndEndsShapedLikeANewOne)
{
    ASSERT_EQ(schemaVersion(old), 0);
    const int latest = schemaSteps().back().number;

    const SchemaUpgrade first = upgradeSchema(old);
    EXPECT_TRUE(first.problem.isEmpty()) << first.problem.toStdString();
    EXPECT_TRUE(first.usable);
    EXPECT_EQ(first.version, latest);
    EXPECT_EQ(first.applied, int(schemaSteps().size()));
    EXPECT_EQ(schemaVersion(old), latest);
    EXPECT_EQ(stepRows().size(), qsizetype(schemaSteps().size()));

    // The permission rows the start-up used to add by hand come with a step; the shop's data stays.
    EXPECT_EQ(oldScalar(QStringLiteral("select count(*) from yetkiler where YETKI_ID in (70, 71)")), 2);
    EXPECT_EQ(oldScalar(QStringLiteral("select count(*) from islem where ISLEM_MIKTAR = 2")), 1);
    EXPECT_EQ(oldScalar(QStringLiteral("select count(*) from urunler where URUN_MIKTAR = 8")), 1);

    // The movement list's indexes, in their column order.
    EXPECT_EQ(oldScalar(QStringLiteral("select group_concat(COLUMN_NAME order by SEQ_IN_INDEX) = 'ISLEM_TARIH,ISLEM_SAAT' "
                                       "from information_schema.STATISTICS where TABLE_SCHEMA = database() "
                                       "and TABLE_NAME = 'islem' and INDEX_NAME = 'islem_tarih_saat'")),
              1);
    EXPECT_EQ(oldScalar(QStringLiteral("select group_concat(COLUMN_NAME order by SEQ_IN_INDEX) = "
                                       "'ISLEM_URUNREF,ISLEM_TURU,ISLEM_TARIH' from information_schema.STATISTICS "
                                       "where TABLE_SCHEMA = database() and TABLE_NAME = 'islem' "
                                       "and INDEX_NAME = 'islem_urun_tur_tarih'")),
              1);

    // A new installation takes the same steps: both end with the same tables, columns and keys.
    EXPECT_EQ(shapeOf(old, oldName), shapeOf(db(), databaseName));
    EXPECT_EQ(schemaVersion(db()), latest);

    // The next start finds nothing to do and changes nothing.
    const QStringList rowsAfterFirst = stepRows();
    const int permissions = oldScalar(QStringLiteral("select count(*) from yetkiler"));
    const SchemaUpgrade second = upgradeSchema(old);
    EXPECT_TRUE(second.problem.isEmpty()) << second.problem.toStdString();
    EXPECT_EQ(second.applied, 0);
    EXPECT_EQ(second.version, latest);
    EXPECT_EQ(stepRows(), rowsAfterFirst);
    EXPECT_EQ(oldScalar(QStringLiteral("select count(*) from yetkiler")), permissions);
}

TEST_F(SchemaSteps, AFailingStepLeavesTheVersionAndSaysWhyAndRunsAgainAtTheNextStart)
{
    std::vector<SchemaStep> steps = schemaSteps();
    const int latest = steps.back().number;
    const int next = latest + 1;
    struct Case {
        const char *name;
        bool changesRowsOnly;
        std::function<void(Connection &)> run;
        QString reason; // part of the server's message
    } cases[] = {
        // A table change commits by itself: what ran before the failure must be safe to run again.
        {"table change", false,
         [](Connection &c) {
             c.exec(QStringLiteral("ALTER TABLE markalar ADD COLUMN IF NOT EXISTS MARKA_NOT VARCHAR(20) NULL"));
             c.exec(QStringLiteral("ALTER TABLE olmayan_tablo ADD COLUMN X INT"));
         },
         QStringLiteral("olmayan_tablo")},
        // Rows go with the version row: the half-done step leaves none behind.
        {"rows only", true,
         [](Connection &c) {
             c.exec(QStringLiteral("insert into markalar (MARKA_ADI) values ('ADIM')"));
             c.exec(QStringLiteral("insert into olmayan_tablo values (1)"));
         },
         QStringLiteral("olmayan_tablo")},
    };
    ASSERT_TRUE(upgradeSchema(old).problem.isEmpty());
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        steps.push_back({next, QStringLiteral("deneme adımı"), k.changesRowsOnly, k.run});
        const SchemaUpgrade failed = upgradeSchema(old, steps);
        EXPECT_EQ(failed.version, latest);
        EXPECT_EQ(failed.applied, 0);
        EXPECT_EQ(schemaVersion(old), latest);
        EXPECT_TRUE(failed.problem.startsWith(QStringLiteral("Veri tabanı güncellenemedi: %1. adım (deneme adımı) "
                                                             "uygulanamadı: ")
                                                  .arg(next)))
            << failed.problem.toStdString();
        EXPECT_TRUE(failed.problem.contains(k.reason)) << failed.problem.toStdString();
        EXPECT_EQ(failed.usable, latest >= requiredSchemaVersion());
        EXPECT_EQ(oldScalar(QStringLiteral("select count(*) from markalar where MARKA_ADI = 'ADIM'")), 0);
        EXPECT_FALSE(old.inTransaction());
        steps.pop_back();
    }

    // Mended, the step runs at the next start, once.
    old.exec(QStringLiteral("CREATE TABLE olmayan_tablo (Y INT)"));
    steps.push_back({next, QStringLiteral("deneme adımı"), false, cases[0].run});
    const SchemaUpgrade mended = upgradeSchema(old, steps);
    EXPECT_TRUE(mended.problem.isEmpty()) << mended.problem.toStdString();
    EXPECT_EQ(mended.applied, 1);
    EXPECT_EQ(schemaVersion(old), next);
    EXPECT_EQ(upgradeSchema(old, steps).applied, 0);
}

TEST_F(SchemaSteps, AStepBelowTheNeededVersionThatFailsKeepsTheProgramOut)
{
    // The first step fails, so the sale identifier the program writes never arrives: the program must
    // not open on this database, and says so.
    ASSERT_GT(requiredSchemaVersion(), 1);
    std::vector<SchemaStep> steps = schemaSteps();
    steps.front().run = [](Connection &c) { c.exec(QStringLiteral("ALTER TABLE olmayan_tablo ADD X INT")); };
    const SchemaUpgrade r = upgradeSchema(old, steps);
    EXPECT_EQ(r.version, 0);
    EXPECT_FALSE(r.usable);
    EXPECT_TRUE(r.problem.contains(QStringLiteral("Program bu veri tabanıyla çalışamaz (sürüm 0, gereken %1)")
                                       .arg(requiredSchemaVersion())))
        << r.problem.toStdString();
    EXPECT_EQ(oldScalar(QStringLiteral("select count(*) from information_schema.COLUMNS where TABLE_SCHEMA = DATABASE() "
                                       "and COLUMN_NAME = 'ISLEM_KIMLIK'")),
              0);
}
