#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace zelvio::test {

// Reads back a workbook the way a spreadsheet program would see it, from the XML parts inside the
// .xlsx (unpacked with `unzip -p`), so a test does not trust the writer's own view of what it wrote.
struct XlsxCell {
    QString value;     // the text (shared strings resolved), empty for an empty cell
    QString type;      // the cell's t attribute: "s" shared string, "inlineStr", "n"/"" number …
    int numFmtId = 0;  // the number format of the cell's style (49 is the text format "@")
};

struct XlsxSheet {
    QStringList sheetNames;             // in workbook order
    QMap<int, QMap<int, XlsxCell>> rows; // row number (1-based) → column (0 = A) → cell
    QString error;                      // empty when the file could be read

    int lastRow() const { return rows.isEmpty() ? 0 : rows.lastKey(); }
    QStringList rowTexts(int row, int columns) const;
};

XlsxSheet readFirstSheet(const QString &path);

} // namespace zelvio::test
