#pragma once

#include "platform/spreadsheet_reader.h"

#include "util/number_text.h"

namespace zelvio::platform::detail {

// Collects the cells that a reader finds, in any order, into ragged rows. Empty texts are not stored,
// so a sheet that declares a large range but fills little of it costs only what it fills.
class SheetCellsBuilder {
public:
    void put(qsizetype row, qsizetype column, const QString &text)
    {
        if (text.isEmpty() || row < 0 || column < 0)
            return;
        if (qsizetype(m_cells.size()) <= row)
            m_cells.resize(size_t(row) + 1);
        QStringList &r = m_cells[size_t(row)];
        while (r.size() <= column)
            r.append(QString());
        r[column] = text;
    }
    void putNumber(qsizetype row, qsizetype column, double value) { put(row, column, util::generalForm(value)); }

    SheetCells take() { return std::move(m_cells); }

private:
    SheetCells m_cells;
};

} // namespace zelvio::platform::detail
