#include "backoffice/stock_import.h"

#include "barcode/barcode_kind.h"
#include "datastore/bulk_insert.h"
#include "datastore/connection.h"
#include "util/errors.h"
#include "util/number_text.h"

#include <algorithm>

namespace zelvio::backoffice {

namespace {

const QString kindField = QStringLiteral("BARKOD_TIP");

// Units are stored short: the label and receipt layouts have room for ten characters.
constexpr int unitLength = 10;

constexpr int batchRows = 200;

} // namespace

StockImport::StockImport(datastore::Connection &connection, ImportGrid &grid)
    : m_c(connection), m_grid(grid), m_mapping(grid.rowTexts(0))
{
}

QString StockImport::startError(int startRow) const { return importStartError(m_mapping, startRow); }

QStringList StockImport::columns() const
{
    QStringList columns{kindField};
    for (const QString &field : defaultedFields()) {
        if (!m_mapping.isMapped(field))
            columns << field;
    }
    for (const auto &[column, field] : m_mapping.mappedColumns())
        columns << field;
    return columns;
}

QString StockImport::updateClause() const
{
    QStringList updates;
    for (const auto &[column, field] : m_mapping.mappedColumns()) {
        // The stock of a product that exists is the count on the shelf, kept by the sales; a sheet
        // never overwrites it.
        if (field != import_field::Miktar)
            updates << field + QStringLiteral(" = values(") + field + QLatin1Char(')');
    }
    return QStringLiteral("on duplicate key update ") + updates.join(QStringLiteral(", "));
}

QString StockImport::cell(int row, int column) const
{
    return m_grid.text(row, column);
}

void StockImport::setCell(int row, int column, const QString &text) { m_grid.setText(row, column, text); }

QStringList StockImport::rowValues(int row)
{
    // Quotes come from sheets that were once CSV files; a barcode with spaces around it would never
    // match a scan.
    QString barcode = cell(row, m_mapping.columnOf(import_field::Barkod)).remove(QLatin1Char('"')).trimmed();
    if (barcode.isEmpty())
        return {};
    QString kind;
    // Article codes are padded to six digits here as everywhere else, so the counter finds them.
    barcode::BarcodeDNA(barcode, kind);

    QStringList values{kind};
    for (const QString &field : defaultedFields()) {
        if (!m_mapping.isMapped(field))
            values << defaultValueOf(field);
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
        values << (field == import_field::Barkod ? barcode : value);
    }
    return values;
}

int StockImport::run(int startRow, const Progress &progress)
{
    const QString error = startError(startRow);
    if (!error.isEmpty())
        throw StockImportError(startRow, -1, error);

    const int last = int(m_grid.rowCount()) - 1;
    const int total = std::max(0, last - startRow + 1);
    int written = 0;

    // Rows go to the server a few hundred per statement: one round of parsing and one trip per
    // batch instead of per row. The server applies a statement's rows in order, so a barcode that
    // appears twice ends as two rows one after the other would leave it.
    datastore::Transaction transaction(m_c);
    datastore::BulkInsert insert(m_c, QStringLiteral("urunler"), columns(), {}, updateClause());
    int pending = 0;
    const auto flush = [&](int rowsDone) {
        if (pending > 0) {
            insert.flush();
            written += pending;
            pending = 0;
        }
        if (progress)
            progress(rowsDone, total);
    };
    std::vector<QVariant> row;
    for (int r = startRow; r <= last; ++r) {
        const QStringList values = rowValues(r);
        if (values.isEmpty())
            continue;
        row.assign(values.begin(), values.end());
        insert.add(row);
        if (++pending == batchRows)
            flush(r - startRow + 1);
    }
    flush(total);
    transaction.commit();
    return written;
}

} // namespace zelvio::backoffice
