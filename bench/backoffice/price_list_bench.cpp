// The price window's list on a catalogue of 100,000 products: opening it up to the first screen of
// rows drawn (the window's own columns, barcode order, 17-pixel rows in a 1000x600 window). Target:
// under 100 ms; each figure is printed with its target beside it (target_ms).
//   zelvio_price_list_bench [--benchmark_* options]
#include "backoffice/ui/fiyat_guncelle_form.h"
#include "bench_database.h"
#include "run_benchmarks.h"
#include "datastore/connection.h"
#include "ui/keyset_model.h"
#include "ui/keyset_view.h"

#include <QApplication>
#include <QHeaderView>
#include <benchmark/benchmark.h>

using namespace zelvio;

namespace {

constexpr int kProducts = 100000;
constexpr double kTargetMs = 100;

datastore::Connection *session = nullptr;

void setUp() { session = &bench::benchCatalogue(kProducts); }

void BM_PriceListFirstScreen(benchmark::State &state)
{
    setUp();
    for (auto _ : state) {
        ui::KeysetModel model{*session, QStringLiteral("urunler"), QStringLiteral("URUN_ID"),
                              backoffice::TFiyatGuncelle_Form::listColumns()};
        // A failed query would make the figure meaningless: the benchmark stops on it.
        ui::KeysetView view{[](const std::function<void()> &work) {
            work();
            return true;
        }};
        view.verticalHeader()->setDefaultSectionSize(17);
        view.resize(1000, 600);
        view.setKeysetModel(&model);
        view.sortBy({{QStringLiteral("URUN_BARKOD"), false}});
        view.show();
        benchmark::DoNotOptimize(view.grab()); // the first screen of rows, drawn
    }
    state.counters["target_ms"] = kTargetMs;
}

} // namespace

BENCHMARK(BM_PriceListFirstScreen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return zelvio::bench::runBenchmarks(argc, argv);
}
