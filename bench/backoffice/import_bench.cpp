// The two bulk tools of the back office at shop scale:
//   - a spreadsheet of 100,000 product rows, half of them new and half already in the catalogue,
//     read from .xlsx and imported (one transaction), the reading timed with the import;
//   - a hand-held terminal's count file of 100,000 lines, read, summed and looked up.
//   zelvio_backoffice_bench [--benchmark_* options]
// The catalogue and the files are generated into temporary folders at start.
#include "backoffice/inventory_count.h"
#include "backoffice/stock_import.h"
#include "backoffice/terminal_file.h"
#include "bench_database.h"
#include "run_benchmarks.h"
#include "datastore/connection.h"
#include "platform/spreadsheet_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>

using namespace zelvio;

namespace {

constexpr int kRows = 100000;
constexpr int kExisting = kRows / 2; // products 1…50,000 exist; the sheet holds 1…100,000
constexpr int kCountLines = 100000;

datastore::Connection *session = nullptr;
QTemporaryDir *files = nullptr;

QString sheetPath() { return QDir(files->path()).filePath(QStringLiteral("stok.xlsx")); }
QString countPath() { return QDir(files->path()).filePath(QStringLiteral("sayim.txt")); }
QString logPath() { return QDir(files->path()).filePath(QStringLiteral("PDTERR.Txt")); }

// A sheet as shops have them: a header row, then barcode, name, unit, purchase and sale price
// (numbers), VAT, quantity and brand.
void writeSheet()
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(sheetPath()).constData(), &options);
    lxw_worksheet *ws = workbook_add_worksheet(book, nullptr);
    const char *headers[] = {"Barkod", "Ürün Adı", "Birim", "Alış", "Satış", "KDV", "Miktar", "Marka"};
    for (int c = 0; c < 8; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), headers[c], nullptr);
    for (int i = 0; i < kRows; ++i) {
        const int n = 1 + i;
        const lxw_row_t r = lxw_row_t(i + 1);
        worksheet_write_string(ws, r, 0, bench::barcodeOf(n).toUtf8().constData(), nullptr);
        worksheet_write_string(ws, r, 1, QStringLiteral("Yeni Ürün Adı %1").arg(n).toUtf8().constData(), nullptr);
        worksheet_write_string(ws, r, 2, n % 3 ? "ADET" : "KILOGRAM PAKET", nullptr);
        worksheet_write_number(ws, r, 3, (n % 1000) / 10.0, nullptr);
        worksheet_write_number(ws, r, 4, 1 + (n % 1000) / 5.0, nullptr);
        worksheet_write_number(ws, r, 5, 20, nullptr);
        worksheet_write_number(ws, r, 6, n % 50, nullptr);
        worksheet_write_string(ws, r, 7, "Marka", nullptr);
    }
    if (workbook_close(book) != LXW_NO_ERROR) {
        std::fprintf(stderr, "the sheet could not be written\n");
        std::exit(1);
    }
}

// 100,000 count lines over the catalogue: 90,000 products, a tenth of them on two lines, and one
// line in a hundred unknown.
void writeCountFile()
{
    QByteArray text;
    text.reserve(kCountLines * 24);
    for (int i = 0; i < kCountLines; ++i) {
        QString code;
        if (i % 100 == 99)
            code = QStringLiteral("999%1").arg(i, 10, 10, QLatin1Char('0'));
        else
            code = bench::barcodeOf(1 + (i * 7) % 90000);
        text += code.toLatin1() + ';' + QByteArray::number(1 + i % 9) + ",5\r\n";
    }
    QFile f(countPath());
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
        std::fprintf(stderr, "the count file could not be written\n");
        std::exit(1);
    }
}

void setUp()
{
    if (session)
        return;
    session = &bench::benchDatabase();
    // Removed with the program's other static objects at exit.
    static QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("zelvio-bench-files-XXXXXX")));
    files = &folder;
    bench::addProducts(*session, kExisting);
    writeSheet();
    writeCountFile();
}

void removeImportedProducts()
{
    session->exec(QStringLiteral("delete from urunler where URUN_ID > :N"), {{QStringLiteral("N"), kExisting}});
}

void BM_ReadXlsx100k(benchmark::State &state)
{
    setUp();
    for (auto _ : state) {
        const platform::SheetCells cells = platform::readFirstSheet(sheetPath());
        if (cells.rowCount() != kRows + 1)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(cells.cellCount());
    }
}

// The whole import as the user waits for it: the sheet read from its file, the grid filled, the
// rows written (one transaction).
void BM_Import100kRowsHalfNew(benchmark::State &state)
{
    setUp();
    for (auto _ : state) {
        state.PauseTiming();
        removeImportedProducts();
        state.ResumeTiming();

        const platform::SheetCells cells = platform::readFirstSheet(sheetPath());
        backoffice::ImportGrid grid{{backoffice::import_field::Barkod, backoffice::import_field::Tanim,
                                     backoffice::import_field::Birim, backoffice::import_field::AlisFiyat,
                                     backoffice::import_field::SatisFiyat, backoffice::import_field::Kdv,
                                     backoffice::import_field::Miktar, backoffice::import_field::Marka}};
        grid.appendRows(cells);
        backoffice::StockImport import(*session, grid);
        if (import.run(2) != kRows)
            state.SkipWithError("not every row was imported");
    }
    state.counters["rows/s"] = benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_LoadCountFile100kLines(benchmark::State &state)
{
    setUp();
    // Against the full catalogue (the import's products included).
    if (session->scalar(QStringLiteral("select count(*) from urunler")).toInt() < kRows) {
        backoffice::ImportGrid grid{{backoffice::import_field::Barkod, backoffice::import_field::Tanim}};
        for (int n = kExisting + 1; n <= kRows; ++n)
            grid.push_back({bench::barcodeOf(n), QStringLiteral("Ürün %1").arg(n)});
        backoffice::StockImport(*session, grid).run(1);
    }
    for (auto _ : state) {
        backoffice::InventoryCount count(*session);
        const auto unmatched = count.load(backoffice::readTerminalFile(countPath()));
        backoffice::writeUnmatchedLog(logPath(), unmatched);
        if (unmatched.size() != size_t(kCountLines / 100))
            state.SkipWithError("unexpected number of unknown codes");
        benchmark::DoNotOptimize(count.lines().data());
    }
}

} // namespace

BENCHMARK(BM_ReadXlsx100k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_Import100kRowsHalfNew)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_LoadCountFile100kLines)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return zelvio::bench::runBenchmarks(argc, argv,
                                        {{"BM_ReadXlsx100k", "part of the import"},
                                         {"BM_Import100kRowsHalfNew", "under 20 s, reading the sheet included"},
                                         {"BM_LoadCountFile100kLines", "under 5 s"}});
}
