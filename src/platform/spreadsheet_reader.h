#pragma once

#include "platform/sheet_cells.h"

#include <QString>

namespace zelvio::platform {

// The cells of one sheet as texts, from the sheet's first row and column. Text cells come as they
// are; number cells as display texts in general form ("1250,5", "12"), so a number reads back through
// the program's number rules the same way the user would have typed it; dates and times as the file
// states them ("2024-05-07").

// What one file may hold at most. A file beyond it is refused with a Turkish message naming it: no
// stock list is that large, and a small file that claims it (an archive that inflates a thousand
// times, a cell in the last row) would otherwise take the machine's memory.
struct SheetLimits {
    qsizetype rows = 500'000;              // the last row used
    qsizetype cells = 3'000'000;           // cells holding a text
    qint64 inflatedBytes = 256LL << 20;    // .xlsx: bytes unpacked from the archive, all parts together
};
// Columns go as far as the format's own last one, XFD (16,384); cells are stored sparsely, so far
// columns cost nothing. A number cell that is not a finite number (NaN, infinity) is refused with the
// file, sheet and cell named.

// Reads the first sheet of an Excel file: the old binary workbook (.xls, through FreeXL) or the
// Office Open XML workbook (.xlsx). The kind is told from the file's content, not its name, because
// shops often rename one into the other. Throws util::FileError with a Turkish message naming the
// file when it cannot be opened, is neither kind, or goes beyond `limits`.
SheetCells readFirstSheet(const QString &path, const SheetLimits &limits = {});

// The two readers on their own (same contract as above, for a file already known to be of the kind).
SheetCells readXlsFirstSheet(const QString &path, const SheetLimits &limits = {});
SheetCells readXlsxFirstSheet(const QString &path, const SheetLimits &limits = {});

} // namespace zelvio::platform
