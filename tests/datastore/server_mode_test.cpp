// Server mode (several tills on one MariaDB server): the session brings its own rules whatever the
// server's configuration, lays nothing in the program folder, and says in Turkish why it cannot open.
#include "mariadb_test_server.h"
#include "required_tools.h"

#include "counter/product_lookup.h"
#include "datastore/connection_file.h"
#include "datastore/dm.h"
#include "datastore/embedded_server.h"
#include "datastore/errors.h"
#include "datastore/installer.h"
#include "scripted_prompter.h"
#include "util/inifile.h"

#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zelvio::test {
namespace {

using datastore::ConnectionSettings;

// The suite's server and a program folder pointing at it (Baglanti.ini saved with a byte-order
// mark, as a text editor does, and the password in an option file).
class ServerMode : public ::testing::Test {
protected:
    // Runs once before the suite's first test. The two ways it can fail stay apart for SetUp: with
    // no server s_started stays false, while a server that runs but would not take the database
    // leaves s_started true and the reason in s_why.
    static void SetUpTestSuite()
    {
        s_server = new MariaDbTestServer;
        s_started = s_server->start(&s_why);
        if (!s_started)
            return;
        ConnectionSettings root;
        root.mode = ConnectionSettings::Mode::Server;
        // The database does not exist yet, so this session names none; the tests later log in with
        // the user from Baglanti.ini instead.
        root.database.clear();
        root.port = s_server->port();
        root.user = QStringLiteral("root");
        datastore::Connection c;
        QString message;
        // The || stops at a failed open, so nothing is installed over a closed connection and
        // message stays empty. An outcome other than Created counts as a failure too.
        if (!c.open(root) || datastore::installDatabase(c, QStringLiteral("Kavrena"), QString(), &message)
                                 != datastore::InstallOutcome::Created)
            s_why = QStringLiteral("installing the database failed: ") + c.lastOpenError() + message;
    }
    // A suite derived from this fixture inherits both suite functions, so each such suite starts
    // and ends a server of its own.
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    // First asks whether a server could be started at all, then whether the database got
    // installed. Past both checks, s_why is empty and the server is ready for use.
    void SetUp() override
    {
        REQUIRE_AVAILABLE(s_started, QStringLiteral("a MariaDB server of the test's own: ") + s_why);
        ASSERT_TRUE(s_why.isEmpty()) << s_why.toStdString();
        ASSERT_TRUE(m_program.isValid());
        writeConnectionFile(QStringLiteral("zelvio.cnf"));
        QFile cnf(m_program.filePath(QStringLiteral("zelvio.cnf")));
        ASSERT_TRUE(cnf.open(QIODevice::WriteOnly));
        // The password stands only here, never in Baglanti.ini. The local QFile closes when SetUp
        // returns, which writes the buffered text out before a test opens a connection.
        cnf.write("[zelvio]\npassword=\"" + MariaDbTestServer::password().toUtf8() + "\"\n");
    }

    // Truncates, so a test can call it again to replace the file SetUp wrote. The option file is
    // only named here, not created: a name with no file behind it is a valid case to test.
    void writeConnectionFile(const QString &optionFile, const QString &database = QStringLiteral("Kavrena"))
    {
        QFile f(m_program.filePath(QStringLiteral("Baglanti.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The last arg() fills %3 and %4 in one pass, so a percent sign in the user name could not
        // be taken for the place of the option file.
        f.write("\xEF\xBB\xBF"
                + QStringLiteral("[Baglanti]\r\nMod=1\r\nVeritabani=%1\r\nSunucu=127.0.0.1\r\nPort=%2\r\nKullanici=%3\r\n"
                                 "SecenekDosyasi=%4\r\n")
                      .arg(database)
                      .arg(s_server->port())
                      .arg(MariaDbTestServer::user(), optionFile)
                      .toUtf8());
    }

    // Loaded anew at each call, so a test that has rewritten Baglanti.ini gets the new content.
    ConnectionSettings settings() const { return datastore::loadConnectionSettings(m_program.path()); }

    static MariaDbTestServer *s_server;
    static bool s_started;
    static QString s_why;
    QTemporaryDir m_program;
    ScriptedPrompter m_prompter;
};

MariaDbTestServer *ServerMode::s_server = nullptr;
bool ServerMode::s_started = false;
QString ServerMode::s_why;

// A plain TEST without the fixture, so it needs no server: the host address is only parsed, never
// connected to. If the mark were read as part of the first line, that line would no longer start
// with the bracket of [Baglanti].
TEST(ConnectionFile, AByteOrderMarkDoesNotHideTheFirstSection)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("Baglanti.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF[Baglanti]\r\nMod=1\r\nSunucu=192.0.2.10\r\n");
    // Closed by hand because the file is read in this same scope; until then the text may still
    // sit in the buffer.
    f.close();
    const ConnectionSettings s = datastore::loadConnectionSettings(dir.path());
    EXPECT_EQ(s.mode, ConnectionSettings::Mode::Server);
    EXPECT_EQ(s.host, QStringLiteral("192.0.2.10"));
}

// Each refused insert must do three things: throw SilentAbort, leave its Turkish message with the
// prompter, and store no row.
TEST_F(ServerMode, TheSessionBringsItsOwnRulesAndRefusesWhatItCannotStore)
{
    datastore::TDM dm(m_prompter);
    dm.exitRoutine = [] {};
    ASSERT_TRUE(dm.open(settings())) << dm.MyCon.lastOpenError().toStdString();
    datastore::Connection &c = dm.MyCon;
    EXPECT_TRUE(c.scalar(QStringLiteral("select @@session.sql_mode")).toString().contains(QStringLiteral("STRICT_TRANS_TABLES")));
    EXPECT_EQ(c.scalar(QStringLiteral("select @@session.character_set_client")).toString(), QStringLiteral("utf8mb4"));
    // Gives the check of the session's sql_mode its weight: were the server strict by itself, that
    // check would pass without the program setting anything.
    EXPECT_EQ(c.scalar(QStringLiteral("select @@global.sql_mode")).toString(), QString()) << "the server is meant to be loose";

    const QString insert = QStringLiteral("insert into urunler (URUN_BARKOD, URUN_TANIM, URUN_SATISFIYAT) values (:B, :T, :F)");
    const qint64 before = c.scalar(QStringLiteral("select count(*) from urunler")).toLongLong();
    // Each case spoils one value only: the first three keep the price at 1, and the last has a
    // harmless text. The long text is plain ASCII, so its length is refused and not its
    // characters; the euro sign and the emoji are short, but latin5 has no place for them.
    struct Case {
        const char *name;
        QString text;
        QVariant price;
        QString shown;
    } cases[] = {
        {"euro sign", QStringLiteral("Fiyat 5 €"), 1, QStringLiteral("'URUN_TANIM' alanına girilen metinde veri tabanının saklayamadığı")},
        {"emoji", QStringLiteral("Çay 🍵"), 1, QStringLiteral("'URUN_TANIM' alanına girilen metinde veri tabanının saklayamadığı")},
        {"101 characters", QString(101, QLatin1Char('A')), 1, QStringLiteral("'URUN_TANIM' alanına girilen değer çok uzun")},
        {"1e30", QStringLiteral("Pahalı"), QStringLiteral("1e30"),
         QStringLiteral("'URUN_SATISFIYAT' alanına girilen sayı izin verilen aralığın dışında")},
    };
    int n = 0;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // The barcodes run from TEST1 to TEST4, so a repeated barcode can never be the reason for
        // a refusal.
        EXPECT_THROW(c.exec(insert, {{QStringLiteral("B"), QStringLiteral("TEST%1").arg(++n)},
                                     {QStringLiteral("T"), k.text},
                                     {QStringLiteral("F"), k.price}}),
                     datastore::SilentAbort);
        EXPECT_TRUE(m_prompter.last().startsWith(k.shown)) << m_prompter.last().toStdString();
    }
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from urunler")).toLongLong(), before) << "something was stored damaged";

    // What latin5 holds comes back exactly.
    c.exec(insert, {{QStringLiteral("B"), QStringLiteral("TESTOK")},
                    {QStringLiteral("T"), QStringLiteral("Işık Çay Şekerli Ğ ı İ")},
                    {QStringLiteral("F"), QStringLiteral("12.3456")}});
    EXPECT_EQ(c.scalar(QStringLiteral("select URUN_TANIM from urunler where URUN_BARKOD = 'TESTOK'")).toString(),
              QStringLiteral("Işık Çay Şekerli Ğ ı İ"));
    // The other tests of the suite share this database, so the one row that was stored is taken
    // out again.
    c.exec(QStringLiteral("delete from urunler where URUN_BARKOD = 'TESTOK'"));
}

TEST_F(ServerMode, NothingIsLaidDownInTheProgramFolder)
{
    datastore::Connection c;
    ASSERT_TRUE(c.open(settings())) << c.lastOpenError().toStdString();
    // Shows that the session reached the suite's own server and not another one on the machine.
    EXPECT_EQ(c.scalar(QStringLiteral("select @@port")).toInt(), s_server->port());
    // Hidden entries are listed as well, and the comparison is exact: one extra file or folder
    // fails the test.
    EXPECT_EQ(QDir(m_program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("Baglanti.ini"), QStringLiteral("zelvio.cnf")}));
    EXPECT_FALSE(datastore::EmbeddedServer::servesDataFolder());
    EXPECT_FALSE(datastore::EmbeddedServer::dataDir().startsWith(m_program.path()));
}

TEST_F(ServerMode, AMissingOptionFileIsAnErrorNotAnAttemptWithoutPassword)
{
    // The good zelvio.cnf from SetUp still lies in the folder, so this also shows that it is not
    // used in place of the file that was named.
    writeConnectionFile(QStringLiteral("yok.cnf"));
    datastore::Connection c;
    EXPECT_FALSE(c.open(settings()));
    EXPECT_TRUE(c.lastOpenError().startsWith(QStringLiteral("Baglanti.ini dosyasında adı geçen seçenek dosyası bulunamadı")))
        << c.lastOpenError().toStdString();
    EXPECT_TRUE(c.lastOpenError().contains(QStringLiteral("yok.cnf")));
}

TEST_F(ServerMode, OpeningErrorsAreToldInTurkishWithTheServersWords)
{
    // Each case makes one change to settings that otherwise work. Clearing optionFile takes away
    // the password, so the server turns the login down with 1045; the name Yok gives 1049; on port
    // 1 nothing is expected to listen, which the client reports as 2003.
    struct Case {
        const char *name;
        std::function<void(ConnectionSettings &)> change;
        int number;
        QString start;
    } cases[] = {
        {"wrong password", [](ConnectionSettings &s) { s.optionFile.clear(); }, 1045,
         QStringLiteral("'Kullanıcı Adı' ya da 'Parola' hatalı girildi!")},
        {"unknown database", [](ConnectionSettings &s) { s.database = QStringLiteral("Yok"); }, 1049,
         QStringLiteral("'MySQL' sunucusu üzerinde veri tabanı bulunamadı. (")},
        {"no server there", [](ConnectionSettings &s) { s.port = 1; }, 2003,
         QStringLiteral("MySQL sunucusu ile bağlantı kurulamıyor.")},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // Loaded inside the loop so that one case's change does not carry over into the next.
        ConnectionSettings s = settings();
        k.change(s);
        datastore::Connection c;
        EXPECT_FALSE(c.open(s));
        EXPECT_EQ(c.lastOpenErrorNumber(), k.number);
        EXPECT_TRUE(c.lastOpenError().startsWith(k.start)) << c.lastOpenError().toStdString();
    }
}

// The shop's server restarts (an update, a power cut of the server only) while tills are open.
class ServerRestart : public ServerMode {
protected:
    void SetUp() override
    {
        ServerMode::SetUp();
        // A skip or a failed ASSERT in the base SetUp returns only from that function, so without
        // this check the lines below would run with no server.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_dm = std::make_unique<datastore::TDM>(m_prompter);
        // Counts the exit calls instead of ending anything, so that a test can show the program
        // would have stayed open.
        m_dm->exitRoutine = [this] { ++m_exits; };
        ASSERT_TRUE(m_dm->open(settings())) << m_dm->MyCon.lastOpenError().toStdString();
        // Products of this test's own (the suite's database lives as long as its server).
        static int tests = 0;
        // The first test gets R1-1 to R1-3 and the second R2-1 to R2-3, so rows left by an earlier
        // test do not collide with these.
        m_tag = QStringLiteral("R%1-").arg(++tests);
        for (const char *n : {"1", "2", "3"})
            db().exec(QStringLiteral("insert into urunler (URUN_BARKOD, URUN_TANIM, URUN_SATISFIYAT, URUN_MIKTAR) "
                                     "values (:B, 'Deneme', 10, 50)"),
                      {{QStringLiteral("B"), code(n)}});
    }
    QString code(const char *n) const { return m_tag + QString::fromLatin1(n); }
    void restartServer()
    {
        QString why;
        ASSERT_TRUE(s_server->restart(&why)) << why.toStdString();
    }
    datastore::Connection &db() { return m_dm->MyCon; }

    // Declared in the derived class, so it is destroyed before the base's m_prompter, which it was
    // built with.
    std::unique_ptr<datastore::TDM> m_dm;
    QString m_tag;
    int m_exits = 0;
};

TEST_F(ServerRestart, TheNextScanWorksAndTheProgramStays)
{
    counter::ProductLookup lookup(db());
    ASSERT_EQ(lookup.find(code("1")).status, counter::LookupStatus::Found);
    // The bulk delete of movements switches the stock triggers off for its session; a new session
    // must not quietly switch them back on.
    db().exec(QStringLiteral("set @disable_trigger = 1"));

    restartServer();

    // Asks for another product than before the restart, so the answer cannot be the one already
    // found.
    const counter::LookupResult next = lookup.find(code("2"));
    EXPECT_EQ(next.status, counter::LookupStatus::Found);
    EXPECT_EQ(m_prompter.shown.size(), 0u) << m_prompter.last().toStdString();
    EXPECT_EQ(m_exits, 0);
    // A user variable dies with its server session, so the value 1 can only be here if it was set
    // again on the new one.
    EXPECT_EQ(db().scalar(QStringLiteral("select @disable_trigger")).toInt(), 1);
    EXPECT_TRUE(db().scalar(QStringLiteral("select @@session.sql_mode")).toString().contains(QStringLiteral("STRICT_TRANS_TABLES")));
    db().exec(QStringLiteral("set @disable_trigger = NULL"));
}

TEST_F(ServerRestart, WorkInAnOpenTransactionIsNotRepeatedButTheNextWorkIsFine)
{
    const QVariant product = db().scalar(QStringLiteral("select URUN_ID from urunler where URUN_BARKOD = :B"),
                                          {{QStringLiteral("B"), code("3")}});
    const auto sale = [&] {
        db().exec(QStringLiteral("insert into islem (ISLEM_TURU, ISLEM_URUNREF, ISLEM_MIKTAR) values ('Satış', :U, 1)"),
                  {{QStringLiteral("U"), product}});
    };
    const qint64 before = db().scalar(QStringLiteral("select count(*) from islem")).toLongLong();
    // Two lines are sold in one transaction with the restart between them. If the second insert
    // were quietly repeated on a new session, commit would store half a sale; it must throw
    // instead, and FAIL is reached only if it does not.
    try {
        datastore::Transaction t(db());
        sale();
        restartServer();
        sale(); // meets the lost session: the first line went with the server's transaction
        t.commit();
        FAIL() << "the sale went on after its transaction was lost";
    } catch (const datastore::SilentAbort &) {
    }
    // Exactly one message, and an error rather than a question: trying again could not bring the
    // first line back.
    ASSERT_EQ(m_prompter.shown.size(), 1u);
    EXPECT_EQ(m_prompter.shown[0].kind, ScriptedPrompter::Shown::Error);
    EXPECT_TRUE(m_prompter.last().startsWith(QStringLiteral("Sorgu sırasında MySQL sunucusu ile bağlantı kesildi.")))
        << m_prompter.last().toStdString();
    EXPECT_EQ(m_exits, 0);

    // The cashier records the sale again; it is there once.
    {
        datastore::Transaction t(db());
        sale();
        t.commit();
    }
    // Of three inserts only the last may count: from 5 rows the result must be 6, while 7 would
    // mean that a line of the lost transaction had survived.
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from islem")).toLongLong(), before + 1);
}

TEST_F(ServerRestart, WhileTheServerIsAwayTheUserIsAskedAndNothingEnds)
{
    counter::ProductLookup lookup(db());
    ASSERT_EQ(lookup.find(code("1")).status, counter::LookupStatus::Found);
    s_server->stop();

    // Try again once, then give up for now: the scan is abandoned, the program stays.
    m_prompter.answers = {true, false};
    EXPECT_THROW(lookup.find(code("2")), datastore::SilentAbort);
    ASSERT_EQ(m_prompter.shown.size(), 2u);
    for (const auto &shown : m_prompter.shown) {
        EXPECT_EQ(shown.kind, ScriptedPrompter::Shown::Question);
        EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Veri tabanı sunucusuna şu anda ulaşılamıyor"))) << shown.text.toStdString();
    }
    EXPECT_EQ(m_exits, 0);

    restartServer();
    // The same lookup on the same connection object works once the server is back, and the count
    // of questions stays at 2, so the recovery asked the user nothing.
    EXPECT_EQ(lookup.find(code("2")).status, counter::LookupStatus::Found);
    EXPECT_EQ(m_prompter.shown.size(), 2u);
}

} // namespace
} // namespace zelvio::test
