#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zelvio::platform {

// A list as the user sees it on screen, ready to be written to a file another program opens.
struct ExportCell {
    QString text;                  // as shown ("1.234,50")
    std::optional<double> number;  // the value for spreadsheets, which keep numbers as numbers
    int decimals = 0;              // places the spreadsheet shows for `number`
};

struct ExportTable {
    QString title;
    QStringList headers;
    std::vector<bool> rightAligned; // per column; missing entries are left-aligned
    std::vector<std::vector<ExportCell>> rows;

    bool isRightAligned(int column) const { return column < int(rightAligned.size()) && rightAligned[size_t(column)]; }
};

// Each writer replaces the file; a file that cannot be written throws util::FileError with a Turkish
// message naming it.

// Semicolon-separated (the list separator of Turkish spreadsheets, since the comma is the decimal
// mark), UTF-8 with a byte-order mark so spreadsheet programs take the Turkish letters, CR LF lines,
// fields quoted when they hold a separator, a quote or a line break. A text that starts with = + - @,
// a tab or a carriage return gets a leading apostrophe, so no spreadsheet program takes it for a
// formula. The title is not written: a CSV file is data only.
void writeCsv(const QString &path, const ExportTable &table);

// A self-contained HTML page: the title as heading and the list as a table.
QString toHtml(const ExportTable &table);
void writeHtml(const QString &path, const ExportTable &table);

// A flat OpenDocument text (.fodt, one XML file) with the title and the list as a table; word
// processors open it directly.
void writeFlatOdt(const QString &path, const ExportTable &table);

// An Excel workbook (.xlsx) with one sheet: the headers in bold on the first row, numbers as numbers,
// texts as text cells (a text that looks like a formula stays a text).
void writeXlsx(const QString &path, const ExportTable &table);

} // namespace zelvio::platform
