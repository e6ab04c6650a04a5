/*
 * Fills a report template for one product's label and sends it to a printer, a PDF file or the
 * previewer. prepareLabel() does the filling and stops at the first failure; printLabel() calls it
 * first, so a label that cannot be drawn reaches no output. The choice of output comes afterwards.
 */
#include "labels/label_print.h"

#include "labels/label_barcode.h"
#include "reportengine/report.h"
#include "reportengine/report_output.h"
#include "reportengine/report_previewer.h"

#include <QPrinterInfo>

namespace zelvio::labels {

bool prepareLabel(reportengine::Report &report, const LabelJob &job, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!report.load(job.templatePath))
        return fail(report.lastError());
    if (!report.hasObject(kBarcodeObject))
        return fail(kNoBarcodeObject);
    const LabelProduct &p = job.input.product;
    const LabelBarcode code = labelBarcode(p.kind, p.barcode, job.noInStoreBarcodes);
    if (!code.ok())
        return fail(code.error);
    if (!report.setBarcodeSymbology(kBarcodeObject, code.symbology))
        return fail(QStringLiteral("Seçilen şablondaki BARKOD nesnesi bir barkod nesnesi değil."));
    report.setBarcodeText(kBarcodeObject, code.text);
    // The same code is set as text and as a quoted expression, so the two cannot disagree about
    // what is drawn.
    report.setBarcodeExpression(kBarcodeObject, reportengine::Report::quoted(code.text));
    // The text is the exact code to draw; a computed check character would change it.
    report.setBarcodeCheckDigit(kBarcodeObject, false);
    fillLabelVariables(report, job.input);
    report.printOptions().printerName = job.printer;
    // Zero or negative copies become 1.
    report.printOptions().copies = qMax(1, job.copies);
    report.printOptions().showDialog = false;
    report.printOptions().outputFile = job.outputFile;
    return true;
}

PrinterCheck PrinterCheck::system()
{
    return {[](const QString &name) { return reportengine::printerInstalled(name); },
            [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); }};
}

LabelResult printLabel(const LabelJob &job, reportengine::ReportPreviewer *previewer, const PrinterCheck &printers)
{
    reportengine::Report report;
    QString error;
    if (!prepareLabel(report, job, &error))
        return {LabelOutcome::Failed, error};
    // Without a previewer a preview request is handled as a print job.
    bool preview = job.preview && previewer;
    // Only a job bound for paper needs a printer; previews and PDF files skip this test. If other
    // printers exist, the job fails rather than going to one the user did not choose. With no
    // printers at all it turns into a preview, or fails when there is no previewer.
    if (!preview && job.outputFile.isEmpty() && !printers.installed(job.printer)) {
        if (printers.any() || !previewer)
            return {LabelOutcome::Failed,
                    QStringLiteral("Yazıcı bulunamadı: %1. Etiket basılmadı.")
                        .arg(job.printer.isEmpty() ? QStringLiteral("(varsayılan yazıcı)") : job.printer)};
        preview = true;
    }
    if (preview) {
        // The previewer prepares and reports its own failures.
        previewer->preview(report);
        return {LabelOutcome::Previewed, {}};
    }
    // print() runs only if prepare() succeeded; lastError() is read for either failure.
    if (!report.prepare() || !report.print())
        return {LabelOutcome::Failed, report.lastError()};
    return {LabelOutcome::Printed, {}};
}

} // namespace zelvio::labels
