/*
 * Fills a report template with the values of a sale and sends it to a preview, a printer or a
 * file. The class picks the previewer and hands over to printInfoReceipt, which loads the
 * template, fills and binds it, and then either previews it or prepares and prints it. Problems
 * come back as text, with an empty text meaning success.
 */
#include "sale/print/report_receipt_printer.h"

#include "datastore/mem_table.h"
#include "reportengine/report.h"
#include "reportengine/report_output.h"
#include "reportengine/report_previewer.h"
#include "util/amount_words.h"

#include <exception>

namespace zelvio::sale {

namespace {

constexpr int kKurus = 2;

} // namespace

void fillReceipt(reportengine::Report &report, const ReceiptValues &v)
{
    // Without a stored row all company values are empty, and districtLine would still give a lone
    // "/"; the test on the name keeps that off the receipt.
    if (!v.company.name.isEmpty()) {
        report.setText(QStringLiteral("MAGAZA_ADI"), v.company.name);
        report.setText(QStringLiteral("MAGAZA_ADRES"), v.company.address);
        report.setText(QStringLiteral("MAGAZA_SST"), v.company.districtLine());
        report.setText(QStringLiteral("MAGAZA_VDN"), v.company.taxLine());
    }
    // Rates go in as numbers with a point; the template formats them.
    report.setVariable(QStringLiteral("DOLAR"), v.dollar.toDbText());
    report.setVariable(QStringLiteral("EURO"), v.euro.toDbText());
    report.setVariable(QStringLiteral("STERLIN"), v.sterling.toDbText());
    // grandTotal already has the discount taken off, so adding it back gives the sum of the lines:
    // 90.00 + 10.00 prints 100.00.
    report.setText(QStringLiteral("TOPLAM"), (v.grandTotal + v.discount).truncated(kKurus).toDisplay(kKurus));
    if (report.hasObject(QStringLiteral("FIS_ISKONTO")))
        report.setVariable(QStringLiteral("FIS_ISKONTO"), v.discount.truncated(kKurus).toDbText());
    report.setText(QStringLiteral("GENEL_TOPLAM"), v.grandTotal.truncated(kKurus).toDisplay(kKurus));
    report.setText(QStringLiteral("ODEME_TURU"), v.payment);
    // The amount in words is made from the absolute value, so a negative total is written without
    // its sign.
    if (report.hasObject(QStringLiteral("YAZI")))
        report.setText(QStringLiteral("YAZI"), util::rakyazf(v.grandTotal.abs()));
}

QString printInfoReceipt(const QString &templatePath, const datastore::MemTable &table, const ReceiptValues &values,
                         const QString &printer, const QString &outputFile, reportengine::ReportPreviewer *previewer,
                         bool *printerMissing)
{
    try {
        reportengine::Report report;
        // A template that cannot be loaded prints nothing rather than an older one.
        if (!report.load(templatePath))
            return report.lastError();
        report.printOptions().printerName = printer;
        report.printOptions().outputFile = outputFile;
        fillReceipt(report, values);
        report.bind(QStringLiteral("fr4"), table);
        if (previewer) {
            previewer->preview(report);
            return {};
        }
        if (!report.prepare())
            return report.lastError();
        // Set before printing, so the caller learns of a missing printer even when print fails. A
        // preview or an earlier error leaves the flag untouched, so the caller must give it a
        // starting value. Output to a file needs no printer and sets it to false.
        if (printerMissing)
            *printerMissing = outputFile.isEmpty() && !reportengine::printerInstalled(printer);
        if (!report.print())
            return report.lastError();
        return {};
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

QString ReportReceiptPrinter::print(const QString &templatePath, const datastore::MemTable &table, const ReceiptValues &values,
                                   const ReceiptDestination &destination, bool *printerMissing)
{
    // If no preview is wanted, or no previewer function was given, the pointer is null and the
    // receipt goes to the printer or the output file.
    reportengine::ReportPreviewer *previewer = destination.preview && m_previewer ? &m_previewer() : nullptr;
    return printInfoReceipt(templatePath, table, values, destination.printer, destination.outputFile, previewer, printerMissing);
}

} // namespace zelvio::sale
