#include "devices/cas_workbook.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

namespace zelvio::devices {

namespace {

QString libraryReason(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

} // namespace

QString writeCasWorkbook(const QString &path, const QString &sheetName, const QList<QStringList> &rows)
{
    // The temporary file only reserves a unique name beside the target; the library writes the
    // workbook over it when it closes.
    QTemporaryFile part(path + QStringLiteral(".XXXXXX"));
    if (!part.open())
        return part.errorString();
    const QString partName = QFileInfo(part.fileName()).absoluteFilePath();
    part.close();

    const QByteArray partPath = QFile::encodeName(partName);
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE; // shared strings, as the spreadsheet program itself writes them
    lxw_workbook *workbook = workbook_new_opt(partPath.constData(), &options);
    if (!workbook)
        return libraryReason(LXW_ERROR_MEMORY_MALLOC_FAILED);

    const QByteArray sheetNameUtf8 = sheetName.toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, sheetNameUtf8.constData());
    lxw_format *text = workbook_add_format(workbook);
    lxw_error error = LXW_NO_ERROR;
    if (!sheet || !text) {
        error = LXW_ERROR_MEMORY_MALLOC_FAILED;
    } else {
        format_set_num_format_index(text, 49); // the built-in text format "@"
        for (qsizetype r = 0; r < rows.size() && error == LXW_NO_ERROR; ++r) {
            const QStringList &row = rows[r];
            for (qsizetype c = 0; c < row.size() && error == LXW_NO_ERROR; ++c) {
                const QByteArray value = row[c].toUtf8();
                error = worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), value.constData(), text);
            }
        }
    }
    // Closing writes the file, and frees the workbook whatever happened before.
    const lxw_error closed = workbook_close(workbook);
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error != LXW_NO_ERROR)
        return libraryReason(error);

    QFile target(path);
    if (target.exists() && !target.remove())
        return target.errorString();
    QFile written(partName);
    if (!written.rename(path))
        return written.errorString();
    return {};
}

} // namespace zelvio::devices
