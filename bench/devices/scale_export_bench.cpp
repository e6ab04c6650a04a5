// The three scale product exports with 10,000 weighed products: the whole command (query, file
// text, writing the file beside the program) per format, and the writers alone without the query.
//   zelvio_devices_bench [--benchmark_* options]
// Target: under one second per format. The Digi command stops after its file (the transfer
// programs are not there), which is the part that is ours.
#include "bench_database.h"
#include "run_benchmarks.h"
#include "datastore/connection.h"
#include "devices/cas_sheet.h"
#include "devices/cas_workbook.h"
#include "devices/digi_sm300_file.h"
#include "devices/perkon_ls2_file.h"
#include "devices/scale_export_commands.h"
#include "devices/scale_export_query.h"
#include "platform/recording_program_runner.h"
#include "util/prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

using namespace zelvio;

namespace {

constexpr int kWeighed = 10000;

// Both pointers are set in main before the benchmarks run and cleared after them, and neither owns
// its target. A benchmark function receives only its State, so it reaches the connection and the
// output folder through these.
datastore::Connection *session = nullptr;
QTemporaryDir *folder = nullptr;

// Answers at once with yes or "1" and drops every message, so no iteration waits for a user.
class SilentPrompter : public Prompter {
public:
    void errorMessage(const QString &) override {}
    void normalMessage(const QString &) override {}
    bool question(const QString &) override { return true; }
    void timedMessage(const QString &, int) override {}
    std::optional<QString> inputText(const QString &, const QString &, const QString &) override
    {
        return QStringLiteral("1");
    }
};

// Weighed products under two prefixes, with Turkish names of up to 50 characters and prices with
// cents, entered out of barcode order; plus ordinary products that the exports must skip.
void generate(datastore::Connection &c)
{
    bench::addProducts(c, 10000);
    // 7919 shares no factor with 100000, so the five-digit codes are all different although they
    // jump about: seq 1 gives 2707919, seq 2 gives 2815838, seq 13 gives 2702947. Odd numbers go
    // under 27, even ones under 28. The price for seq 1234 is 1234.34, while seq 5000 and 10000
    // get 0. The space after each modulo sign keeps arg() from taking it for a place marker.
    c.exec(QStringLiteral("insert into urunler (URUN_BARKOD, BARKOD_TIP, URUN_TANIM, URUN_BIRIM, URUN_MIKTAR, "
                          "URUN_ALISFIYAT, URUN_SATISFIYAT, URUN_KDV, URUN_OZELKOD) "
                          "select concat(if(seq % 2, '27', '28'), lpad((seq * 7919) % 100000, 5, '0')), 'NONPLU', "
                          "concat('Tartılı ürün şişli ığdır çay peynir ', seq), 'KG', 100, 10, "
                          "(seq % 5000) + (seq % 100) / 100, 10, concat('öz', seq) from seq_1_to_%1")
               .arg(kWeighed));
    // The two prefixes are the ones the barcodes above start with, and 5 is also the number of
    // digits that follow them there.
    c.exec(QStringLiteral("insert into nonplu_setup (NPLU_NO, NPLU_BARKODTIP, NPLU_PLUBOYUT, NPLU_FMBOYUT, "
                          "NPLU_FMTURU, NPLU_KONTROL_HANESI) values ('27', 'EAN-13', 5, 5, 'Miktar', 0), "
                          "('28', 'EAN-13', 5, 5, 'Fiyat', 0)"));
}

// Times run() with one prompter made before the loop. The file is looked up only after the last
// iteration, so the check stays out of the timing. The name must be zero-terminated, since
// fromUtf16 is given no length.
template <typename Run>
void command(benchmark::State &state, const char16_t *file, Run run)
{
    SilentPrompter prompter;
    for (auto _ : state)
        run(prompter);
    const QFileInfo written(QDir(folder->path()).filePath(QString::fromUtf16(file)));
    if (!written.exists())
        state.SkipWithError("no file written");
    state.counters["bytes"] = double(written.size());
}

void BM_DigiSm300Command(benchmark::State &state)
{
    command(state, devices::kDigiSm300FileName, [](Prompter &p) {
        // Made inside the lambda, so each iteration starts with a new runner and nothing it holds
        // adds up over the run.
        platform::RecordingProgramRunner runner;
        devices::exportDigiSm300(*session, folder->path(), p, runner);
    });
}

void BM_PerkonLs2Command(benchmark::State &state)
{
    command(state, devices::kPerkonLs2FileName,
            [](Prompter &p) { devices::exportPerkonLs2(*session, folder->path(), p); });
}

void BM_CasCommand(benchmark::State &state)
{
    command(state, devices::kCasFileName, [](Prompter &p) { devices::exportCas(*session, folder->path(), p); });
}

void BM_Query(benchmark::State &state)
{
    for (auto _ : state) {
        const auto products = devices::readScaleExportProducts(*session, devices::ScaleExportOrder::ByPrefixAndBarcode);
        // 10,000 ordinary products are in the table as well, so a count of exactly kWeighed shows
        // that the query left them out.
        if (products.size() != std::size_t(kWeighed))
            state.SkipWithError("wrong product count");
    }
}

void BM_DigiSm300Text(benchmark::State &state)
{
    // Read once before the loop, so only building the text is timed. Passing the size to
    // DoNotOptimize keeps the compiler from dropping the work.
    const auto products = devices::readScaleExportProducts(*session, devices::ScaleExportOrder::ByPrefixAndBarcode);
    for (auto _ : state)
        benchmark::DoNotOptimize(devices::digiSm300File(products).size());
}

void BM_PerkonLs2Text(benchmark::State &state)
{
    // This text is built from products in catalogue order, unlike the Digi and Cas benchmarks,
    // which read by prefix and barcode.
    const auto products = devices::readScaleExportProducts(*session, devices::ScaleExportOrder::InCatalogueOrder);
    for (auto _ : state)
        benchmark::DoNotOptimize(devices::perkonLs2File(products).size());
}

void BM_CasWorkbook(benchmark::State &state)
{
    const auto products = devices::readScaleExportProducts(*session, devices::ScaleExportOrder::ByPrefixAndBarcode);
    const QString path = QDir(folder->path()).filePath(QStringLiteral("bench.xlsx"));
    for (auto _ : state) {
        // An empty string from writeCasWorkbook means success. The sheet rows are built inside the
        // loop, so their cost counts together with the writing.
        if (!devices::writeCasWorkbook(path, QStringLiteral("Cas"), devices::casSheetRows(products)).isEmpty())
            state.SkipWithError("workbook not written");
    }
}

} // namespace

BENCHMARK(BM_DigiSm300Command)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PerkonLs2Command)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CasCommand)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Query)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DigiSm300Text)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PerkonLs2Text)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CasWorkbook)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    util::registerFixedPointTypes();
    datastore::Connection &c = bench::benchDatabase();
    generate(c);
    session = &c;
    // A local of main: the folder and the exported files are removed when main returns, after the
    // pointer to it has been cleared.
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("zelvio-export-bench-XXXXXX")));
    folder = &dir;

    const int result = bench::runBenchmarks(argc, argv,
                                            {{"BM_DigiSm300Command", "under 1 s"},
                                             {"BM_PerkonLs2Command", "under 1 s"},
                                             {"BM_CasCommand", "under 1 s"},
                                             {"BM_Query", "part of each command"},
                                             {"BM_DigiSm300Text", "part of its command"},
                                             {"BM_PerkonLs2Text", "part of its command"},
                                             {"BM_CasWorkbook", "part of its command"}});
    folder = nullptr;
    session = nullptr;
    return result;
}
