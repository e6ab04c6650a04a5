#pragma once

#include "platform/sheet_cells.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace zelvio::backoffice {

// The grid of the spreadsheet import: row 0 is the mapping row (each cell empty or the name of the
// product field its column feeds), rows 1… are the sheet's rows, so grid row n is the sheet's row n
// as a spreadsheet program numbers it. Sparse, as the sheet it comes from.
using ImportGrid = platform::SheetCells;

inline constexpr const char16_t *kNoBarcodeColumnMessage = u"Barkod numarası alanını belirlemelisiniz";
inline constexpr const char16_t *kNoNameColumnMessage = u"Ürün adı alanını belirlemelisiniz";
inline constexpr const char16_t *kNoStartRowMessage = u"Aktarımının başlatılacağı satırı işaretleyiniz";
inline constexpr const char16_t *kImportDoneMessage = u"Aktarım işlemi tamamlandı.";

namespace import_field {
inline const QString Barkod = QStringLiteral("URUN_BARKOD");
inline const QString Tanim = QStringLiteral("URUN_TANIM");
inline const QString Birim = QStringLiteral("URUN_BIRIM");
inline const QString AlisFiyat = QStringLiteral("URUN_ALISFIYAT");
inline const QString SatisFiyat = QStringLiteral("URUN_SATISFIYAT");
inline const QString Kdv = QStringLiteral("URUN_KDV");
inline const QString Miktar = QStringLiteral("URUN_MIKTAR");
inline const QString Marka = QStringLiteral("URUN_MARKA");
} // namespace import_field

// The product fields a column can feed, in the order the drop-down offers them.
const QStringList &mappableFields();
// What the grid and its drop-down show for a field: the caption the product card gives its box
// ("BARKOD NO" for URUN_BARKOD); an unknown name as it is, empty for empty.
QString fieldCaption(const QString &field);

// The fields that get a default when no column feeds them, in the order the insert names them, and
// that default ("ADET" for the unit, "0" for the numbers).
const QStringList &defaultedFields();
QString defaultValueOf(const QString &field);

// Prices, VAT and quantity: read as numbers.
bool isNumericField(const QString &field);

// Which column feeds which field, as read from the mapping row. A field named in two cells (only
// possible by editing around the drop-down) counts for its first column.
class ImportMapping {
public:
    ImportMapping() = default;
    explicit ImportMapping(const QStringList &mappingRow);

    int columnOf(const QString &field) const; // -1 when no column feeds it
    bool isMapped(const QString &field) const { return columnOf(field) >= 0; }
    // (column, field) of every mapped column, in grid column order.
    const std::vector<std::pair<int, QString>> &mappedColumns() const { return m_columns; }

private:
    std::vector<std::pair<int, QString>> m_columns;
};

// What the drop-down of mapping cell `column` offers: an empty entry when the cell holds a field
// (to clear it), the cell's own field, then every field that no column holds.
QStringList offeredFields(const QStringList &mappingRow, int column);

// The checks before an import, in order; the first failing one's message, or an empty text.
// `startRow` is the grid row the user selected (-1 for none).
QString importStartError(const ImportMapping &mapping, int startRow);

} // namespace zelvio::backoffice
