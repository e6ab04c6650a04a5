/*
 * Runs pdftotext or zbarimg on a file and turns the standard output into text, pages or barcode
 * lines. The helpers share one function that finds the tool, waits for it and decodes its output
 * as UTF-8.
 */
#include "document_text.h"

#include "required_tools.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace zelvio::test {

namespace {

QString output(const QString &tool, const QStringList &arguments)
{
    const QString program = requireTool(tool);
    if (program.isEmpty())
        return {};
    QProcess p;
    p.start(program, arguments);
    // An EXPECT records a time-out after 60 seconds yet lets the function return whatever output
    // arrived.
    EXPECT_TRUE(p.waitForFinished(60000)) << tool.toStdString() << " did not finish";
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QString pdfText(const QString &pdfPath, PdfLayout layout)
{
    // The final "-" makes pdftotext write to standard output instead of a file.
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-")};
    if (layout == PdfLayout::Kept)
        arguments.prepend(QStringLiteral("-layout"));
    return output(QStringLiteral("pdftotext"), arguments);
}

QStringList pdfPages(const QString &pdfPath)
{
    QStringList pages = pdfText(pdfPath).split(u'\f');
    // pdftotext ends each page with a form feed, so two pages split into three entries, the last
    // one empty. Empty output leaves no pages at all.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList barcodesIn(const QString &imagePath)
{
    return output(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("-Supca.enable"),
                                              QStringLiteral("-Supce.enable"), imagePath})
        .split(u'\n', Qt::SkipEmptyParts);
}

} // namespace zelvio::test
