// The product list on a catalogue of 1,000,000 products: opening it up to the first screen of rows
// drawn, jumping to the last row, and the memory the list holds, each beside the raw client
// library reading one page by key in the same run.
//   zelvio_products_bench [--benchmark_* options]
// The catalogue is generated once at start into a temporary folder (one INSERT … SELECT);
// ZELVIO_BENCH_PRODUCTS=n generates n products instead, for a quicker look.
#include "bench_database.h"
#include "child_peak.h"
#include "run_benchmarks.h"
#include "datastore/connection.h"
#include "ui/keyset_model.h"
#include "ui/keyset_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <memory>

using namespace zelvio;

namespace {

constexpr int products = 1000000;
datastore::Connection *session = nullptr;

ui::GridColumns listColumns()
{
    using ui::ColumnFormat;
    return {{QStringLiteral("URUN_BARKOD"), QStringLiteral(u"ÜRÜN BARKOD"), ColumnFormat::Text},
            {QStringLiteral("URUN_TANIM"), QStringLiteral(u"ÜRÜN TANIM"), ColumnFormat::Text},
            {QStringLiteral("URUN_MARKA"), QStringLiteral(u"MARKA"), ColumnFormat::Text},
            {QStringLiteral("URUN_BIRIM"), QStringLiteral(u"ÜRÜN BİRİM"), ColumnFormat::Text},
            {QStringLiteral("URUN_KDV"), QStringLiteral(u"KDV"), ColumnFormat::Integer},
            {QStringLiteral("URUN_OZELKOD"), QStringLiteral(u"ÖZEL KOD"), ColumnFormat::Text},
            {QStringLiteral("URUN_SATISFIYAT"), QStringLiteral(u"SATIŞ FİYATI"), ColumnFormat::Money},
            {QStringLiteral("URUN_MIKTAR"), QStringLiteral(u"MEVCUT STOK"), ColumnFormat::Quantity}};
}


// The list as the window builds it: the model over the connection and its view, 17-pixel rows.
struct List {
    ui::KeysetModel model{*session, QStringLiteral("urunler"), QStringLiteral("URUN_ID"), listColumns()};
    // A failed query would make the figures meaningless: the benchmark stops on it.
    ui::KeysetView view{[](const std::function<void()> &work) {
        work();
        return true;
    }};
    List()
    {
        view.verticalHeader()->setDefaultSectionSize(17);
        view.resize(1000, 600);
        model.setSort({{QStringLiteral("URUN_BARKOD"), false}});
    }
    void open()
    {
        view.setKeysetModel(&model);
        model.reload();
        view.show();
        benchmark::DoNotOptimize(view.grab()); // the first screen of rows, drawn
    }
    void jumpToLast()
    {
        const QModelIndex last = model.index(model.rowCount() - 1, 0);
        view.setCurrentIndex(last);
        view.scrollTo(last);
        benchmark::DoNotOptimize(view.grab());
    }
};

void BM_OpenListFirstScreen(benchmark::State &state)
{
    for (auto _ : state) {
        List list;
        list.open();
        benchmark::DoNotOptimize(list.model.cachedRows());
    }
}

void BM_JumpToLastRow(benchmark::State &state)
{
    List list;
    list.open();
    // What the window does once the first screen is up.
    list.model.refineCount();
    for (auto _ : state) {
        state.PauseTiming();
        list.model.reload(); // the last page is not in the cache
        list.model.refineCount();
        list.view.scrollToTop();
        state.ResumeTiming();
        list.jumpToLast();
    }
    state.counters["rows"] = double(list.model.rowCount());
}

void BM_JumpToLastBeforeTheCount(benchmark::State &state)
{
    List list;
    list.open();
    for (auto _ : state) {
        state.PauseTiming();
        list.model.reload();
        list.view.scrollToTop();
        state.ResumeTiming();
        list.jumpToLast();
        QCoreApplication::processEvents(); // the count reaches the view
        benchmark::DoNotOptimize(list.view.grab());
    }
}

// The model alone, without the widgets: what the data layer adds to the raw page query.
void BM_ModelFirstScreenRows(benchmark::State &state)
{
    for (auto _ : state) {
        ui::KeysetModel model{*session, QStringLiteral("urunler"), QStringLiteral("URUN_ID"), listColumns()};
        model.setSort({{QStringLiteral("URUN_BARKOD"), false}});
        model.reload();
        for (int r = 0; r < 35; ++r) {
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.index(r, c).data());
        }
    }
}

// Scrolling down: each iteration reads the next page by key and shows its rows.
void BM_ModelNextPage(benchmark::State &state)
{
    ui::KeysetModel model{*session, QStringLiteral("urunler"), QStringLiteral("URUN_ID"), listColumns()};
    model.setSort({{QStringLiteral("URUN_BARKOD"), false}});
    model.reload();
    int row = 0;
    for (auto _ : state) {
        row += model.pageSize();
        for (int r = row; r < row + 35; ++r) {
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.index(r, c).data());
        }
    }
}

// The exact count that follows the first screen (not part of it).
void BM_ExactCountAfterFirstScreen(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(session->scalar(QStringLiteral("select count(*) from urunler")));
}

void BM_RawKeysetPage(benchmark::State &state)
{
    MYSQL *m = session->handle();
    // The list's own order is the barcode, unique: the page after a barcode.
    const QByteArray sql = "select * from urunler where URUN_BARKOD > '8690000500000' order by URUN_BARKOD limit 64";
    for (auto _ : state) {
        if (bench::rawSelect(m, sql) < 0)
            state.SkipWithError("the raw page could not be read");
    }
}

// What a user does with the list: open it, let the exact count come, jump to the end, move about.
int useTheList()
{
    List list;
    list.open();
    list.model.refineCount();
    list.jumpToLast();
    for (int i = 0; i < 20; ++i)
        benchmark::DoNotOptimize(list.model.key(list.model.rowCount() - 1 - i * 30));
    return list.model.cachedRows();
}

// The memory the list holds, as the peak of a child process (see child_peak.h).
void BM_MemoryHeldByTheList(benchmark::State &state)
{
    double peakMb = 0;
    for (auto _ : state) {
        QString error;
        peakMb = bench::childPeakGrowthMB(QStringLiteral("list-memory"), &error);
        if (peakMb < 0) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    state.counters["peak_MB"] = peakMb;
}

// The child's side. The same use once before the window opens: what it leaves is not the list's
// (the server's cache of the pages read, Qt's fonts and style), and the list's own memory is freed
// with it; then the measured use.
void measureTheList()
{
    useTheList();
    bench::startPeakWindow();
    const int held = useTheList();
    std::fprintf(stderr, "rows held by the list: %d\n", held);
    bench::endPeakWindow();
}

} // namespace

BENCHMARK(BM_MemoryHeldByTheList)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawKeysetPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenListFirstScreen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ModelFirstScreenRows)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ModelNextPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_JumpToLastRow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ExactCountAfterFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(3);
// Dragging the scroll bar to the end before the exact count has come: one count, then the last page.
BENCHMARK(BM_JumpToLastBeforeTheCount)->Unit(benchmark::kMillisecond)->Repetitions(3)->Iterations(1)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    datastore::Connection &c = bench::benchDatabase();
    QElapsedTimer t;
    t.start();
    bench::addProducts(c, qEnvironmentVariableIntValue("ZELVIO_BENCH_PRODUCTS") > 0 ? qEnvironmentVariableIntValue("ZELVIO_BENCH_PRODUCTS") : products);
    c.exec(QStringLiteral("analyze table urunler"));
    std::fprintf(stderr, "catalogue generated in %.1f s\n", double(t.elapsed()) / 1000.0);
    session = &c;
    if (bench::childWork() == QLatin1String("list-memory"))
        measureTheList();
    const int result = bench::runBenchmarks(argc, argv,
                                            {{"BM_OpenListFirstScreen", "under 100 ms"},
                                             {"BM_MemoryHeldByTheList", "peak_MB under 50"},
                                             {"BM_ModelNextPage", "the data layer per page", "BM_RawKeysetPage", 2},
                                             {"BM_OpenListFirstScreen", "estimate, field lists and widgets too", "BM_RawKeysetPage", 0},
                                             {"BM_ModelFirstScreenRows", "", "BM_RawKeysetPage", 0},
                                             {"BM_JumpToLastRow", "the screen drawn too", "BM_RawKeysetPage", 0}});
    session = nullptr;
    return result;
}
