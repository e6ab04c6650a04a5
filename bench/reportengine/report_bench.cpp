// Report preparation and PDF export: a product list of 2,000 rows from a dataset (50 pages with page
// header, totals and "page X of N", so laid out twice), and the memory a prepared 500-page report
// holds (20,000 rows), measured in a child process.
//   zelvio_reportengine_bench [--benchmark_* options]
// The products are generated once into a temporary database at start; the program needs no screen.
#include "bench_database.h"
#include "child_peak.h"
#include "run_benchmarks.h"
#include "datastore/dataset.h"
#include "reportengine/report.h"
#include "util/fixed_point.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zelvio;

namespace {

constexpr int kRows = 2000;
constexpr int kPages = 50;
constexpr int kBigRows = 20000;
constexpr int kBigPages = 500;

// 40 rows a page; five cells a row, two of them formatted amounts.
const char *kTemplate = R"(<report title="Ürün Listesi">
  <page marginTop="10" marginBottom="10">
    <band kind="pageHeader" name="Baslik" height="12">
      <text name="Baslik1" width="190" height="6" fontSize="12" bold="true">Ürün Listesi</text>
      <text name="Kolon1" top="6" width="35" height="5" bold="true" frame="bottom">Barkod</text>
      <text name="Kolon2" left="35" top="6" width="85" height="5" bold="true" frame="bottom">Ürün</text>
      <text name="Kolon3" left="120" top="6" width="20" height="5" bold="true" frame="bottom">Birim</text>
      <text name="Kolon4" left="140" top="6" width="25" height="5" bold="true" hAlign="right" frame="bottom">Fiyat</text>
      <text name="Kolon5" left="165" top="6" width="25" height="5" bold="true" hAlign="right" frame="bottom">KDV</text>
    </band>
    <band kind="masterData" name="Satir" height="6.3" dataSource="fr1">
      <text name="Barkod" width="35" height="5">[fr1."URUN_BARKOD"]</text>
      <text name="Ad" left="35" width="85" height="5">[fr1."URUN_TANIM"]</text>
      <text name="Birim" left="120" width="20" height="5">[fr1."URUN_BIRIM"]</text>
      <text name="Fiyat" left="140" width="25" height="5" hAlign="right" formatKind="number" format="#,##0.00">[fr1."URUN_SATISFIYAT"]</text>
      <text name="Kdv" left="165" width="25" height="5" hAlign="right" formatKind="number" format="#,##0.00">[fr1."URUN_SATISFIYAT" * fr1."URUN_KDV" / 100]</text>
    </band>
    <band kind="reportSummary" name="Ozet" height="4">
      <text name="Toplam" left="100" width="65" height="4" bold="true" hAlign="right" formatKind="number" format="#,##0.00">Toplam: [SUM(fr1."URUN_SATISFIYAT")]</text>
    </band>
    <band kind="pageFooter" name="Alt" height="8">
      <text name="Sayfa" width="190" height="5" hAlign="center">Sayfa [Page] / [TotalPages]</text>
    </band>
  </page>
</report>)";

datastore::Connection *session = nullptr;
std::unique_ptr<datastore::Dataset> products; // 2,000 rows
std::unique_ptr<datastore::Dataset> allProducts; // 20,000 rows

void loadReport(reportengine::Report &report, datastore::Dataset &data)
{
    if (!report.loadFromXml(kTemplate, QStringLiteral("liste.fr3"))) {
        std::fprintf(stderr, "%s\n", qPrintable(report.lastError()));
        std::exit(1);
    }
    report.bind(QStringLiteral("fr1"), data);
}

void requirePages(const reportengine::Report &report, int pages, benchmark::State &state)
{
    const int got = report.prepared() ? report.prepared()->pageCount() : 0;
    if (got != pages)
        state.SkipWithError(QStringLiteral("%1 pages instead of %2").arg(got).arg(pages).toStdString().c_str());
}

void BM_Prepare50Pages(benchmark::State &state)
{
    reportengine::Report report;
    loadReport(report, *products);
    for (auto _ : state) {
        if (!report.prepare()) {
            state.SkipWithError(qPrintable(report.lastError()));
            return;
        }
    }
    requirePages(report, kPages, state);
    state.counters["pages/s"] = benchmark::Counter(double(kPages) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Prepare50Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportPdf50Pages(benchmark::State &state)
{
    reportengine::Report report;
    loadReport(report, *products);
    if (!report.prepare()) {
        state.SkipWithError(qPrintable(report.lastError()));
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.pdf"));
    for (auto _ : state) {
        if (!report.exportPdf(path)) {
            state.SkipWithError(qPrintable(report.lastError()));
            return;
        }
    }
    requirePages(report, kPages, state);
    state.counters["pages/s"] = benchmark::Counter(double(kPages) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExportPdf50Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

// The memory a prepared 500-page report holds, as the peak of a child process that loads the rows
// and then prepares the report (see child_peak.h): heap and mmap'd blocks alike, nothing reused
// from an earlier benchmark.
void BM_Prepared500PagesMemory(benchmark::State &state)
{
    double peakMb = 0;
    for (auto _ : state) {
        QString error;
        peakMb = bench::childPeakGrowthMB(QStringLiteral("report-memory"), &error);
        if (peakMb < 0) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    state.counters["peak_MB"] = peakMb;
    state.counters["pages"] = kBigPages;
}
BENCHMARK(BM_Prepared500PagesMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

// The child's side: the rows are read before the window opens, so only the prepared pages count.
void measurePreparedReport()
{
    reportengine::Report report;
    loadReport(report, *allProducts);
    bench::startPeakWindow();
    if (!report.prepare() || report.prepared()->pageCount() != kBigPages) {
        std::fprintf(stderr, "the report was not prepared: %s\n", qPrintable(report.lastError()));
        std::exit(1);
    }
    bench::endPeakWindow();
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts need a GUI application, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    util::registerFixedPointTypes();
    session = &bench::benchDatabase();
    bench::addProducts(*session, kBigRows);
    products = std::make_unique<datastore::Dataset>(
        *session, QStringLiteral("pGetQ"),
        QStringLiteral("select URUN_BARKOD, URUN_TANIM, URUN_BIRIM, URUN_SATISFIYAT, URUN_KDV from urunler order by URUN_ID limit %1").arg(kRows));
    allProducts = std::make_unique<datastore::Dataset>(
        *session, QStringLiteral("pGet2Q"),
        QStringLiteral("select URUN_BARKOD, URUN_TANIM, URUN_BIRIM, URUN_SATISFIYAT, URUN_KDV from urunler order by URUN_ID limit %1").arg(kBigRows));
    products->open();
    allProducts->open();
    if (bench::childWork() == QLatin1String("report-memory"))
        measurePreparedReport();
    const int result = bench::runBenchmarks(argc, argv,
                                            {{"BM_Prepare50Pages", "at least 500 pages/s"},
                                             {"BM_ExportPdf50Pages", "at least 50 pages/s"},
                                             {"BM_Prepared500PagesMemory", "peak_MB under 20"}});
    products.reset();
    allProducts.reset();
    return result;
}
