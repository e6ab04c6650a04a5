// Template labels: one label from loading the shelf template to its PDF (target under 300 ms), and
// 100 labels of the same template, each a product of its own (target under 3 s). Each figure is
// printed with its target beside it (target_ms).
//   zelvio_labels_bench [--benchmark_* options]
// Needs no database and no screen: the products are values, the template the shipped one.
#include "run_benchmarks.h"

#include "barcode/barcode_kind.h"
#include "barcode/check_digit.h"
#include "labels/label_print.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zelvio;

namespace {

QTemporaryDir *outputDir = nullptr;

labels::LabelJob shelfLabel(int n)
{
    labels::LabelJob job;
    job.templatePath = QStringLiteral(ZELVIO_LABEL_TEMPLATES "/Raf Etiketi.fr3");
    labels::LabelProduct &p = job.input.product;
    p.id = n + 1;
    p.kind = barcode::kind::Ean13;
    p.barcode = barcode::appendGtinCheckDigit(QStringLiteral("869%1").arg(n, 9, 10, QLatin1Char('0')));
    p.name = QStringLiteral(u"ÜRÜN %1 BEYAZ PEYNİR 500 GR").arg(n);
    p.brand = QStringLiteral("MARKA");
    p.vat = 10;
    p.price = util::Money::fromInt(100 + n);
    job.input.companyName = QStringLiteral(u"ABC Gıda, Şube 2");
    job.input.production = QDate(2026, 12, 1);
    job.input.expiry = QDate(2027, 1, 31);
    job.outputFile = outputDir->filePath(QStringLiteral("etiket%1.pdf").arg(n));
    return job;
}

void printOrStop(benchmark::State &state, const labels::LabelJob &job)
{
    const labels::LabelResult r = labels::printLabel(job, nullptr);
    if (r.outcome != labels::LabelOutcome::Printed)
        state.SkipWithError(r.message.toUtf8().constData());
}

void BM_OneLabel(benchmark::State &state)
{
    const labels::LabelJob job = shelfLabel(1);
    for (auto _ : state)
        printOrStop(state, job);
    state.counters["target_ms"] = 300;
}
BENCHMARK(BM_OneLabel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HundredLabels(benchmark::State &state)
{
    std::vector<labels::LabelJob> jobs;
    for (int n = 0; n < 100; ++n)
        jobs.push_back(shelfLabel(n));
    for (auto _ : state) {
        for (const labels::LabelJob &job : jobs)
            printOrStop(state, job);
    }
    state.counters["target_ms"] = 3000;
}
BENCHMARK(BM_HundredLabels)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Fonts need a GUI application, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    outputDir = &dir;
    return bench::runBenchmarks(argc, argv);
}
