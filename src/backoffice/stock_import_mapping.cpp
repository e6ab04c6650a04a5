/*
 * Turns the import grid's mapping row into pairs of column and product field, and holds the rules
 * about those fields: which may be mapped, their captions, their defaults and which are numbers.
 * StockImport builds its column list, update clause and row values from these pairs and defaults,
 * so their order has to be the same on every call. The start check works on the finished mapping,
 * the drop-down choices on the raw row.
 */
#include "backoffice/stock_import_mapping.h"

#include <QHash>

namespace zelvio::backoffice {

const QStringList &mappableFields()
{
    static const QStringList fields{import_field::Barkod,     import_field::Tanim, import_field::Birim,
                                    import_field::AlisFiyat, import_field::SatisFiyat, import_field::Kdv,
                                    import_field::Miktar,    import_field::Marka};
    return fields;
}

QString fieldCaption(const QString &field)
{
    static const QHash<QString, QString> captions{
        {import_field::Barkod, QStringLiteral("BARKOD NO")},
        {import_field::Tanim, QStringLiteral("ÜRÜN ADI")},
        {import_field::Birim, QStringLiteral("ÖLÇÜ BİRİM")},
        {import_field::AlisFiyat, QStringLiteral("BİRİM ALIŞ FİYATI")},
        {import_field::SatisFiyat, QStringLiteral("BİRİM SATIŞ FİYATI")},
        {import_field::Kdv, QStringLiteral("KDV ORAN")},
        {import_field::Miktar, QStringLiteral("MEVCUT STOK")},
        {import_field::Marka, QStringLiteral("ÜRÜN MARKASI")},
    };
    return captions.value(field, field);
}

const QStringList &defaultedFields()
{
    // Barcode and name are absent because importStartError insists on a column for them. The brand
    // is absent too, so without a column the insert doesn't name it.
    static const QStringList fields{import_field::Birim, import_field::AlisFiyat, import_field::SatisFiyat,
                                    import_field::Kdv, import_field::Miktar};
    return fields;
}

QString defaultValueOf(const QString &field)
{
    return field == import_field::Birim ? QStringLiteral("ADET") : QStringLiteral("0");
}

bool isNumericField(const QString &field)
{
    return field == import_field::AlisFiyat || field == import_field::SatisFiyat || field == import_field::Kdv
        || field == import_field::Miktar;
}

ImportMapping::ImportMapping(const QStringList &mappingRow)
{
    // A repeated field would name one database column twice in the insert. With URUN_KDV in cells
    // 2 and 5, only the pair (2, URUN_KDV) is kept.
    QStringList seen;
    for (int c = 0; c < mappingRow.size(); ++c) {
        const QString field = mappingRow[c].trimmed();
        // Only the fixed field names count: whatever else a cell holds never reaches the SQL text.
        if (!mappableFields().contains(field) || seen.contains(field))
            continue;
        seen << field;
        m_columns.emplace_back(c, field);
    }
}

int ImportMapping::columnOf(const QString &field) const
{
    for (const auto &[column, f] : m_columns) {
        if (f == field)
            return column;
    }
    return -1;
}

QStringList offeredFields(const QStringList &mappingRow, int column)
{
    // A column outside the row counts as an empty cell, so no clearing entry is offered.
    const QString own = column >= 0 && column < mappingRow.size() ? mappingRow[column].trimmed() : QString();
    QStringList offered;
    if (!own.isEmpty())
        offered << QString() << own;
    // The scan includes the cell's own column, so its field isn't offered twice. For the row
    // URUN_BARKOD, empty, URUN_KDV, column 0 offers an empty entry, URUN_BARKOD and the six unheld
    // fields.
    for (const QString &field : mappableFields()) {
        bool held = false;
        for (const QString &cell : mappingRow) {
            if (cell.trimmed() == field)
                held = true;
        }
        if (!held)
            offered << field;
    }
    return offered;
}

QString importStartError(const ImportMapping &mapping, int startRow)
{
    if (!mapping.isMapped(import_field::Barkod))
        return QString::fromUtf16(kNoBarcodeColumnMessage);
    if (!mapping.isMapped(import_field::Tanim))
        return QString::fromUtf16(kNoNameColumnMessage);
    // Row 0 is the mapping row, so data starts at 1; this also catches -1.
    if (startRow < 1)
        return QString::fromUtf16(kNoStartRowMessage);
    return {};
}

} // namespace zelvio::backoffice
