// A price raise over a catalogue of 100,000 products (all of them listed), beside the bare UPDATE
// that writes the same prices through the raw client library, without the locking count, the below-zero check and the transaction.
// The raise should take under 2 s and stay within 1.5 times the bare statement.
//   zelvio_price_bench [--benchmark_* options]
#include "backoffice/price_update.h"
#include "bench_database.h"
#include "run_benchmarks.h"
#include "datastore/connection.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <mysql.h>

using namespace zelvio;

namespace {

constexpr int kProducts = 100000;

datastore::Connection *session = nullptr;

void setUp() { session = &bench::benchCatalogue(kProducts); }

void BM_Raise100kProducts(benchmark::State &state)
{
    setUp();
    const backoffice::PriceChange change{backoffice::PriceDirection::Raise, 1, util::Money::parseDb(u"0.01")};
    for (auto _ : state) {
        if (backoffice::applyPriceChange(*session, {}, change, kProducts).written != kProducts)
            state.SkipWithError("not every product was written");
    }
}

void BM_BareUpdate100kProducts(benchmark::State &state)
{
    setUp();
    const QByteArray sql = "update urunler set URUN_SATISFIYAT = round(URUN_SATISFIYAT * 1.01 + 0.01, 4)";
    for (auto _ : state) {
        if (mysql_real_query(session->handle(), sql.constData(), (unsigned long)sql.size()) != 0)
            state.SkipWithError(mysql_error(session->handle()));
    }
}

} // namespace

BENCHMARK(BM_BareUpdate100kProducts)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_Raise100kProducts)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return zelvio::bench::runBenchmarks(argc, argv,
                                        {{"BM_Raise100kProducts", "under 2 s"},
                                         {"BM_Raise100kProducts", "", "BM_BareUpdate100kProducts", 1.5}});
}
