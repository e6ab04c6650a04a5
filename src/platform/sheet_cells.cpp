/*
 * Stores a sheet as rows of column-sorted cells and finds a cell by binary search. setText()
 * inserts, replaces or removes single cells and keeps the cell count and width in step;
 * appendRow() goes through it, while appendRows() copies whole rows and merges the counters.
 */
#include "platform/sheet_cells.h"

#include <algorithm>

namespace zelvio::platform {

namespace {

// Gives the first cell at or after the column, possibly end(), so callers must still compare the
// column. As a template it serves const and mutable rows.
template <class Row>
auto findColumn(Row &row, int column)
{
    return std::lower_bound(row.begin(), row.end(), column,
                            [](const SheetCells::Cell &cell, int c) { return cell.column < c; });
}

} // namespace

QString columnLetters(int column)
{
    QString letters;
    // Letters have no zero digit, hence the n - 1. Column 27 starts with n = 28: 27 % 26 gives B,
    // then n = 1 gives A, so "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

SheetCells::SheetCells(std::initializer_list<QStringList> rows)
{
    for (const QStringList &r : rows)
        appendRow(r);
}

QString SheetCells::text(qsizetype row, int column) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const Row &r = m_rows[size_t(row)];
    const auto it = findColumn(r, column);
    return it != r.end() && it->column == column ? it->text : QString();
}

QStringList SheetCells::rowTexts(qsizetype row) const
{
    QStringList texts;
    if (row < 0 || row >= rowCount())
        return texts;
    for (const Cell &cell : m_rows[size_t(row)]) {
        // Cells in columns 0 and 3 produce four texts, the middle two empty.
        while (texts.size() < cell.column)
            texts.append(QString());
        texts.append(cell.text);
    }
    return texts;
}

void SheetCells::ensureRows(qsizetype rows)
{
    if (rowCount() < rows)
        m_rows.resize(size_t(rows));
}

void SheetCells::setText(qsizetype row, int column, const QString &text)
{
    if (row < 0 || column < 0)
        return;
    // Clearing a cell below the last row must not make the sheet longer.
    if (text.isEmpty() && row >= rowCount())
        return;
    ensureRows(row + 1);
    Row &r = m_rows[size_t(row)];
    const auto it = findColumn(r, column);
    const bool present = it != r.end() && it->column == column;
    if (text.isEmpty()) {
        if (present) {
            r.erase(it);
            --m_cells;
        }
        return;
    }
    if (present) {
        it->text = text;
        return;
    }
    // Inserting at the found position keeps the columns ascending, which the binary search relies
    // on.
    r.insert(it, Cell{column, text});
    ++m_cells;
    // Grows only; removing the rightmost cell leaves the width as it was.
    m_columns = std::max(m_columns, column + 1);
}

void SheetCells::appendRow(const QStringList &texts)
{
    // Added before any text, so an empty list still counts as a row.
    m_rows.emplace_back();
    const qsizetype row = rowCount() - 1;
    for (qsizetype c = 0; c < texts.size(); ++c)
        setText(row, int(c), texts[c]);
}

void SheetCells::appendRows(const SheetCells &other)
{
    m_rows.insert(m_rows.end(), other.m_rows.begin(), other.m_rows.end());
    m_cells += other.m_cells;
    m_columns = std::max(m_columns, other.m_columns);
}

} // namespace zelvio::platform
