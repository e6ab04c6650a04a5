#include "backoffice/stock_import.h"

#include "barcode/barcode_kind.h"
#include "datastore/connection.h"
#include "util/errors.h"
#include "util/number_text.h"

#include <algorithm>

namespace zelvio::backoffice {

namespace {

const QString kindField = QStringLiteral("BARKOD_TIP");

// Units are stored short: the label and receipt layouts have room for ten characters.
constexpr int unitLength = 10;

} // namespace

QString columnLetters(int column)
{
    QString letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

StockImport::StockImport(datastore::Connection &connection, ImportGrid &grid)
    : m_c(connection), m_grid(grid), m_mapping(grid.empty() ? QStringList() : grid.front())
{
}

QString StockImport::startError(int startRow) const { return importStartError(m_mapping, startRow); }

QString StockImport::statement() const
{
    QStringList columns{kindField};
    for (const QString &field : defaultedFields()) {
        if (!m_mapping.isMapped(field))
            columns << field;
    }
    QStringList updates;
    for (const auto &[column, field] : m_mapping.mappedColumns()) {
        columns << field;
        // The stock of a product that exists is the count on the shelf, kept by the sales; a sheet
        // never overwrites it.
        if (field != import_field::Miktar)
            updates << field + QStringLiteral(" = values(") + field + QLatin1Char(')');
    }
    QStringList markers;
    for (const QString &c : columns)
        markers << QLatin1Char(':') + c;
    return QStringLiteral("insert into urunler (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") values (")
        + markers.join(QStringLiteral(", ")) + QStringLiteral(") on duplicate key update ")
        + updates.join(QStringLiteral(", "));
}

QString StockImport::cell(int row, int column) const
{
    if (row < 0 || row >= int(m_grid.size()))
        return {};
    const QStringList &r = m_grid[size_t(row)];
    return column >= 0 && column < r.size() ? r[column] : QString();
}

void StockImport::setCell(int row, int column, const QString &text)
{
    QStringList &r = m_grid[size_t(row)];
    while (r.size() <= column)
        r.append(QString());
    r[column] = text;
}

int StockImport::run(int startRow, const Progress &progress)
{
    const QString error = startError(startRow);
    if (!error.isEmpty())
        throw StockImportError(startRow, -1, error);

    const QString sql = statement();
    const int barcodeColumn = m_mapping.columnOf(import_field::Barkod);
    const int last = int(m_grid.size()) - 1;
    const int total = std::max(0, last - startRow + 1);
    int written = 0;

    datastore::Transaction transaction(m_c);
    for (int row = startRow; row <= last; ++row) {
        // Quotes come from sheets that were once CSV files; a barcode with spaces around it would
        // never match a scan.
        QString barcode = cell(row, barcodeColumn).remove(QLatin1Char('"')).trimmed();
        if (!barcode.isEmpty()) {
            QString kind;
            // Article codes are padded to six digits here as everywhere else, so the counter finds them.
            barcode::BarcodeDNA(barcode, kind);

            datastore::Params params;
            params.set(kindField, kind);
            for (const QString &field : defaultedFields()) {
                if (!m_mapping.isMapped(field))
                    params.set(field, defaultValueOf(field));
            }
            for (const auto &[column, field] : m_mapping.mappedColumns()) {
                QString value = cell(row, column);
                if (isNumericField(field)) {
                    try {
                        value = util::FormatFloat(value.trimmed());
                    } catch (const util::ConversionError &) {
                        throw StockImportError(
                            row, column,
                            QStringLiteral("%1. satır, %2 sütunu (%3): '%4' bir sayı değil.\nAktarım yapılmadı, hiçbir ürün kaydedilmedi.")
                                .arg(row)
                                .arg(columnLetters(column), field, value));
                    }
                    setCell(row, column, value);
                } else if (field == import_field::Birim) {
                    value = value.trimmed().left(unitLength);
                    if (value.isEmpty())
                        value = defaultValueOf(field);
                    setCell(row, column, value);
                }
                value.remove(QLatin1Char('"'));
                params.set(field, field == import_field::Barkod ? barcode : value);
            }
            m_c.exec(sql, params);
            ++written;
        }
        if (progress)
            progress(row - startRow + 1, total);
    }
    transaction.commit();
    return written;
}

} // namespace zelvio::backoffice
