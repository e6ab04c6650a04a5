#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

namespace zelvio::platform {

// The cells of a sheet as texts, stored sparsely: a row keeps only its cells that hold a text, each
// with its column, so one cell far to the right (column XFD) costs one cell and not the whole row up
// to it, and a row without cells costs next to nothing. Rows and columns count from 0 (row 0 is the
// sheet's row 1, column 0 its column A).
class SheetCells {
public:
    struct Cell {
        int column = 0;
        QString text;
        bool operator==(const Cell &) const = default;
    };
    using Row = std::vector<Cell>; // ascending columns, no empty texts

    SheetCells() = default;
    // Rows given whole, as texts from column A on; empty texts are gaps.
    SheetCells(std::initializer_list<QStringList> rows);

    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    // One past the rightmost column that has held a text.
    int columnCount() const { return m_columns; }
    // The texts stored.
    qsizetype cellCount() const { return m_cells; }
    const Row &row(qsizetype row) const { return m_rows[size_t(row)]; }

    // The cell's text; empty for an empty cell and outside the sheet.
    QString text(qsizetype row, int column) const;
    // A row's texts from column A up to its last cell (empty texts in the gaps). Meant for rows known
    // to be narrow, such as a heading or a mapping row.
    QStringList rowTexts(qsizetype row) const;

    // Sets a cell (an empty text empties it), adding empty rows up to `row`.
    void setText(qsizetype row, int column, const QString &text);
    void appendRow(const QStringList &texts);
    void push_back(const QStringList &texts) { appendRow(texts); }
    // Adds empty rows up to `rows` in all.
    void ensureRows(qsizetype rows);
    void appendRows(const SheetCells &other);

    bool operator==(const SheetCells &other) const { return m_rows == other.m_rows; }

private:
    std::vector<Row> m_rows;
    int m_columns = 0;
    qsizetype m_cells = 0;
};

// "A", "B", … "Z", "AA": a column's name as spreadsheet programs show it (0 is "A").
QString columnLetters(int column);

} // namespace zelvio::platform
