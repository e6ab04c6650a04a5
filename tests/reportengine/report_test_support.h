#pragma once

#include "document_text.h"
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

using zelvio::test::barcodesIn;
using zelvio::test::pdfPages;

// A page drawn on a white image at `dpi`.
QImage renderPage(const PreparedReport &report, int page, double dpi);
// Every text item of a page (or of all pages for -1), in drawing order.
QStringList pageTexts(const PreparedReport &report, int page = -1);

// A small table of rows given as lists of values.
std::shared_ptr<TableSource> table(const QStringList &columns, const std::vector<std::vector<QVariant>> &rows);

// The program's own template folder in the source tree.
QString sourceFile(const QString &relative);

} // namespace zelvio::reportengine::test
