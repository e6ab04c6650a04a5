#pragma once

#include "platform/spreadsheet_reader.h"

#include "util/errors.h"
#include "util/number_text.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace zelvio::platform::detail {

inline constexpr int kMaxSheetColumns = 16384; // XFD, the format's last column

// Collects the cells that a reader finds, in any order, into sparse rows, within the limits of one
// file. Empty texts are not stored, so a sheet that declares a large range but fills little of it
// costs only what it fills.
class SheetCellsBuilder {
public:
    SheetCellsBuilder(const QString &path, const SheetLimits &limits) : m_file(QFileInfo(path).fileName()), m_limits(limits) {}

    void setSheetName(const QString &name) { m_sheet = name; }

    void put(qsizetype row, qsizetype column, const QString &text)
    {
        if (text.isEmpty() || row < 0 || column < 0)
            return;
        if (column >= kMaxSheetColumns)
            refuse(QStringLiteral("%1 okunamadı: XFD sütunundan ötede hücre var; dosya bozuk.").arg(m_file));
        if (row >= m_limits.rows)
            refuse(QStringLiteral("%1 okunamadı: dosyada %2 satırdan fazlası var. Dosyayı bölerek aktarın.")
                       .arg(m_file, QLocale(QLocale::Turkish).toString(m_limits.rows)));
        if (m_cells.cellCount() >= m_limits.cells)
            refuse(QStringLiteral("%1 okunamadı: dosyada %2 hücreden fazla dolu hücre var. Dosyayı bölerek aktarın.")
                       .arg(m_file, QLocale(QLocale::Turkish).toString(m_limits.cells)));
        m_cells.setText(row, int(column), text);
    }
    void putNumber(qsizetype row, qsizetype column, double value)
    {
        if (!std::isfinite(value))
            refuseNumber(row, column);
        put(row, column, util::generalForm(value));
    }
    // A number cell whose value is not a finite number.
    [[noreturn]] void refuseNumber(qsizetype row, qsizetype column) const
    {
        refuse(QStringLiteral("%1 okunamadı: '%2' sayfasının %3%4 hücresindeki sayı geçersiz (sonsuz ya da tanımsız).")
                   .arg(m_file, m_sheet, columnLetters(int(column)))
                   .arg(row + 1));
    }
    [[noreturn]] void refuse(const QString &message) const { throw util::FileError(message); }

    SheetCells take() { return std::move(m_cells); }

private:
    QString m_file;
    QString m_sheet;
    SheetLimits m_limits;
    SheetCells m_cells;
};

} // namespace zelvio::platform::detail
