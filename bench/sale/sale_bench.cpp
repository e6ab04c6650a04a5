// Recording a 50-line sale as F12 does once the cashier has chosen (no prompts): the rows built from
// the basket, the products locked, 50 inserts and the stock triggers in one transaction. Compared in
// the same run with the bare batch: the same 50 inserts in one transaction through the raw client
// library. Prints the ratio of the medians at the end.
//   zelvio_sale_bench [--benchmark_* options]
#include "bench_database.h"
#include "datastore/connection.h"
#include "run_benchmarks.h"
#include "sale/sale_recorder.h"
#include "sale/sale_texts.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>

using namespace zelvio;

namespace {

constexpr int kLines = 50;
datastore::Connection *session = nullptr;
// Filled once by prepare() and only read afterwards, so both benchmarks work from the same 50
// lines.
QList<counter::BasketLine> basket;

void prepare(datastore::Connection &c)
{
    bench::addProducts(c, 1000);
    // Each basket line sells 2 units, so at that rate the stock lasts for 500,000 recordings of
    // the basket.
    c.exec(QStringLiteral("update urunler set URUN_MIKTAR = 1000000"));
    using C = counter::BasketColumn;
    const auto ids = c.query(QStringLiteral("select URUN_ID, URUN_BARKOD from urunler order by URUN_ID limit 50")).rows;
    for (const auto &row : ids) {
        counter::BasketLine l;
        l.cell(C::cURUNID) = row[0];
        l.cell(C::cBARKOD) = row[1];
        l.cell(C::cURUNADI) = QStringLiteral("Ürün");
        l.cell(C::cBIRIM) = QStringLiteral("ADET");
        // The amounts agree with each other: 2 x 12.5 = 25, and 2.08 is the 20% VAT contained in
        // one unit price (12.5 - 12.5 / 1.2), not in the total of 25.
        l.cell(C::cADET) = QVariant::fromValue(util::Quantity::fromInt(2));
        l.cell(C::cBRFIYAT) = QVariant::fromValue(util::Money::parseDb(QStringLiteral("12.5")));
        l.cell(C::cTUTAR) = QVariant::fromValue(util::Money::fromInt(25));
        l.cell(C::cKDVORAN) = 20;
        l.cell(C::cLINE_KDV) = QVariant::fromValue(util::Money::parseDb(QStringLiteral("2.08")));
        l.cell(C::cALISFIYAT) = QVariant::fromValue(util::Money::fromInt(10));
        basket << l;
    }
}

// Turning the basket into rows happens inside the loop and is timed with the recording; the
// recorder and the header are made once before it.
void BM_RecordSale(benchmark::State &state)
{
    sale::SaleRecorder recorder(*session);
    const sale::SaleHeader header{QString::fromUtf16(sale::kSaleKind), QString::fromUtf16(sale::kCashPayment),
                                  QStringLiteral("Ayşe"), QStringLiteral("KASİYER")};
    for (auto _ : state)
        recorder.record(header, sale::saleRows(basket, util::Money::fromInt(10)));
}

// Marks the benchmark as failed on an error but does not leave the caller's loop. Only for
// statements without a result set: rows would have to be fetched before the connection could take
// the next statement.
void run(benchmark::State &state, MYSQL *m, const QByteArray &sql)
{
    if (mysql_real_query(m, sql.constData(), (unsigned long)sql.size()) != 0)
        state.SkipWithError(mysql_error(m));
}

// Uses the session's own connection, so both benchmarks run under the same server settings. The
// committed rows are not removed, so islem grows with each iteration.
void BM_RawBatchInsert(benchmark::State &state)
{
    MYSQL *m = session->handle();
    for (auto _ : state) {
        run(state, m, "START TRANSACTION");
        for (const counter::BasketLine &l : basket) {
            // Only the id and the barcode come from the basket; the other figures repeat prepare()
            // and must change with it. A discount of 10, as in BM_RecordSale, shared over 50 equal
            // lines gives 10 / 50 = 0.2 a line, and 25 - 0.2 = 24.8.
            const QByteArray sql =
                "insert into islem (ISLEM_TARIH, ISLEM_SAAT, ISLEM_TURU, ISLEM_ODEME_TURU, ISLEM_URUNREF, ISLEM_BARKOD, "
                "ISLEM_BIRIM, ISLEM_MARKA, ISLEM_ISKONTO, ISLEM_KDVORAN, ISLEM_KDVTUTAR, ISLEM_MIKTAR, "
                "ISLEM_BIRIMFIYAT, ISLEM_TUTAR, ISLEM_ALISFIYAT, ISLEM_PLASIYER, SYS_EKLEYEN, SYS_ETARIH) values "
                "(CURRENT_DATE, CURRENT_TIME, 'Satış', 'Nakit Ödeme', "
                + l.cell(counter::BasketColumn::cURUNID).toByteArray() + ", '" + l.barcode().toUtf8()
                + "', 'ADET', '', 0.2, 20, 2.08, 2, 12.5, 24.8, 10, 'AYŞE', 'KASİYER', SYSDATE())";
            run(state, m, sql);
        }
        run(state, m, "COMMIT");
    }
}

} // namespace

BENCHMARK(BM_RecordSale)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawBatchInsert)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    datastore::Connection &c = bench::benchDatabase();
    prepare(c);
    session = &c;
    const int result = bench::runBenchmarks(argc, argv,
                                            {{"BM_RecordSale", "under 30 ms"},
                                             {"BM_RecordSale", "", "BM_RawBatchInsert", 1.5}});
    session = nullptr;
    return result;
}
