/*
 * Renders an HTML text to paper or to a PDF file. Both entry points set up their own QPrinter and
 * share printOn for the rendering; they differ in who picks the target, the user in a box or the
 * caller by path.
 */
#include "platform/html_printing.h"

#include "util/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

namespace zelvio::platform {

namespace {

void printOn(QPrinter &printer, const QString &title, const QString &html)
{
    printer.setDocName(title);
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setHtml(html);
    document.print(&printer);
}

} // namespace

bool printHtml(QWidget *parent, const QString &title, const QString &html)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(title);
    QPrintDialog box(&printer, parent);
    box.setWindowTitle(title);
    // The box stores the user's choices in `printer`, so the A4 set above is only the starting
    // value and nothing may reset it afterwards.
    if (box.exec() != QDialog::Accepted)
        return false;
    printOn(printer, title, html);
    return true;
}

void writeHtmlPdf(const QString &path, const QString &title, const QString &html)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    printOn(printer, title, html);
    // QTextDocument::print returns no result, so the file itself is looked at: a missing or empty
    // one throws. The message names the file without its folder.
    if (!QFileInfo::exists(path) || QFileInfo(path).size() == 0)
        throw util::FileError(QStringLiteral("Dosya yazılamadı: %1").arg(QFileInfo(path).fileName()));
}

} // namespace zelvio::platform
