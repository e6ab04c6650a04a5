/*
 * Picks the Excel reader for a file by its first eight bytes and passes on only the path, so the
 * chosen reader opens the file again itself.
 */
#include "platform/spreadsheet_reader.h"

#include "util/errors.h"

#include <QFile>
#include <QFileInfo>

namespace zelvio::platform {

SheetCells readFirstSheet(const QString &path, const SheetLimits &limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw util::FileError(QStringLiteral("Dosya açılamadı: %1").arg(QFileInfo(path).fileName()));
    const QByteArray head = file.read(8);
    file.close();

    // An .xlsx is a zip archive; an .xls is a compound document.
    if (head.startsWith("PK\x03\x04"))
        return readXlsxFirstSheet(path, limits);
    // All eight bytes are compared, so a file shorter than that fails here and is refused below.
    if (head == QByteArray::fromHex("d0cf11e0a1b11ae1"))
        return readXlsFirstSheet(path, limits);
    throw util::FileError(QStringLiteral("%1 bir Excel dosyası değil (.xls ya da .xlsx bekleniyor).")
                              .arg(QFileInfo(path).fileName()));
}

} // namespace zelvio::platform
