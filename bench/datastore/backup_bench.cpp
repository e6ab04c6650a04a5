// "Yedekle" and "Yedekten Dön" on a shop with 100,000 movements (and 10,000 products): the time to
// write the backup file and the time to restore it into a new database, per 100,000 rows.
//   zelvio_backup_bench [--benchmark_* options]
#include "bench_database.h"
#include "datastore/backup.h"
#include "datastore/connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

using namespace zelvio::datastore;

namespace {

constexpr int products = 10000;
constexpr int movements = 100000;

Connection *session = nullptr;
QTemporaryDir *folder = nullptr;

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

double rowsPer100k(qint64 rows) { return double(rows) / 100000.0; }

// The wall-clock time of one run scaled to 100,000 rows (the file holds a little more: the products).
void report(benchmark::State &state, qint64 rows, qint64 elapsedMs)
{
    state.counters["rows"] = double(rows);
    state.counters["s_per_100k_rows"] = rows > 0 ? double(elapsedMs) / 1000.0 / rowsPer100k(rows) : 0.0;
}

void BM_Backup(benchmark::State &state)
{
    qint64 rows = 0, elapsed = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const BackupOutcome o = writeBackup(*session, backupFile(), QDateTime::currentDateTime());
        elapsed = t.elapsed();
        if (!o.ok)
            state.SkipWithError(qPrintable(o.message));
        rows = o.rows;
    }
    report(state, rows, elapsed);
}

void BM_Restore(benchmark::State &state)
{
    int n = 0;
    qint64 rows = 0, elapsed = 0;
    for (auto _ : state) {
        const QString name = QStringLiteral("geri_%1").arg(++n);
        QElapsedTimer t;
        t.start();
        const BackupOutcome o = restoreBackup(*session, backupFile(), name);
        elapsed = t.elapsed();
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

} // namespace

BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    Connection &c = zelvio::bench::benchDatabase();
    generate(c);
    session = &c;
    // The file the restore reads, also when only the restore is run.
    const BackupOutcome first = writeBackup(c, backupFile(), QDateTime::currentDateTime());
    if (!first.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(first.message));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    session = nullptr;
    return 0;
}
