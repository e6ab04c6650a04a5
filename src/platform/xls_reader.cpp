/*
 * Copies the first sheet of an .xls workbook, cell by cell, from FreeXL into a SheetCellsBuilder
 * and returns what that collected. The order of calls matters: open, check for a password, count
 * the sheets, select sheet 0, and only then ask for dimensions and cells, which refer to the
 * selected sheet. XlsHandle closes the workbook on every way out, including the throws.
 */
#include "platform/sheet_cells_builder.h"
#include "platform/spreadsheet_reader.h"

#include "util/errors.h"

#include <QFile>
#include <QFileInfo>

#include <freexl.h>

namespace zelvio::platform {

namespace {

// FreeXL wants to be closed even after a failed open.
class XlsHandle {
public:
    ~XlsHandle()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    // freexl_open stores its handle through this pointer, so the destructor closes whatever it
    // left there, even next to an error code.
    const void **out() { return &m_handle; }
    const void *get() const { return m_handle; }

private:
    const void *m_handle = nullptr;
};

[[noreturn]] void unreadable(const QString &path, int code)
{
    const QString name = QFileInfo(path).fileName();
    // The one code with a plain message of its own; the others are reported with FreeXL's number.
    if (code == FREEXL_FILE_NOT_FOUND)
        throw util::FileError(QStringLiteral("Dosya açılamadı: %1").arg(name));
    throw util::FileError(QStringLiteral("%1 okunamadı: dosya bozuk ya da desteklenmeyen bir Excel biçiminde (FreeXL hata %2).")
                              .arg(name)
                              .arg(code));
}

} // namespace

SheetCells readXlsFirstSheet(const QString &path, const SheetLimits &limits)
{
    XlsHandle xls;
    int rc = freexl_open(QFile::encodeName(path).constData(), xls.out());
    if (rc != FREEXL_OK)
        unreadable(path, rc);

    unsigned int protection = 0;
    // If the query itself fails, the workbook counts as unprotected and reading goes on.
    if (freexl_get_info(xls.get(), FREEXL_BIFF_PASSWORD, &protection) == FREEXL_OK && protection == FREEXL_BIFF_OBFUSCATED)
        throw util::FileError(
            QStringLiteral("%1 parola ile korunuyor; parolasız kaydedip yeniden deneyin.").arg(QFileInfo(path).fileName()));

    unsigned int sheets = 0;
    rc = freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &sheets);
    if (rc != FREEXL_OK)
        unreadable(path, rc);
    if (sheets == 0)
        return {};
    rc = freexl_select_active_worksheet(xls.get(), 0);
    if (rc != FREEXL_OK)
        unreadable(path, rc);

    // The counts of rows and columns the sheet uses (despite the library's comment, not the last
    // indices: a sheet filled from A1 to C2 gives 2 and 3).
    unsigned int rows = 0;
    unsigned short columns = 0;
    rc = freexl_worksheet_dimensions(xls.get(), &rows, &columns);
    if (rc != FREEXL_OK)
        unreadable(path, rc);

    detail::SheetCellsBuilder cells(path, limits);
    // The name is optional, so a failure here is ignored. It is set before any cell goes in, so
    // that a refused cell can be reported with its sheet.
    const char *sheetName = nullptr;
    if (freexl_get_worksheet_name(xls.get(), 0, &sheetName) == FREEXL_OK && sheetName)
        cells.setSheetName(QString::fromUtf8(sheetName));
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            rc = freexl_get_cell_value(xls.get(), r, c, &cell);
            if (rc != FREEXL_OK)
                unreadable(path, rc);
            switch (cell.type) {
            case FREEXL_CELL_INT:
                cells.put(r, c, QString::number(cell.value.int_value));
                break;
            // QString::number would write 1250.5 with a dot; putNumber takes the fractions and
            // non-finite values that integers cannot have.
            case FREEXL_CELL_DOUBLE:
                cells.putNumber(r, c, cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            // FreeXL hands dates and times over as ready text, so they are read from text_value
            // like strings.
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cells.put(r, c, QString::fromUtf8(cell.value.text_value));
                break;
            // Empty cells add nothing, which keeps the result sparse.
            default:
                break;
            }
        }
    }
    return cells.take();
}

} // namespace zelvio::platform
