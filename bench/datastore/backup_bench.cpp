// "Yedekle" and "Yedekten Dön" on a shop with 100,000 movements (and 10,000 products), each beside
// a baseline through the raw client library on the same rows in the same run:
//   - the backup beside a bare dump: every table selected and its rows written to a file as the
//     server sends them (no escaping, no digest);
//   - the restore beside a bare load: the same rows, held in memory, sent as multi-row INSERTs
//     (escaped by the client library, about 1 MB a statement) into empty copies of the tables in one
//     transaction. The restore does more than that (reads and checks the file twice, builds the
//     database from the schema, counts the rows, puts the database in place): target under 1.5×.
//   zelvio_backup_bench [--benchmark_* options]
#include "bench_database.h"
#include "datastore/backup.h"
#include "datastore/connection.h"
#include "run_benchmarks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace zelvio::datastore;

namespace {

constexpr int products = 10000;
constexpr int movements = 100000;
constexpr size_t statementBytes = 1 << 20;

Connection *session = nullptr;
QTemporaryDir *folder = nullptr;

// One table's rows as the server sent them: values in bytes, a null QByteArray for NULL.
struct TableRows {
    QByteArray name;
    QByteArray columns; // quoted, comma-separated
    std::vector<std::vector<QByteArray>> rows;
};
std::vector<TableRows> liveRows;

void generate(Connection &c)
{
    c.exec(QStringLiteral("set @disable_trigger = 1"));
    zelvio::bench::addProducts(c, products);
    c.exec(QStringLiteral("insert into islem (ISLEM_TARIH, ISLEM_SAAT, ISLEM_TURU, ISLEM_ODEME_TURU, ISLEM_URUNREF, "
                          "ISLEM_BARKOD, ISLEM_MIKTAR, ISLEM_BIRIMFIYAT, ISLEM_TUTAR, ISLEM_PLASIYER) "
                          "select CURRENT_DATE - interval (seq % 365) day, CURRENT_TIME, 'Satış', 'Nakit Ödeme', "
                          "1 + seq % %1, concat('869', lpad(1 + seq % %1, 10, '0')), 1.5, 10.25, 15.375, 'Ayşe' "
                          "from seq_1_to_%2")
               .arg(products)
               .arg(movements));
    c.exec(QStringLiteral("set @disable_trigger = NULL"));
}

QString backupFile() { return QDir(folder->path()).filePath(QStringLiteral("Kavrena-bench.yedek")); }

bool rawQuery(MYSQL *m, const QByteArray &sql, benchmark::State *state = nullptr)
{
    if (mysql_real_query(m, sql.constData(), (unsigned long)sql.size()) == 0)
        return true;
    if (state)
        state->SkipWithError(mysql_error(m));
    else
        std::fprintf(stderr, "%s\n", mysql_error(m));
    return false;
}

QList<QByteArray> tableNames(MYSQL *m)
{
    QList<QByteArray> names;
    if (!rawQuery(m, "show full tables where Table_type = 'BASE TABLE'"))
        return names;
    MYSQL_RES *r = mysql_store_result(m);
    while (MYSQL_ROW row = mysql_fetch_row(r))
        names << QByteArray(row[0]);
    mysql_free_result(r);
    return names;
}

// Reads every table of the live database into memory, for the bare load.
void readLiveRows(MYSQL *m)
{
    for (const QByteArray &name : tableNames(m)) {
        TableRows t;
        t.name = name;
        if (!rawQuery(m, "select * from `" + name + "`"))
            std::exit(1);
        MYSQL_RES *r = mysql_store_result(m);
        const unsigned n = mysql_num_fields(r);
        MYSQL_FIELD *fields = mysql_fetch_fields(r);
        for (unsigned i = 0; i < n; ++i)
            t.columns += (i ? ",`" : "`") + QByteArray(fields[i].name) + '`';
        while (MYSQL_ROW row = mysql_fetch_row(r)) {
            const unsigned long *lengths = mysql_fetch_lengths(r);
            std::vector<QByteArray> values(n);
            for (unsigned i = 0; i < n; ++i) {
                if (row[i])
                    values[i] = QByteArray(row[i], qsizetype(lengths[i]));
            }
            t.rows.push_back(std::move(values));
        }
        mysql_free_result(r);
        liveRows.push_back(std::move(t));
    }
}

qint64 liveRowCount()
{
    qint64 n = 0;
    for (const TableRows &t : liveRows)
        n += qint64(t.rows.size());
    return n;
}

// The wall-clock time of one run scaled to 100,000 rows (the file holds a little more: the products).
void report(benchmark::State &state, qint64 rows, double elapsedS)
{
    state.counters["rows"] = double(rows);
    state.counters["s_per_100k_rows"] = rows > 0 ? elapsedS / (double(rows) / 100000.0) : 0.0;
}

double seconds(const std::chrono::steady_clock::time_point &since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_Backup(benchmark::State &state)
{
    qint64 rows = 0;
    double elapsed = 0;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        const BackupOutcome o = writeBackup(*session, backupFile(), QDateTime::currentDateTime());
        elapsed = seconds(t);
        if (!o.ok)
            state.SkipWithError(qPrintable(o.message));
        rows = o.rows;
    }
    report(state, rows, elapsed);
}

// Every table selected through the raw client and its rows written to a file, tab between values.
void BM_BareDump(benchmark::State &state)
{
    MYSQL *m = session->handle();
    qint64 rows = 0;
    double elapsed = 0;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        QFile f(QDir(folder->path()).filePath(QStringLiteral("dump.txt")));
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("the dump file cannot be written");
            break;
        }
        rows = 0;
        QByteArray buffer;
        for (const QByteArray &name : tableNames(m)) {
            if (!rawQuery(m, "select * from `" + name + "`", &state))
                break;
            MYSQL_RES *r = mysql_use_result(m);
            const unsigned n = mysql_num_fields(r);
            while (MYSQL_ROW row = mysql_fetch_row(r)) {
                const unsigned long *lengths = mysql_fetch_lengths(r);
                for (unsigned i = 0; i < n; ++i) {
                    if (i)
                        buffer += '\t';
                    if (row[i])
                        buffer.append(row[i], qsizetype(lengths[i]));
                }
                buffer += '\n';
                ++rows;
                if (buffer.size() > (1 << 16)) {
                    f.write(buffer);
                    buffer.resize(0);
                }
            }
            mysql_free_result(r);
        }
        f.write(buffer);
        f.close();
        elapsed = seconds(t);
    }
    report(state, rows, elapsed);
}

void BM_Restore(benchmark::State &state)
{
    static int n = 0;
    qint64 rows = 0;
    double elapsed = 0;
    for (auto _ : state) {
        const QString name = QStringLiteral("geri_%1").arg(++n);
        const auto t = std::chrono::steady_clock::now();
        const BackupOutcome o = restoreBackup(*session, backupFile(), name);
        elapsed = seconds(t);
        if (!o.ok) {
            state.SkipWithError(qPrintable(o.message));
            break;
        }
        rows = o.rows;
        state.PauseTiming();
        session->exec(QStringLiteral("DROP DATABASE ") + quotedName(name));
        state.ResumeTiming();
    }
    report(state, rows, elapsed);
}

// The same rows into empty copies of the tables: multi-row INSERTs of about 1 MB, values escaped by
// the client library, one transaction, stock triggers and key checks off as the restore has them.
void BM_BareMultiRowInsert(benchmark::State &state)
{
    static int n = 0;
    MYSQL *m = session->handle();
    const QByteArray live = session->settings().database.toUtf8();
    double elapsed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray target = "bare_" + QByteArray::number(++n);
        rawQuery(m, "CREATE DATABASE `" + target + "`", &state);
        for (const TableRows &t : liveRows)
            rawQuery(m, "CREATE TABLE `" + target + "`.`" + t.name + "` LIKE `" + live + "`.`" + t.name + "`", &state);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        rawQuery(m, "SET SESSION foreign_key_checks = 0", &state);
        rawQuery(m, "START TRANSACTION", &state);
        QByteArray sql;
        sql.reserve(qsizetype(statementBytes + statementBytes / 4));
        QByteArray escaped;
        for (const TableRows &t : liveRows) {
            const QByteArray head = "INSERT INTO `" + target + "`.`" + t.name + "` (" + t.columns + ") VALUES ";
            sql.resize(0);
            for (const std::vector<QByteArray> &row : t.rows) {
                sql += sql.isEmpty() ? head + '(' : QByteArray(",(");
                for (size_t i = 0; i < row.size(); ++i) {
                    if (i)
                        sql += ',';
                    if (row[i].isNull()) {
                        sql += "NULL";
                        continue;
                    }
                    escaped.resize(row[i].size() * 2 + 1);
                    const unsigned long len =
                        mysql_real_escape_string(m, escaped.data(), row[i].constData(), (unsigned long)row[i].size());
                    sql += '\'';
                    sql.append(escaped.constData(), qsizetype(len));
                    sql += '\'';
                }
                sql += ')';
                if (size_t(sql.size()) >= statementBytes) {
                    rawQuery(m, sql, &state);
                    sql.resize(0);
                }
            }
            if (!sql.isEmpty())
                rawQuery(m, sql, &state);
        }
        rawQuery(m, "COMMIT", &state);
        rawQuery(m, "SET SESSION foreign_key_checks = 1", &state);
        elapsed = seconds(start);

        state.PauseTiming();
        rawQuery(m, "DROP DATABASE `" + target + "`", &state);
        state.ResumeTiming();
    }
    report(state, liveRowCount(), elapsed);
}

} // namespace

BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareDump)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareMultiRowInsert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Connection &c = zelvio::bench::benchDatabase();
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("zelvio-bench-files-XXXXXX")));
    folder = &dir;
    generate(c);
    session = &c;
    readLiveRows(c.handle());
    // The file the restore reads, also when only the restore is run.
    const BackupOutcome first = writeBackup(c, backupFile(), QDateTime::currentDateTime());
    if (!first.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(first.message));
        return 1;
    }
    const int result = zelvio::bench::runBenchmarks(
        argc, argv,
        {{"BM_Restore", "", "BM_BareMultiRowInsert", 1.5},
         {"BM_Backup", "no target was set for the backup: for reading", "BM_BareDump", 0}});
    session = nullptr;
    return result;
}
