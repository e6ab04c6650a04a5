#pragma once

#include "reportengine/data_source.h"
#include "reportengine/prepared_report.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace zelvio::reportengine::test {

// A folder that lives for one test.
class TempFolder {
public:
    TempFolder();
    QString path(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

// The text of each page of a PDF, as pdftotext reads it (layout kept).
QStringList pdfPages(const QString &pdfPath);
// What zbarimg reads from an image: "EAN-13:5901234123457" lines; empty when it reads nothing.
QStringList zbarRead(const QString &imagePath);

// A page drawn on a white image at `dpi`.
QImage renderPage(const PreparedReport &report, int page, double dpi);
// Every text item of a page (or of all pages for -1), in drawing order.
QStringList pageTexts(const PreparedReport &report, int page = -1);

// A small table of rows given as lists of values.
std::shared_ptr<TableSource> table(const QStringList &columns, const std::vector<std::vector<QVariant>> &rows);

// The program's own template folder in the source tree.
QString sourceFile(const QString &relative);

} // namespace zelvio::reportengine::test
