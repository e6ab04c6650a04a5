/*
 * Gives each test its own numbered database on an embedded server that the whole process shares.
 * SetUp starts the server unless it already runs, creates the database over a short-lived
 * connection and then opens the data module on it; a second session can join the same database
 * later. TearDown judges both sessions while they are still open, closes them and only then drops
 * the database. The temporary folder outlives the single tests, since the server keeps its data
 * there.
 */
#include "db_test.h"

#include "datastore/connection_settings.h"
#include "datastore/embedded_server.h"
#include "datastore/installer.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace zelvio::test {

namespace {

QTemporaryDir &tempDir()
{
    // Being a function-local static, the folder is made on first use and stays until the process
    // ends. QTemporaryDir replaces the XXXXXX with random characters, so test processes running
    // side by side get separate server folders.
    static QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("zelvio-test-XXXXXX")));
    return dir;
}

int nextDatabaseNumber()
{
    // Numbers are not reused within the process: the first test works in zt1, the next in zt2,
    // even if an earlier database could not be dropped.
    static int n = 0;
    return ++n;
}

} // namespace

QString testServerBaseDir() { return tempDir().path(); }

void ensureTestServer()
{
    if (datastore::EmbeddedServer::isRunning())
        return;
    QString error;
    const QString base = testServerBaseDir();
    const bool ok = datastore::EmbeddedServer::start(
        base, QDir(base).filePath(QStringLiteral("data")),
        {QStringLiteral("--innodb-buffer-pool-size=32M"), QStringLiteral("--innodb-log-file-size=8M"),
         QStringLiteral("--innodb-flush-log-at-trx-commit=0"), QStringLiteral("--innodb-doublewrite=0")},
        &error);
    ASSERT_TRUE(ok) << error.toStdString();
}

void DbTest::SetUp()
{
    ensureTestServer();
    databaseName = QStringLiteral("zt%1").arg(nextDatabaseNumber());

    datastore::ConnectionSettings s = datastore::ConnectionSettings::forProgramFolder(testServerBaseDir());
    // The test's database does not exist yet, so this connection must not name one;
    // installDatabase creates it.
    s.database.clear();
    datastore::Connection server;
    ASSERT_TRUE(server.open(s)) << server.lastOpenError().toStdString();
    QString message;
    // Only Created passes: any other outcome stops the setup before the data module is opened.
    ASSERT_EQ(datastore::installDatabase(server, databaseName, QString(), &message), datastore::InstallOutcome::Created)
        << message.toStdString();

    dm = std::make_unique<datastore::TDM>(prompter);
    dm->exitRoutine = [this] { ++exitCalls; };
    // Set before open(), so a box shown during opening can be judged too. The lambda looks at dm
    // when it is called, and the null check covers the time when there is no module.
    prompter.transactionOpen = [this] { return dm && dm->MyCon.inTransaction(); };
    ASSERT_TRUE(dm->open(sessionSettings())) << dm->MyCon.lastOpenError().toStdString();
}

datastore::ConnectionSettings DbTest::sessionSettings() const
{
    datastore::ConnectionSettings s = datastore::ConnectionSettings::forProgramFolder(testServerBaseDir());
    s.database = databaseName;
    return s;
}

datastore::TDM &DbTest::openSecondSession()
{
    second = std::make_unique<datastore::TDM>(secondPrompter);
    second->exitRoutine = [this] { ++exitCalls; };
    secondPrompter.transactionOpen = [this] { return second && second->MyCon.inTransaction(); };
    // ADD_FAILURE rather than an ASSERT, because the ASSERT macros return without a value and this
    // function must return a reference.
    if (!second->open(sessionSettings()))
        ADD_FAILURE() << "second session: " << second->MyCon.lastOpenError().toStdString();
    return *second;
}

void DbTest::checkSession(const char *name, datastore::TDM *session, const ScriptedPrompter &p)
{
    // The session is null when the test opened no second one or setup stopped early; the
    // prompter's boxes are checked all the same.
    if (session && session->MyCon.inTransaction())
        ADD_FAILURE() << name << ": the test ended with a transaction still open";
    const QStringList unseen = p.unexpectedBoxes();
    if (!unseen.isEmpty())
        ADD_FAILURE() << name << ": boxes the test did not look at: " << unseen.join(QStringLiteral(" | ")).toStdString();
}

void DbTest::TearDown()
{
    checkSession("session", dm.get(), prompter);
    checkSession("second session", second.get(), secondPrompter);
    // Sessions are closed before the drop, since a connection still holding locks on the tables
    // could make DROP DATABASE wait.
    for (auto *session : {&second, &dm}) {
        if (*session) {
            (*session)->close();
            session->reset();
        }
    }
    datastore::ConnectionSettings s = datastore::ConnectionSettings::forProgramFolder(testServerBaseDir());
    s.database.clear();
    datastore::Connection server;
    if (server.open(s))
        server.exec(QStringLiteral("DROP DATABASE IF EXISTS `") + databaseName + QLatin1Char('`'));
}

int DbTest::addProduct(const QString &barcode, const QString &name, double price, double stock, int kdv)
{
    // The purchase price is set to half the selling price, so the default price of 10 is stored
    // with a purchase price of 5.
    const auto r = db().exec(QStringLiteral("insert into urunler (URUN_BARKOD, BARKOD_TIP, URUN_TANIM, URUN_BIRIM, "
                                            "URUN_MIKTAR, URUN_SATISFIYAT, URUN_ALISFIYAT, URUN_KDV) "
                                            "values (:B, 'EAN-13', :T, 'ADET', :M, :F, :A, :K)"),
                             {{QStringLiteral("B"), barcode},
                              {QStringLiteral("T"), name},
                              {QStringLiteral("M"), stock},
                              {QStringLiteral("F"), price},
                              {QStringLiteral("A"), price / 2},
                              {QStringLiteral("K"), kdv}});
    return int(r.insertId);
}

double DbTest::stockOf(int productId)
{
    return scalar(QStringLiteral("select URUN_MIKTAR from urunler where URUN_ID = :ID"), {{QStringLiteral("ID"), productId}})
        .toDouble();
}

} // namespace zelvio::test
