#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace zelvio::platform {

// The cells of one sheet as texts, row by row from the sheet's first row and column. Rows are ragged:
// each holds its cells up to its last non-empty one, and rows without any cell are empty lists.
// Text cells come as they are; number cells as display texts in general form ("1250,5", "12"), so a
// number reads back through the program's number rules the same way the user would have typed it;
// dates and times as the file states them ("2024-05-07").
using SheetCells = std::vector<QStringList>;

// Reads the first sheet of an Excel file: the old binary workbook (.xls, through FreeXL) or the
// Office Open XML workbook (.xlsx). The kind is told from the file's content, not its name, because
// shops often rename one into the other. Throws util::FileError with a Turkish message naming the
// file when it cannot be opened or is neither kind.
SheetCells readFirstSheet(const QString &path);

// The two readers on their own (same contract as above, for a file already known to be of the kind).
SheetCells readXlsFirstSheet(const QString &path);
SheetCells readXlsxFirstSheet(const QString &path);

} // namespace zelvio::platform
