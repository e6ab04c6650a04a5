#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zelvio::devices {

// Writes `rows` as the only sheet, named `sheetName`, of a new .xlsx workbook at `path`. Every cell
// is a text cell formatted as text ("@"), so that a code such as "00123" or a price such as "1250"
// stays a text when the sheet is opened and saved again; an empty text gives an empty cell of that
// format, so a row of empty texts is still a row of the sheet.
//
// The workbook is written under a temporary name in the same folder and renamed to `path` only when
// complete: a full disk or a write error leaves no half file. Returns an empty text on success,
// otherwise the reason.
QString writeCasWorkbook(const QString &path, const QString &sheetName, const QList<QStringList> &rows);

} // namespace zelvio::devices
