/*
 * Gives the report tests a temporary folder, pages drawn as images, the texts of prepared pages,
 * small in-memory tables and paths into the source tree. Each helper stands alone; only the folder
 * keeps state, and its files go with it unless an environment variable keeps them.
 */
#include "report_test_support.h"
#include "reportengine/page_painter.h"

#include <QDir>
#include <QPainter>
#include <QtMath>

namespace zelvio::reportengine::test {

namespace {

QString folderTemplate()
{
    // An empty variable counts as unset. The folder is created first because QTemporaryDir does
    // not create parent folders.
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

QImage renderPage(const PreparedReport &report, int page, double dpi)
{
    const PreparedPage &p = report.pages[size_t(page)];
    const double scale = PagePainter::scaleFor(dpi);
    // Rounded up so that a fraction of a pixel at the edge is not cut off.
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
        // A negative page lets all pages through.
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
