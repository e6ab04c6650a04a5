// The counter's product lookup by barcode, through the session layer and through the raw client
// library, on a catalogue of a large shop: 1,000,000 products and 2,000,000 movements.
//   zelvio_datastore_bench [--benchmark_* options]
// The catalogue is generated once into a temporary folder at start (about a minute).
#include "bench_database.h"
#include "datastore/connection.h"
#include "run_benchmarks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <random>

using namespace zelvio::datastore;
using zelvio::bench::barcodeOf;

namespace {

constexpr int products = 1000000;
constexpr int movements = 2000000;
const QString lookupSql = QStringLiteral("select * from urunler where URUN_BARKOD = :BARKOD");

Connection *session = nullptr;

void generate(Connection &c)
{
    QElapsedTimer t;
    t.start();
    c.exec(QStringLiteral("set @disable_trigger = 1"));
    zelvio::bench::addProducts(c, products);
    c.exec(QStringLiteral("insert into islem (ISLEM_TARIH, ISLEM_SAAT, ISLEM_TURU, ISLEM_ODEME_TURU, ISLEM_URUNREF, "
                          "ISLEM_BARKOD, ISLEM_MIKTAR, ISLEM_BIRIMFIYAT, ISLEM_TUTAR) "
                          "select CURRENT_DATE - interval (seq % 365) day, CURRENT_TIME, 'Satış', 'Nakit Ödeme', "
                          "1 + seq % %1, concat('869', lpad(1 + seq % %1, 10, '0')), 1, 10, 10 from seq_1_to_%2")
               .arg(products)
               .arg(movements));
    c.exec(QStringLiteral("set @disable_trigger = NULL"));
    std::fprintf(stderr, "catalogue generated in %.1f s\n", double(t.elapsed()) / 1000.0);
}

void BM_LookupThroughSession(benchmark::State &state)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(1, products);
    for (auto _ : state) {
        const ResultSet rs = session->query(lookupSql, {{QStringLiteral("BARKOD"), barcodeOf(pick(rng))}});
        benchmark::DoNotOptimize(rs.rows.size());
    }
}

void BM_LookupRawClient(benchmark::State &state)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(1, products);
    MYSQL *m = session->handle();
    for (auto _ : state) {
        // The value escaped and put into the text, as any client of the raw library must.
        if (zelvio::bench::rawSelect(m, zelvio::bench::withLiteral(m, lookupSql, QStringLiteral(":BARKOD"), barcodeOf(pick(rng)))) != 1)
            state.SkipWithError("the raw lookup did not find the product");
    }
}

} // namespace

BENCHMARK(BM_LookupThroughSession)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LookupRawClient)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Connection &c = zelvio::bench::benchDatabase();
    generate(c);
    session = &c;
    const int result = zelvio::bench::runBenchmarks(
        argc, argv,
        {{"BM_LookupThroughSession", "under 0.2 ms"},
         {"BM_LookupThroughSession", "the session layer's share", "BM_LookupRawClient", 1.5}});
    session = nullptr;
    return result;
}
