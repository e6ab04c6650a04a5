// Scan to total at the counter: Enter on a known code (resolve, look up, add or raise the line,
// recompute the totals) with a catalogue of 1,000,000 products and a basket of 200 lines, beside the
// bare lookup select of the same codes so the counter's own share can be read off.
//   zelvio_counter_bench [--benchmark_* options]
// The catalogue is generated once into a temporary folder at start.
#include "counter/barcode_entry.h"
#include "counter/basket.h"
#include "counter/product_lookup.h"
#include "bench_database.h"
#include "run_benchmarks.h"
#include "datastore/connection.h"
#include "settings/flag_list.h"
#include "util/prompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace zelvio;
using namespace zelvio::counter;

namespace {

constexpr int kProducts = 1000000;
constexpr int kWeighed = 10000; // short codes 27xxxxx among the catalogue
constexpr int kBasketLines = 200;

datastore::Connection *session = nullptr;

class SilentPrompter : public Prompter {
public:
    void errorMessage(const QString &) override {}
    void normalMessage(const QString &) override {}
    bool question(const QString &) override { return true; }
    void timedMessage(const QString &, int) override {}
};

using bench::barcodeOf;
QString shortCodeOf(int n) { return QStringLiteral("27%1").arg(n, 5, 10, QLatin1Char('0')); }
// A weight label for the short code: 0,750 kg, check digit not read.
QString weightLabelOf(int n) { return shortCodeOf(n) + QStringLiteral("007500"); }

void generate(datastore::Connection &c)
{
    QElapsedTimer t;
    t.start();
    bench::addProducts(c, kProducts - kWeighed);
    c.exec(QStringLiteral("insert into urunler (URUN_BARKOD, BARKOD_TIP, URUN_TANIM, URUN_BIRIM, URUN_MIKTAR, "
                          "URUN_ALISFIYAT, URUN_SATISFIYAT, URUN_KDV) "
                          "select concat('27', lpad(seq, 5, '0')), 'NONPLU', concat('Tartılı ', seq), 'KG', 100, "
                          "10, 12.5, 10 from seq_1_to_%1")
               .arg(kWeighed));
    c.exec(QStringLiteral("insert into nonplu_setup (NPLU_NO, NPLU_BARKODTIP, NPLU_PLUBOYUT, NPLU_FMBOYUT, "
                          "NPLU_FMTURU, NPLU_KONTROL_HANESI) values ('27', 'EAN-13', 5, 5, 'Miktar', 0)"));
    std::fprintf(stderr, "catalogue of %d products generated in %.1f s\n", kProducts, double(t.elapsed()) / 1000.0);
}

// The sale screen's logic without a screen: flags as shipped, no display, silent.
struct Counter {
    settings::FlagList flags;
    SilentPrompter prompter;
    Basket basket{flags, prompter};
    BarcodeEntry entry{*session, basket, flags, prompter};
};

// Codes of `count` different products, picked at random from the catalogue.
std::vector<QString> pickCodes(int count, bool weighed, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pick(1, weighed ? kWeighed : kProducts - kWeighed);
    std::vector<QString> codes;
    std::map<int, bool> seen;
    while (int(codes.size()) < count) {
        const int n = pick(rng);
        if (seen.emplace(n, true).second)
            codes.push_back(weighed ? weightLabelOf(n) : barcodeOf(n));
    }
    return codes;
}

void fill(Counter &counter, const std::vector<QString> &codes, int lines)
{
    counter.entry.SatisTemizle();
    for (int i = 0; i < lines; ++i)
        counter.entry.enter(codes[size_t(i)]);
}

// The counter's lookup select for the same codes through the raw client library: the statements
// are written before the timing, so only the server's work and reading the rows are measured.
void BM_BareLookupSelect(benchmark::State &state)
{
    std::vector<QByteArray> statements;
    for (const QString &code : pickCodes(kBasketLines, false, 11))
        statements.push_back(bench::withLiteral(session->handle(), ProductLookup::sql, QStringLiteral(":BARKOD"), code));
    std::mt19937 rng(3);
    std::uniform_int_distribution<size_t> pick(0, statements.size() - 1);
    for (auto _ : state) {
        if (bench::rawSelect(session->handle(), statements[pick(rng)]) != 1)
            state.SkipWithError("the bare lookup did not find the product");
    }
}

// The common scan: a product already in a 200-line basket is raised.
void BM_ScanToTotal(benchmark::State &state)
{
    Counter counter;
    const std::vector<QString> codes = pickCodes(kBasketLines, false, 11);
    fill(counter, codes, kBasketLines);
    std::mt19937 rng(3);
    std::uniform_int_distribution<size_t> pick(0, codes.size() - 1);
    for (auto _ : state) {
        const EnterOutcome out = counter.entry.enter(codes[pick(rng)]);
        if (out.kind != EnterOutcome::Kind::Raised)
            state.SkipWithError("scan did not raise a line");
    }
    state.counters["lines"] = counter.basket.lineCount();
}

// The 200th line is a new product: appended, then taken out again outside the timing.
void BM_ScanToTotalNewLine(benchmark::State &state)
{
    Counter counter;
    const std::vector<QString> codes = pickCodes(kBasketLines + 1000, false, 12);
    fill(counter, codes, kBasketLines - 1);
    size_t next = kBasketLines - 1;
    for (auto _ : state) {
        const EnterOutcome out = counter.entry.enter(codes[next]);
        if (out.kind != EnterOutcome::Kind::Added)
            state.SkipWithError("scan did not add a line");
        state.PauseTiming();
        counter.basket.removeLine(counter.basket.lineCount() - 1);
        next = next + 1 < codes.size() ? next + 1 : kBasketLines - 1;
        state.ResumeTiming();
    }
}

// A weight label: the label decoded by the definitions in memory, the short code looked up and raised.
void BM_ScanToTotalWeightLabel(benchmark::State &state)
{
    Counter counter;
    const std::vector<QString> codes = pickCodes(kBasketLines, true, 13);
    fill(counter, codes, kBasketLines);
    std::mt19937 rng(5);
    std::uniform_int_distribution<size_t> pick(0, codes.size() - 1);
    for (auto _ : state) {
        const EnterOutcome out = counter.entry.enter(codes[pick(rng)]);
        if (out.kind != EnterOutcome::Kind::Raised)
            state.SkipWithError("weight label did not raise a line");
    }
}

} // namespace

BENCHMARK(BM_BareLookupSelect)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ScanToTotal)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ScanToTotalNewLine)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ScanToTotalWeightLabel)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    datastore::Connection &c = bench::benchDatabase();
    generate(c);
    session = &c;

    const int result = bench::runBenchmarks(
        argc, argv,
        {{"BM_ScanToTotal", "under 2 ms per scan"},
         {"BM_ScanToTotalNewLine", "under 2 ms per scan"},
         {"BM_ScanToTotalWeightLabel", "under 2 ms per scan"},
         {"BM_ScanToTotalWeightLabel", "definitions kept in memory", "BM_ScanToTotal", 1.2},
         {"BM_ScanToTotal", "the counter's own share over the bare select", "BM_BareLookupSelect", 0},
         {"BM_ScanToTotalNewLine", "the counter's own share over the bare select", "BM_BareLookupSelect", 0}});
    session = nullptr;
    return result;
}
