/*
 * Sends prepared pages to a PDF file or to a QPrinter. Both ways set up the device with the size
 * of the report's first page before the painter begins, then draw through PagePainter at the scale
 * for the device's resolution. Between pages the size is changed only where it differs from the
 * page before, and ahead of newPage(), since a new size applies to the page started next.
 */
#include "reportengine/report_output.h"
#include "reportengine/page_painter.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace zelvio::reportengine {

namespace {

// Layout units become millimetres: a page 5760 units wide is 8 inches, or 203.2 mm. ExactMatch
// keeps Qt from snapping a size close to a standard one to that standard size.
QPageSize pageSizeOf(const PreparedPage &page)
{
    return QPageSize(QSizeF(page.width / kUnitsPerMm, page.height / kUnitsPerMm), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}

QString printerLabel(const QPrinter &printer)
{
    if (!printer.outputFileName().isEmpty())
        return printer.outputFileName();
    return printer.printerName().isEmpty() ? QStringLiteral("(varsayılan yazıcı)") : printer.printerName();
}

} // namespace

bool exportPdf(const PreparedReport &report, const QString &path, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (report.pages.empty())
        return fail(QStringLiteral("Raporda sayfa yok; PDF yazılmadı."));
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Zelvio"));
    writer.setTitle(report.title);
    writer.setPageSize(pageSizeOf(report.pages.front()));
    // With no margins the painter's origin is the corner of the sheet, which is where the layout
    // measures from.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        return fail(QStringLiteral("PDF dosyası yazılamadı: %1").arg(path));
    const PagePainter pages(report);
    const double scale = PagePainter::scaleFor(writer.resolution());
    for (int i = 0; i < report.pageCount(); ++i) {
        // begin() has already opened the first page; calling newPage() for it too would put a
        // blank page in front.
        if (i > 0) {
            const PreparedPage &p = report.pages[size_t(i)];
            const PreparedPage &prev = report.pages[size_t(i - 1)];
            if (p.width != prev.width || p.height != prev.height)
                writer.setPageSize(pageSizeOf(p));
            writer.newPage();
        }
        pages.paint(painter, i, scale);
    }
    // The export counts as done only once end() has succeeded, so a failure while closing the file
    // is reported too.
    if (!painter.end())
        return fail(QStringLiteral("PDF dosyası yazılamadı: %1").arg(path));
    return true;
}

bool printerInstalled(const QString &name)
{
    return !(name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name)).isNull();
}

PrintOutcome printReport(const PreparedReport &report, const PrintOptions &options, const PrintDialogHook &dialog, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return PrintOutcome::Failed;
    };
    if (report.pages.empty())
        return fail(QStringLiteral("Raporda yazdırılacak sayfa yok."));
    QPrinter printer(QPrinter::HighResolution);
    if (!options.outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(options.outputFile);
    } else if (!options.printerName.isEmpty()) {
        printer.setPrinterName(options.printerName);
    }
    // Output to a file needs no printer. An unknown printer is let through only when a dialog is
    // going to run, because another one can be chosen there.
    if (options.outputFile.isEmpty()) {
        // QPrinter quietly falls back to another printer for a name it does not know; a receipt or a
        // label must not come out somewhere else, nor vanish.
        if (!printerInstalled(options.printerName) && !(options.showDialog && dialog))
            return fail(QStringLiteral("Yazıcı bulunamadı: %1")
                            .arg(options.printerName.isEmpty() ? QStringLiteral("(varsayılan yazıcı)") : options.printerName));
    }
    printer.setDocName(report.title.isEmpty() ? QStringLiteral("Zelvio") : report.title);
    printer.setFullPage(true);
    printer.setPageSize(pageSizeOf(report.pages.front()));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setCopyCount(qMax(1, options.copies));
    // Zero for both ends means no range, which the page arithmetic below reads as the whole
    // report.
    printer.setFromTo(0, 0);
    // The dialog opens with the settings made above and may change them, so copies and page range
    // are read back from the printer afterwards, not from the options. With showDialog set but no
    // hook, the job prints without asking.
    if (options.showDialog && dialog && !dialog(printer))
        return PrintOutcome::Cancelled;

    // If the printer cannot repeat a job, 3 copies of 2 pages are sent as 1 2 1 2 1 2; otherwise
    // the pages go out once.
    int copies = qMax(1, printer.copyCount());
    if (printer.supportsMultipleCopies())
        copies = 1; // the printer repeats the job itself
    // The printer counts pages from 1, the report from 0. In a report of 5 pages, 2 to 9 gives
    // first = 1 and last = 4; 7 to 9 gives first = 6 and last = 4, which is refused below.
    const int first = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int last = printer.toPage() > 0 ? qMin(printer.toPage(), report.pageCount()) - 1 : report.pageCount() - 1;
    if (first > last)
        return fail(QStringLiteral("Seçilen sayfa aralığında sayfa yok."));

    QPainter painter;
    if (!painter.begin(&printer))
        return fail(QStringLiteral("Yazıcıya gönderilemedi: %1").arg(printerLabel(printer)));
    const PagePainter pages(report);
    const double scale = PagePainter::scaleFor(printer.resolution());
    // Declared outside the copy loop, as is the previous page: the second copy must start with
    // newPage() and compare its size with the last page of the first copy.
    bool firstPage = true;
    const PreparedPage *previous = &report.pages[size_t(first)];
    for (int copy = 0; copy < copies; ++copy) {
        for (int i = first; i <= last; ++i) {
            const PreparedPage &p = report.pages[size_t(i)];
            if (!firstPage) {
                if (p.width != previous->width || p.height != previous->height)
                    printer.setPageSize(pageSizeOf(p));
                if (!printer.newPage()) {
                    painter.end();
                    return fail(QStringLiteral("Yazıcıya gönderilemedi: %1").arg(printerLabel(printer)));
                }
            }
            pages.paint(painter, i, scale);
            previous = &p;
            firstPage = false;
        }
    }
    if (!painter.end())
        return fail(QStringLiteral("Yazıcıya gönderilemedi: %1").arg(printerLabel(printer)));
    return PrintOutcome::Printed;
}

} // namespace zelvio::reportengine
