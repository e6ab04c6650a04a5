#include "report_test_support.h"
#include "reportengine/page_painter.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QtMath>

namespace zelvio::reportengine::test {

namespace {

QString folderTemplate()
{
    const QString base = qEnvironmentVariableIsEmpty("ZELVIO_TEST_TMP") ? QDir::tempPath() : qEnvironmentVariable("ZELVIO_TEST_TMP");
    QDir().mkpath(base);
    return QDir(base).filePath(QStringLiteral("report-XXXXXX"));
}

} // namespace

TempFolder::TempFolder() : m_dir(folderTemplate())
{
    // ZELVIO_KEEP_TEST_FILES=1 keeps the PDFs and images for a look after a failure.
    m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("ZELVIO_KEEP_TEST_FILES"));
}

QString TempFolder::path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

QStringList pdfPages(const QString &pdfPath)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath,
                                          QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList zbarRead(const QString &imagePath)
{
    QProcess p;
    // UPC-A and UPC-E by their own names, not widened to EAN-13.
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("-Supca.enable"), QStringLiteral("-Supce.enable"), imagePath});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QImage renderPage(const PreparedReport &report, int page, double dpi)
{
    const PreparedPage &p = report.pages[size_t(page)];
    const double scale = PagePainter::scaleFor(dpi);
    QImage image(qCeil(p.width * scale), qCeil(p.height * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PagePainter(report).paint(painter, page, scale);
    painter.end();
    return image;
}

QStringList pageTexts(const PreparedReport &report, int page)
{
    QStringList out;
    for (int i = 0; i < report.pageCount(); ++i) {
        if (page >= 0 && i != page)
            continue;
        for (const PageItem &item : report.pages[size_t(i)].items) {
            if (const auto *t = std::get_if<TextItem>(&item))
                out << t->text;
        }
    }
    return out;
}

std::shared_ptr<TableSource> table(const QStringList &columns, const std::vector<std::vector<QVariant>> &rows)
{
    auto t = std::make_shared<TableSource>(columns);
    for (const auto &r : rows)
        t->addRow(r);
    return t;
}

QString sourceFile(const QString &relative) { return QDir(QStringLiteral(ZELVIO_SOURCE_DIR)).filePath(relative); }

} // namespace zelvio::reportengine::test
