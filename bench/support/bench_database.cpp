/*
 * Gives a benchmark program a database of its own: an embedded server in a temporary folder, an
 * installed schema and one open connection shared by the whole process. The first request sets all
 * this up and later ones return the same connection. The other functions fill the product table in
 * bulk or work on the raw client handle, to give figures without the program's own data layer.
 */
#include "bench_database.h"
#include "datastore/embedded_server.h"
#include "datastore/installer.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>

namespace zelvio::bench {

datastore::Connection &benchDatabase()
{
    // Made before the server registers its shutdown, so the folder outlives the server.
    static QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("zelvio-bench-XXXXXX")));
    static datastore::Connection *session = nullptr;
    if (session)
        return *session;
    // Ends the process, so the steps below can rely on the ones before them and callers always get
    // an open connection.
    auto fail = [](const QString &what) {
        std::fprintf(stderr, "%s\n", qPrintable(what));
        std::exit(1);
    };
    QString error;
    // With the last option a commit does not wait for the log to reach the disk, so timed
    // transactions leave that cost out.
    if (!datastore::EmbeddedServer::start(dir.path(), QDir(dir.path()).filePath(QStringLiteral("data")),
                                          {QStringLiteral("--innodb-buffer-pool-size=1G"),
                                           QStringLiteral("--innodb-log-file-size=256M"),
                                           QStringLiteral("--innodb-flush-log-at-trx-commit=0")},
                                          &error))
        fail(error);
    datastore::ConnectionSettings s = datastore::ConnectionSettings::forProgramFolder(dir.path());
    // The database does not exist until installDatabase has run, so the first connection names
    // none; the session opens with the name afterwards.
    s.database.clear();
    datastore::Connection server;
    if (!server.open(s))
        fail(server.lastOpenError());
    if (datastore::installDatabase(server, QStringLiteral("Kavrena"), QString(), &error) != datastore::InstallOutcome::Created)
        fail(error);
    s.database = QStringLiteral("Kavrena");
    session = new datastore::Connection;
    if (!session->open(s))
        fail(session->lastOpenError());
    // The session must end before the server shuts down at exit; handlers run in reverse order of
    // registration, and the server registered its own when it started above.
    std::atexit([] { session->close(); });
    return *session;
}

QString barcodeOf(int n) { return QStringLiteral("869%1").arg(n, 10, 10, QLatin1Char('0')); }

// Returns the row count, or -1 on an error or when the statement has no result set. All rows are
// brought to the client before counting.
int rawSelect(MYSQL *m, const QByteArray &sql)
{
    if (mysql_real_query(m, sql.constData(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s\n", mysql_error(m));
        return -1;
    }
    MYSQL_RES *r = mysql_store_result(m);
    if (!r)
        return -1;
    int rows = 0;
    while (MYSQL_ROW row = mysql_fetch_row(r)) {
        benchmark::DoNotOptimize(row);
        ++rows;
    }
    mysql_free_result(r);
    return rows;
}

QByteArray withLiteral(MYSQL *m, const QString &sql, const QString &marker, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // Escaping can double each byte and adds a terminating zero: a'b needs up to 7 bytes and uses
    // 4, to which the buffer is then cut.
    QByteArray escaped(utf8.size() * 2 + 1, Qt::Uninitialized);
    escaped.truncate(qsizetype(mysql_real_escape_string(m, escaped.data(), utf8.constData(), (unsigned long)utf8.size())));
    return sql.toUtf8().replace(marker.toUtf8(), '\'' + escaped + '\'');
}

void addProducts(datastore::Connection &c, int count)
{
    // Numbering starts at 1 in every call, so a second call would repeat the barcodes. For seq
    // 1234 the purchase price is 23.4 and the sale price 47.8.
    c.exec(QStringLiteral("insert into urunler (URUN_BARKOD, BARKOD_TIP, URUN_TANIM, URUN_BIRIM, URUN_MIKTAR, "
                          "URUN_ALISFIYAT, URUN_SATISFIYAT, URUN_KDV) "
                          "select concat('869', lpad(seq, 10, '0')), 'EAN-13', concat('Ürün ', seq), 'ADET', 100, "
                          "seq % 1000 / 10, 1 + seq % 1000 / 5, 20 from seq_1_to_%1")
               .arg(count));
}

// The count matters only in the first call; later calls return the catalogue as it is.
datastore::Connection &benchCatalogue(int count)
{
    static datastore::Connection *session = nullptr;
    if (!session) {
        session = &benchDatabase();
        addProducts(*session, count);
    }
    return *session;
}

} // namespace zelvio::bench
