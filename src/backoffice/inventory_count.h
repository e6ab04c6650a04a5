#pragma once

#include "backoffice/terminal_file.h"
#include "util/fixed_point.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace zelvio::datastore {
class Connection;
}

namespace zelvio::backoffice {

inline constexpr const char16_t *kInventoryLogName = u"PDTERR.Txt";
inline constexpr const char16_t *kInventoryLogHeading = u"Aktarım işleminde tesbit edilen kaydı olmayan barkodlar";
inline constexpr const char16_t *kInventoryUnmatchedStatus =
    u"Aktarım dosyasında tanımsız barkodlar mevcut. Log dosyasını kontrol ediniz.";
inline constexpr const char16_t *kInventoryDoneMessage = u"Aktarım işlemi tamamlanmıştır.";
inline constexpr const char16_t *kInventoryPrintTitle = u"Envanter Listesi";

// One counted product: what the shop holds on paper, what was counted, and the difference.
struct InventoryLine {
    int productId = 0;
    QString barcode;                   // the product's barcode
    QString name;
    util::Money purchasePrice;         // cut to two decimals, as shown
    util::Quantity stock;              // stock on hand when the file was loaded
    util::Quantity counted;
    util::Quantity difference;         // counted − stock
    util::Money differenceAmount;      // purchase price × difference, rounded to two decimals
    int vatRate = 0;
    QString unit;
};

// The filter box's choices, in the box's order.
enum class InventoryFilter { All, Differences, Shortages, Surpluses };
const QStringList &inventoryFilterTexts(); // "Tüm Kayıtlar", "+/- stok farkları", …
bool inventoryFilterAccepts(InventoryFilter filter, const InventoryLine &line);

// The grid's columns: 0 row indicator, 1 "BARKOD NO" … 7 "FARK TUTAR", 8 always empty, 9 "URUN_ID",
// 10 "KDV_ORAN", 11 "LINE_BIRIM", 12 "LINE_KDV" (8 to 12 hidden).
inline constexpr int kInventoryColumnCount = 13;
QString inventoryHeader(int column);
// The full text of a cell (zeros included; the grid leaves zeros out when drawing).
QString inventoryCellText(const InventoryLine &line, int column);
// Columns 3 to 7: the numbers, right-aligned.
bool isInventoryNumberColumn(int column);

// The inventory count: counted barcodes matched to products, the differences, and the transfer of
// the counted quantities into the products' stock.
class InventoryCount {
public:
    explicit InventoryCount(datastore::Connection &connection);

    void clear();

    // Looks every counted code up by exact barcode and builds the lines, sorted by difference
    // (largest shortage first). Codes of one product are one line. Returns the codes that match no
    // product, in file order.
    std::vector<CountedBarcode> load(const std::vector<CountedBarcode> &counts);

    const std::vector<InventoryLine> &lines() const { return m_lines; }
    // Indices into lines() of the lines the filter shows, in order.
    std::vector<int> shown(InventoryFilter filter) const;
    util::Money total(InventoryFilter filter) const;

    // Sets every line's product stock to the counted quantity, in one transaction (all or nothing),
    // marking the product as changed by "Envanter" at `now`. Products that are not in the count keep
    // their stock; a product deleted since the load is passed over. Returns the products written.
    int transfer(const QDateTime &now);

private:
    datastore::Connection &m_c;
    std::vector<InventoryLine> m_lines;
};

// "PDTERR.Txt": its heading, then "barcode;quantity" per code without a product. Windows-1254 text
// with CR LF lines, as the shop's other text files. Throws util::FileError.
void writeUnmatchedLog(const QString &path, const std::vector<CountedBarcode> &unmatched);

} // namespace zelvio::backoffice
