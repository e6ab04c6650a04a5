// "Yedekle" and "Yedekten Dön": a consistent copy of every table and trigger, restored into a new
// database without touching the live one.
#include "db_test.h"
#include "datastore/backup_commands.h"
#include "datastore/connection_file.h"
#include "datastore/database_placement.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zelvio::datastore;
using zelvio::test::DbTest;

namespace {

// Backs up a filled test database into a temporary folder, restores the file under new names and
// compares both sides by checksum, row count, stored bytes and trigger names. The fixture supplies
// the data, the comparison and the clean-up, and a test takes a restore target's name from
// restoreName so that TearDown drops it. Later tests damage the file, stop a restore at a named
// step by throwing out of its hook, or plant files with other dates, then look at which databases
// and files are left. The time is passed in rather than read from the clock, so file names can be
// predicted.
const QDateTime kTaken(QDate(2024, 5, 1), QTime(21, 30, 0));

class Backup : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // QTemporaryDir has an empty path when it could not be created, and the backup folder
        // would then be worked out from that.
        ASSERT_TRUE(m_program.isValid());
    }
    void TearDown() override
    {
        // Comes ahead of the base tear-down because it still needs db(). IF EXISTS matters:
        // refused restores never create their target, and the damaged-file test registers the same
        // name once per case.
        for (const QString &name : m_restored)
            db().exec(QStringLiteral("DROP DATABASE IF EXISTS ") + quotedName(name));
        DbTest::TearDown();
    }

    // Products with texts that need care in a text file (tabs, line breaks, backslashes, Turkish
    // letters, NULLs), exact decimals, and `movements` sales spread over them.
    void fillShop(int movements)
    {
        // Makes 1000 products whatever `movements` is. For seq = 7 that is barcode 8690000000007,
        // quantity 10.5 and sale price 1234567890.1227, with notes, since 7 is no multiple of 3.
        // The doubled backslashes reach the server as SQL escapes, so the notes hold a real tab,
        // line feed, backslash and carriage return.
        db().exec(QStringLiteral("insert into urunler (URUN_BARKOD, BARKOD_TIP, URUN_TANIM, URUN_MIKTAR, URUN_SATISFIYAT, "
                                 "URUN_ALISFIYAT, URUN_OZELLIK, SYS_ETARIH) "
                                 "select concat('869', lpad(seq, 10, '0')), 'EAN-13', concat('Ürün ', seq, ' çğıöşü'), "
                                 "seq * 1.5, 1234567890.1234 - seq / 10000, seq / 7, "
                                 "if(seq % 3 = 0, NULL, concat('a\\tb\\nc\\\\d\\r', seq)), '2024-02-29 23:59:58' "
                                 "from seq_1_to_1000"));
        // A user variable belongs to the session, so it covers the bulk insert below and would
        // stay set for whatever the test does next on db() if it were not put back to NULL
        // afterwards.
        db().exec(QStringLiteral("set @disable_trigger = 1"));
        // The remainders keep every value in range: elt gets 1 to 4, the product 1 to 1000. For
        // seq = 1 this gives product 2, 'Satış İade', quantity 1.125 and amount 12.3456 * 1.125 =
        // 13.8888; each fifth movement has no salesperson.
        db().exec(QStringLiteral("insert into islem (ISLEM_TARIH, ISLEM_SAAT, ISLEM_TURU, ISLEM_ODEME_TURU, ISLEM_URUNREF, "
                                 "ISLEM_BARKOD, ISLEM_MIKTAR, ISLEM_BIRIMFIYAT, ISLEM_TUTAR, ISLEM_PLASIYER) "
                                 "select '2024-01-01' + interval seq % 365 day, sec_to_time(seq % 86400), "
                                 "elt(1 + seq % 4, 'Satış', 'Satış İade', 'Alım', 'Alım İade'), 'Nakit Ödeme', "
                                 "1 + seq % 1000, concat('869', lpad(1 + seq % 1000, 10, '0')), seq % 7 + 0.125, "
                                 "12.3456, 12.3456 * (seq % 7 + 0.125), if(seq % 5 = 0, NULL, 'Ayşe') "
                                 "from seq_1_to_%1")
                      .arg(movements));
        db().exec(QStringLiteral("set @disable_trigger = NULL"));
        // Four backslashes here are two in the SQL text and one in the stored name.
        db().exec(QStringLiteral("insert into markalar (MARKA_ADI) values ('Işıklı \\\\ Marka')"));
    }

    // Every table's checksum and row count, so two databases can be compared whole.
    QStringList fingerprint(const QString &database)
    {
        QStringList result;
        // Sorted by name so that the lists of two databases line up entry by entry.
        const auto tables = db().query(QStringLiteral("select TABLE_NAME from information_schema.TABLES where TABLE_SCHEMA = :DB "
                                                      "order by TABLE_NAME"),
                                       {{QStringLiteral("DB"), database}});
        for (const auto &t : tables.rows) {
            const QString q = quotedName(database) + QLatin1Char('.') + quotedName(t[0].toString());
            // CHECKSUM TABLE answers with the table's name in the first column and the checksum in
            // the second. The entry carries the table's name without its database, as in
            // "islem=<checksum>/3000"; with the database in it, a copy could never equal its
            // original.
            result << t[0].toString() + QLatin1Char('=') + db().query(QStringLiteral("CHECKSUM TABLE ") + q).rows[0][1].toString()
                    + QLatin1Char('/') + db().scalar(QStringLiteral("select count(*) from ") + q).toString();
        }
        return result;
    }

    // Compares by name alone, not by what the triggers do. That is why the large restore test also
    // makes a sale in the restored database and looks at the stock.
    QStringList triggers(const QString &database)
    {
        QStringList names;
        for (const auto &r : db().query(QStringLiteral("select TRIGGER_NAME from information_schema.TRIGGERS "
                                                       "where TRIGGER_SCHEMA = :DB order by 1"),
                                        {{QStringLiteral("DB"), database}})
                                 .rows)
            names << r[0].toString();
        return names;
    }

    // Takes a backup dated kTaken and returns the first entry of backupFiles, which is the newest.
    // It checks with EXPECT because the fatal ASSERT macros need a function that returns void; an
    // empty string comes back if no file is listed.
    QString backup()
    {
        const BackupOutcome o = backupNow(db(), m_program.path(), prompter, kTaken);
        EXPECT_TRUE(o.ok) << o.message.toStdString();
        const QStringList files = backupFiles(m_program.path(), databaseName);
        const QString file = files.isEmpty() ? QString() : files.front();
        EXPECT_EQ(prompter.last(), QStringLiteral("Yedek alındı: ") + file);
        return file;
    }

    // Notes the name before anything is created under it, so the database is dropped even when the
    // test stops halfway. It does not cover the temporary database that belongs to the name: a
    // test that leaves one behind registers it itself.
    QString restoreName(const QString &suffix)
    {
        m_restored << databaseName + suffix;
        return databaseName + suffix;
    }

    // Plays the program's folder. It is deleted with its contents after each test, so the backups
    // of one test never count towards the number kept in another.
    QTemporaryDir m_program;
    QStringList m_restored;
};

TEST_F(Backup, HundredThousandMovementsComeBackEqualWithWorkingTriggers)
{
    fillShop(100000);
    const QStringList live = fingerprint(databaseName);
    std::vector<std::pair<qint64, qint64>> steps;
    const BackupOutcome o = backupNow(db(), m_program.path(), prompter, kTaken, [&](qint64 done, qint64 total) {
        steps.emplace_back(done, total);
        return true;
    });
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    // 100000 movements and 1000 products are the least that must be there; rows of other tables
    // come on top, hence no exact number.
    EXPECT_GE(o.rows, 101000);
    ASSERT_GT(steps.size(), 10u) << "progress is reported along the way";
    // The last report has done equal to total, and both equal the row count in the outcome, so a
    // progress display ends at exactly its full length.
    EXPECT_EQ(steps.back(), std::make_pair(o.rows, o.rows));
    const QString file = QDir(backupFolder(m_program.path())).filePath(backupFileName(databaseName, kTaken));
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(prompter.last(), QStringLiteral("Yedek alındı: ") + file);

    const QString restored = restoreName(QStringLiteral("_geri"));
    prompter.answers = {true, false}; // restore, but stay on the live database
    ASSERT_TRUE(restoreFromBackup(db(), m_program.path(), file, restored, prompter)) << prompter.last().toStdString();
    EXPECT_TRUE(prompter.last().contains(restored)) << prompter.last().toStdString();
    // The second answer was no, so no connection file may have been written that would send the
    // program to the restored database.
    EXPECT_FALSE(QFile::exists(connectionFilePath(m_program.path())));

    EXPECT_EQ(fingerprint(restored), live);
    EXPECT_EQ(fingerprint(databaseName), live) << "the live database changed";
    EXPECT_EQ(triggers(restored), triggers(databaseName));
    EXPECT_EQ(databaseState(db(), restored), DatabaseState::Complete);
    // The restore builds under a temporary name first and moves the result to its target. After a
    // success nothing may remain under the temporary name.
    EXPECT_EQ(databaseState(db(), temporaryDatabaseName(restored)), DatabaseState::Missing);

    // The restored database is one the program opens, and its stock triggers work.
    ConnectionSettings s = db().settings();
    s.database = restored;
    Connection c;
    ASSERT_TRUE(c.open(s)) << c.lastOpenError().toStdString();
    // Reading the stock first ties the check to the trigger's step of 2 and not to what fillShop
    // wrote. The sale runs in a new session, which the @disable_trigger set on db() does not
    // reach.
    const double before = c.scalar(QStringLiteral("select URUN_MIKTAR from urunler where URUN_ID = 7")).toDouble();
    c.exec(QStringLiteral("insert into islem (ISLEM_TURU, ISLEM_URUNREF, ISLEM_MIKTAR) values ('Satış', 7, 2)"));
    EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("select URUN_MIKTAR from urunler where URUN_ID = 7")).toDouble(), before - 2);
}

// Every value of `table` in `database` as the server stores it (hex), NULL kept apart from empty.
std::vector<QStringList> storedBytes(Connection &c, const QString &database, const QString &table)
{
    // Builds one hex(...) expression per column, in table order. Comparing hex keeps collation and
    // character conversion on the way to the client from hiding a difference between two texts.
    QStringList hexes;
    for (const Row &r : c.query(QStringLiteral("select COLUMN_NAME from information_schema.COLUMNS where TABLE_SCHEMA = :DB "
                                               "and TABLE_NAME = :T order by ORDINAL_POSITION"),
                                {{QStringLiteral("DB"), database}, {QStringLiteral("T"), table}})
                           .rows)
        hexes << QStringLiteral("hex(%1)").arg(quotedName(r[0].toString()));
    std::vector<QStringList> rows;
    // Sorts by the hex text of the first column, not by its numeric value. The order itself does
    // not matter as long as both databases are sorted alike, since the caller pairs rows by index.
    for (const Row &r : c.query(QStringLiteral("select ") + hexes.join(QLatin1Char(',')) + QStringLiteral(" from ")
                                + quotedName(database) + QLatin1Char('.') + quotedName(table) + QStringLiteral(" order by 1"))
                            .rows) {
        QStringList values;
        // The mark cannot be mistaken for a value, because hex digits include no N, U or L: a
        // stored text "NULL" arrives as 4E554C4C and an empty text as an empty string.
        for (const QVariant &v : r)
            values << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        rows.push_back(values);
    }
    return rows;
}

// Values that break a careless text path: quotes, backslashes (also one that reads like the file's
// NULL mark), control characters and a NUL byte, Turkish letters, the widest decimals and integers
// of their columns, empty beside NULL, and texts as long as their column takes, several of them so
// the rows span more than one statement.
TEST_F(Backup, AwkwardValuesComeBackByteForByte)
{
    const QString turkish = QStringLiteral("İĞÜŞÖÇığüşöçIı");
    // The pattern is 14 letters and 3 marks, 17 characters. 65535 / 18 gives 3640 repeats, which
    // is 61880 characters, and the rest up to 65535 is filled with 'z'.
    const QString longText = QString(turkish + QStringLiteral("'\\\"")).repeated(65535 / 18).leftJustified(65535, QLatin1Char('z'));
    struct Product {
        QString barcode, name, code, brand;
        // A QVariant so that the first product can have no value at all here, next to its empty
        // brand.
        QVariant notes;
        // Decimals travel as text because a double keeps about 15 to 17 significant digits and
        // 999999999999999.999 has 18.
        QString quantity, purchase, sale;
        // Takes both ends of the signed 32-bit range. The lower one is written as -2147483647 - 1
        // so that each step of the sum fits an int.
        qint64 vat;
        QString added;
    } products[] = {
        {"8690000000001", "O'Brien \"çift\" tırnak", "\\N", "", QVariant(), "999999999999999.999", "99999999999999.9999",
         "-0.0001", 2147483647, "9999-12-31 23:59:59"},
        {"8690000000002", "a\\b\\\\c \\' \\0 \\n", "\\", "NULL", QStringLiteral("sekme\tsatır\nbaşı\rsıfır").append(QChar(0)).append(QStringLiteral("son")),
         "-999999999999999.999", "-99999999999999.9999", "0.0001", -2147483647 - 1, "1000-01-01 00:00:00"},
        {"8690000000003", turkish, QString(50, QChar(0x130)), QStringLiteral("%_*?"), longText, "0.001", "0.0000", "1.5", 0,
         "2024-02-29 12:00:00"},
    };
    // 40 rounds of 3 products make 120 rows, 40 of them with the long text, about 2.6 million
    // characters in all. The round's number is appended to the barcode so that no two rows share
    // one.
    for (int copy = 0; copy < 40; ++copy) {
        for (const Product &p : products) {
            db().exec(QStringLiteral("insert into urunler (URUN_BARKOD, URUN_TANIM, URUN_OZELKOD, URUN_MARKA, URUN_OZELLIK, "
                                     "URUN_MIKTAR, URUN_ALISFIYAT, URUN_SATISFIYAT, URUN_KDV, SYS_ETARIH) values "
                                     "(:B, :T, :K, :M, :O, :Q, :A, :S, :V, :E)"),
                      {{QStringLiteral("B"), p.barcode + QString::number(copy)},
                       {QStringLiteral("T"), p.name},
                       {QStringLiteral("K"), p.code},
                       {QStringLiteral("M"), p.brand},
                       {QStringLiteral("O"), p.notes},
                       {QStringLiteral("Q"), p.quantity},
                       {QStringLiteral("A"), p.purchase},
                       {QStringLiteral("S"), p.sale},
                       {QStringLiteral("V"), p.vat},
                       {QStringLiteral("E"), p.added}});
        }
    }
    // length() counts bytes. Had the server shortened the text on insert, the comparison further
    // down would still pass, as both sides would be equally short.
    ASSERT_EQ(scalar(QStringLiteral("select max(length(URUN_OZELLIK)) from urunler")).toLongLong(), 65535)
        << "the long text must fill its column";
    const std::vector<QStringList> live = storedBytes(db(), databaseName, QStringLiteral("urunler"));

    const QString file = m_program.filePath(QStringLiteral("tuhaf.yedek"));
    // writeBackup and restoreBackup are the steps without questions: they take a path and a name
    // as given and report through the outcome, so no answers are prepared here.
    ASSERT_TRUE(writeBackup(db(), file, kTaken).ok);
    const QString target = restoreName(QStringLiteral("_tuhaf"));
    const BackupOutcome o = restoreBackup(db(), file, target);
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    const std::vector<QStringList> restored = storedBytes(db(), target, QStringLiteral("urunler"));
    // Fatal, because the loop uses the indexes of `live` to read `restored`.
    ASSERT_EQ(restored.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i)
        EXPECT_EQ(restored[i], live[i]) << "row " << i;
}

TEST_F(Backup, TheBackupIsOnePictureTakenAtItsStart)
{
    fillShop(3000);
    const int product = addProduct(QStringLiteral("8690000099999"));
    // Counted before the backup starts; this is the number of movements the file must hold.
    const qint64 sales = scalar(QStringLiteral("select count(*) from islem")).toLongLong();
    bool sold = false;
    // A till records a sale while the backup is being written.
    const BackupOutcome o = backupNow(db(), m_program.path(), prompter, kTaken, [&](qint64, qint64) {
        // The hook runs many times but sells once. The sale goes through the very connection
        // handed to backupNow, and still must not show in the file: had the backup seen it, islem
        // would come out at sales + 1 rows.
        if (!sold) {
            db().exec(QStringLiteral("insert into islem (ISLEM_TURU, ISLEM_URUNREF, ISLEM_MIKTAR) values ('Satış', :U, 1)"),
                      {{QStringLiteral("U"), product}});
            sold = true;
        }
        return true;
    });
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_TRUE(prompter.last().startsWith(QStringLiteral("Yedek alındı: ")));
    // Without this, a backup that never called its hook would pass although nothing was sold
    // during it.
    ASSERT_TRUE(sold);

    BackupContents contents;
    QString why;
    // Reads the file's contents without restoring it, so the counts below are those of the backup
    // itself.
    ASSERT_TRUE(readBackupContents(backupFiles(m_program.path(), databaseName).front(), &contents, &why)) << why.toStdString();
    const auto islem = std::find_if(contents.tables.begin(), contents.tables.end(),
                                    [](const BackupTable &t) { return t.name == QLatin1String("islem"); });
    // Has to stop the test here, since the iterator is dereferenced next.
    ASSERT_NE(islem, contents.tables.end());
    EXPECT_EQ(islem->rows, sales);
    EXPECT_EQ(contents.triggers.size(), 3u);
    EXPECT_EQ(contents.database, databaseName);
    EXPECT_EQ(contents.taken, kTaken);
}

TEST_F(Backup, ADamagedOrCutFileIsRefusedAndNothingIsCreated)
{
    fillShop(500);
    const QString file = backup();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    f.close();

    // Each case must fail for its own reason. Without the closing line all rows are still there,
    // yet the file counts as incomplete. Turning "Ürün 42 " into "Ürün 43 " keeps the length, so
    // only a check of the content can notice it; the space after the number keeps "Ürün 420" and
    // the like out of the match.
    struct Case {
        const char *name;
        QByteArray content;
        const char *reason;
    } cases[] = {
        {"cut", whole.left(whole.size() / 2), "eksik"},
        {"last line gone", whole.left(whole.lastIndexOf("son\t")), "eksik"},
        {"one byte changed", QByteArray(whole).replace("Ürün 42 ", "Ürün 43 "), "bozuk"},
        {"not a backup", QByteArray("[Baglanti]\nMod=1\n"), "Zelvio yedeği değil"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString damaged = m_program.filePath(QStringLiteral("bozuk.yedek"));
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.content);
        // Closing flushes QFile's buffer; restoreBackup opens the file by its path and has to find
        // all of it.
        out.close();
        const QString target = restoreName(QStringLiteral("_bozuk"));
        const BackupOutcome o = restoreBackup(db(), damaged, target);
        EXPECT_FALSE(o.ok);
        EXPECT_TRUE(o.message.contains(QString::fromUtf8(c.reason))) << o.message.toStdString();
        EXPECT_EQ(databaseState(db(), target), DatabaseState::Missing);
        // Checked beside the target, because a restore that began building before it noticed the
        // damage could leave its temporary database behind.
        EXPECT_EQ(databaseState(db(), temporaryDatabaseName(target)), DatabaseState::Missing);
    }
}

TEST_F(Backup, RestoreNeverReplacesAnExistingDatabaseAndAsksFirst)
{
    fillShop(100);
    const QString file = backup();
    const QStringList live = fingerprint(databaseName);

    // The live database's own name is the most harmful target there is. The refusal alone is not
    // enough, so the fingerprint is taken again afterwards.
    const BackupOutcome onLive = restoreBackup(db(), file, databaseName);
    EXPECT_FALSE(onLive.ok);
    EXPECT_TRUE(onLive.message.contains(QStringLiteral("zaten var"))) << onLive.message.toStdString();
    EXPECT_EQ(fingerprint(databaseName), live);

    // A no to the first question ends the restore, so one answer is enough and the target must not
    // exist.
    prompter.answers.push_back(false);
    const QString declined = restoreName(QStringLiteral("_hayir"));
    EXPECT_FALSE(restoreFromBackup(db(), m_program.path(), file, declined, prompter));
    EXPECT_EQ(databaseState(db(), declined), DatabaseState::Missing);

    // The suggestion joins the database's name with the day the backup was taken, here kTaken's 1
    // May 2024.
    const QString suggested = suggestedRestoreName(db(), file);
    EXPECT_EQ(suggested, databaseName + QStringLiteral("_yedek_20240501"));
}

// Backup files as earlier runs left them: named after `taken` and written then.
void placeOldBackups(const QString &folder, const QString &database, const QList<QDateTime> &taken)
{
    // A failed ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QDateTime &t : taken) {
        QFile f(QDir(folder).filePath(backupFileName(database, t)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Qt sets file times only on an open file, so this comes before `f` goes out of scope. The
        // files stay empty: their names and times are enough for listing and removing them.
        ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
    }
}

QList<QDateTime> marchEvenings(int year)
{
    QList<QDateTime> days;
    for (int day = 1; day <= 31; ++day)
        days << QDateTime(QDate(year, 3, day), QTime(22, 0));
    return days;
}

TEST_F(Backup, OnlyTheNewestThirtyBackupsOfTheDatabaseAreKept)
{
    const QString folder = backupFolder(m_program.path());
    placeOldBackups(folder, databaseName, marchEvenings(2024));
    // Lies in the backup folder without being a backup, so the removal of old ones must pass it
    // by.
    QFile other(QDir(folder).filePath(QStringLiteral("baska-dosya.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    backup(); // 2024-05-01
    const QStringList kept = backupFiles(m_program.path(), databaseName);
    // 31 March files and the new one make 32. The two oldest, 1 and 2 March, go, which leaves 3 to
    // 31 March and 1 May: 29 + 1 = 30.
    ASSERT_EQ(kept.size(), kBackupsKept);
    EXPECT_TRUE(kept.front().endsWith(backupFileName(databaseName, kTaken)));
    EXPECT_TRUE(kept.back().endsWith(backupFileName(databaseName, QDateTime(QDate(2024, 3, 3), QTime(22, 0)))));
    EXPECT_TRUE(other.exists());
}

// A till whose clock went back (a dead clock battery) names its backups with dates older than the
// ones it already has. The backup just taken must stay, the oldest written ones go, and the user
// hears about the clock even from the silent end-of-day backup.
TEST_F(Backup, ABackupTakenWithTheClockSetBackIsKeptAndTheClockIsReported)
{
    const QString folder = backupFolder(m_program.path());
    // Written "later" than anything this machine's clock can say, so the new file is the oldest written.
    placeOldBackups(folder, databaseName, marchEvenings(2099));
    const QDateTime behind(QDate(2024, 1, 1), QTime(9, 0));

    const BackupOutcome o = backupNow(db(), m_program.path(), prompter, behind, {}, /*tellSuccess=*/false);
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    const QString made = QDir(folder).filePath(backupFileName(databaseName, behind));
    EXPECT_TRUE(QFile::exists(made)) << "the backup just taken was removed";
    // By date the new file is the last of 32, so simply keeping the thirty newest would remove it.
    // It stays, and 1 and 2 March 2099 go in its place.
    const QStringList kept = backupFiles(m_program.path(), databaseName);
    ASSERT_EQ(kept.size(), kBackupsKept);
    EXPECT_TRUE(kept.contains(made));
    for (int day : {1, 2})
        EXPECT_FALSE(QFile::exists(QDir(folder).filePath(backupFileName(databaseName, QDateTime(QDate(2099, 3, day), QTime(22, 0))))))
            << day;
    EXPECT_TRUE(kept.front().endsWith(backupFileName(databaseName, QDateTime(QDate(2099, 3, 31), QTime(22, 0)))));

    // tellSuccess is false, so the usual success message is left out and the clock warning is the
    // one thing shown.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, zelvio::test::ScriptedPrompter::Shown::Error);
    EXPECT_EQ(prompter.shown[0].text, clockBehindMessage(behind, QDateTime(QDate(2099, 3, 31), QTime(22, 0))));
    EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral("01.01.2024 09:00"))) << prompter.shown[0].text.toStdString();
    EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral("31.03.2099 22:00"))) << prompter.shown[0].text.toStdString();

    // A clock that is right again takes backups without the warning.
    const QDateTime right(QDate(2099, 4, 1), QTime(9, 0));
    // 1 April 2099 lies after the newest file of 31 March, so by its date the new backup is the
    // newest again.
    ASSERT_TRUE(backupNow(db(), m_program.path(), prompter, right).ok);
    EXPECT_EQ(prompter.last(), QStringLiteral("Yedek alındı: ") + QDir(folder).filePath(backupFileName(databaseName, right)));
    // The clock warning from before and this success message; a second warning would make it
    // three.
    EXPECT_EQ(prompter.shown.size(), 2u);
}

// What a process killed at that step leaves: nothing of the restore runs after it, no clean-up
// either (the hook's exception is no std::exception, so no handler of the restore catches it).
struct Killed {};

TEST_F(Backup, ARestoreKilledAfterTakingTheNameIsFinishedByTheNextTry)
{
    fillShop(200);
    const QString file = backup();
    const QStringList live = fingerprint(databaseName);
    for (const char *at : {"yer-acildi", "tablolar-tasindi", "tetikler-kuruldu"}) {
        SCOPED_TRACE(at);
        // Each step gets a target of its own, because the one before it is complete by then and
        // could not be restored to again.
        const QString target = restoreName(QStringLiteral("_") + QString::number(qHash(QLatin1String(at)) % 1000));
        const QString step = QString::fromLatin1(at);
        EXPECT_THROW(restoreBackup(db(), file, target, {}, [&](const QString &s) {
                         if (s == step)
                             throw Killed();
                     }),
                     Killed);
        // Placing means the name is taken but the database under it is not finished. From here on
        // the contents may be spread over the target and its temporary database.
        ASSERT_EQ(databaseState(db(), target), DatabaseState::Placing);

        // Finds the half-placed target and finishes that instead of loading the file. It reports
        // failure so that the caller does not take the given file for restored, even though the
        // target is now complete.
        const BackupOutcome again = restoreBackup(db(), file, target);
        EXPECT_FALSE(again.ok) << "this backup was not loaded";
        EXPECT_TRUE(again.message.contains(QStringLiteral("yarıda kalmıştı; şimdi tamamlandı"))) << again.message.toStdString();
        EXPECT_FALSE(again.message.contains(QStringLiteral("zaten var"))) << again.message.toStdString();
        EXPECT_EQ(databaseState(db(), target), DatabaseState::Complete);
        EXPECT_EQ(databaseState(db(), temporaryDatabaseName(target)), DatabaseState::Missing);
        // Equal to the live database because the interrupted restore had loaded this same backup.
        EXPECT_EQ(fingerprint(target), live);
        EXPECT_EQ(triggers(target), triggers(databaseName));
    }
}

TEST_F(Backup, LeftOverTemporaryDatabasesAreDroppedOnlyWhenNothingNeedsThem)
{
    fillShop(50);
    const QString file = backup();
    // Killed while loading rows: only the temporary database is there.
    const QString loading = restoreName(QStringLiteral("_yukleniyor"));
    // The interrupted restore leaves its database under this name, which restoreName did not
    // register.
    m_restored << temporaryDatabaseName(loading);
    EXPECT_THROW(restoreBackup(db(), file, loading, {}, [](const QString &s) {
                     if (s == QLatin1String("sema-kuruldu"))
                         throw Killed();
                 }),
                 Killed);
    // Killed while moving: the temporary database still holds what finishing needs.
    const QString moving = restoreName(QStringLiteral("_tasiniyor"));
    m_restored << temporaryDatabaseName(moving);
    EXPECT_THROW(restoreBackup(db(), file, moving, {}, [](const QString &s) {
                     if (s == QLatin1String("yer-acildi"))
                         throw Killed();
                 }),
                 Killed);
    // Somebody else's database that happens to have the prefix, and one being built right now.
    const QString foreign = restoreName(QStringLiteral("_x"));
    const QString foreignTemporary = temporaryDatabaseName(foreign);
    m_restored << foreignTemporary;
    // Made by a plain CREATE DATABASE and not by buildTemporaryDatabase: a fitting name alone must
    // not get a database dropped.
    db().exec(QStringLiteral("CREATE DATABASE ") + quotedName(foreignTemporary));
    const QString building = restoreName(QStringLiteral("_kuruluyor"));
    m_restored << temporaryDatabaseName(building);
    ConnectionSettings other = db().settings();
    other.database.clear();
    // A session of its own, kept open during the first clean-up. The open connection is what
    // protects its database, as the second clean-up after builder.close() shows.
    Connection builder;
    ASSERT_TRUE(builder.open(other)) << builder.lastOpenError().toStdString();
    buildTemporaryDatabase(builder, temporaryDatabaseName(building));

    // Compares the whole list, so dropping one of the other three databases would fail here as
    // well.
    EXPECT_EQ(discardAbandonedTemporaryDatabases(db()), QStringList{temporaryDatabaseName(loading)});
    EXPECT_EQ(databaseState(db(), temporaryDatabaseName(loading)), DatabaseState::Missing);
    EXPECT_NE(databaseState(db(), temporaryDatabaseName(moving)), DatabaseState::Missing);
    EXPECT_NE(databaseState(db(), foreignTemporary), DatabaseState::Missing);
    EXPECT_NE(databaseState(db(), temporaryDatabaseName(building)), DatabaseState::Missing);

    // Once the builder is done with it, it is a leftover like any other.
    builder.close();
    // The half-moved and the foreign database are still there and must be passed over a second
    // time.
    EXPECT_EQ(discardAbandonedTemporaryDatabases(db()), QStringList{temporaryDatabaseName(building)});
    // The half-moved one is finished by the next try and then needs nothing.
    EXPECT_FALSE(restoreBackup(db(), file, moving).ok);
    EXPECT_EQ(databaseState(db(), moving), DatabaseState::Complete);
    EXPECT_EQ(databaseState(db(), temporaryDatabaseName(moving)), DatabaseState::Missing);
}

TEST_F(Backup, ACopyWithWindowsLineEndsRestoresAsWritten)
{
    fillShop(300);
    const QString file = backup();
    const QStringList live = fingerprint(databaseName);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // The notes from fillShop hold line feeds and carriage returns of their own. If the file
    // contained them raw, this replacement would alter them too and the fingerprints below would
    // differ.
    bytes.replace("\n", "\r\n");
    const QString copy = m_program.filePath(QStringLiteral("windows.yedek"));
    QFile out(copy);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    BackupContents contents;
    QString why;
    // The check that turns down a single changed digit must not take changed line ends for damage.
    ASSERT_TRUE(readBackupContents(copy, &contents, &why)) << why.toStdString();
    const QString target = restoreName(QStringLiteral("_crlf"));
    const BackupOutcome o = restoreBackup(db(), copy, target);
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_EQ(fingerprint(target), live);
}

} // namespace
