#include "backoffice/inventory_count.h"

#include "datastore/connection.h"
#include "util/errors.h"

#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QStringEncoder>

#include <algorithm>

namespace zelvio::backoffice {

namespace {

// Codes looked up per statement: one round trip per few hundred codes instead of one per code keeps
// a count of a whole shop quick.
constexpr int lookupChunk = 500;

// "5", "2,5", "1.250": what was counted, without trailing zeros.
QString countedText(util::Quantity q)
{
    QString text = q.toDisplay(3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

// The product price times the difference, exactly (two decimals times three fit in five), then
// rounded once to the two decimals shown.
util::Money differenceAmountOf(util::Money price, util::Quantity difference)
{
    const util::Rate exact = util::Rate::from(price).times(difference);
    return util::Money::from(exact.rounded(2));
}

} // namespace

const QStringList &inventoryFilterTexts()
{
    static const QStringList texts{QStringLiteral("Tüm Kayıtlar"), QStringLiteral("+/- stok farkları"),
                                   QStringLiteral("- stok farkları"), QStringLiteral("+ stok farkları")};
    return texts;
}

bool inventoryFilterAccepts(InventoryFilter filter, const InventoryLine &line)
{
    switch (filter) {
    case InventoryFilter::All:
        return true;
    case InventoryFilter::Differences:
        return !line.difference.isZero();
    case InventoryFilter::Shortages:
        return line.difference.isNegative();
    case InventoryFilter::Surpluses:
        return !line.difference.isNegative() && !line.difference.isZero();
    }
    return true;
}

QString inventoryHeader(int column)
{
    static const QStringList headers{QString(),
                                     QStringLiteral("BARKOD NO"),
                                     QStringLiteral("ÜRÜN ADI"),
                                     QStringLiteral("ALIŞ FİYATI"),
                                     QStringLiteral("MEVCUT STOK"),
                                     QStringLiteral("SAYILAN STOK"),
                                     QStringLiteral("STOK FARKI"),
                                     QStringLiteral("FARK TUTAR"),
                                     QString(),
                                     QStringLiteral("URUN_ID"),
                                     QStringLiteral("KDV_ORAN"),
                                     QStringLiteral("LINE_BIRIM"),
                                     QStringLiteral("LINE_KDV")};
    return column >= 0 && column < headers.size() ? headers[column] : QString();
}

QString inventoryCellText(const InventoryLine &line, int column)
{
    switch (column) {
    case 1:
        return line.barcode;
    case 2:
        return line.name;
    case 3:
        return line.purchasePrice.toDisplay(2);
    case 4:
        return line.stock.toDisplay(3);
    case 5:
        return countedText(line.counted);
    case 6:
        return line.difference.toDisplay(3);
    case 7:
        return line.differenceAmount.toDisplay(2);
    case 9:
        return QString::number(line.productId);
    case 10:
        return QString::number(line.vatRate);
    case 11:
        return line.unit;
    default:
        return {};
    }
}

bool isInventoryNumberColumn(int column) { return column >= 3 && column <= 7; }

InventoryCount::InventoryCount(datastore::Connection &connection) : m_c(connection) {}

void InventoryCount::clear() { m_lines.clear(); }

namespace {

const QString productColumns =
    QStringLiteral("URUN_ID, URUN_BARKOD, URUN_TANIM, URUN_ALISFIYAT, URUN_MIKTAR, URUN_KDV, URUN_BIRIM");

InventoryLine lineFromRow(const datastore::Row &row)
{
    InventoryLine line;
    line.productId = row[0].toInt();
    line.barcode = row[1].toString();
    line.name = row[2].toString();
    line.purchasePrice = util::Money::fromVariant(row[3]).truncated(2);
    line.stock = util::Quantity::fromVariant(row[4]).truncated(3);
    line.vatRate = row[5].toInt();
    line.unit = row[6].toString();
    return line;
}

// A loose key under which codes the server may hold equal (letter case, the Turkish i's, blanks at
// the end) fall together; only used to decide which codes deserve a lookup of their own.
QString looseKey(const QString &code)
{
    QString key = code.toLower();
    for (QChar &c : key) {
        if (c == QChar(0x0131) || c == QChar(0x0130))
            c = QLatin1Char('i');
    }
    while (key.endsWith(QLatin1Char(' ')))
        key.chop(1);
    return key;
}

} // namespace

std::vector<CountedBarcode> InventoryCount::load(const std::vector<CountedBarcode> &counts)
{
    m_lines.clear();
    std::vector<int> productOf(counts.size(), 0);
    QHash<int, InventoryLine> products;
    QHash<QString, size_t> indexOf;
    for (size_t i = 0; i < counts.size(); ++i)
        indexOf.insert(counts[i].barcode, i);

    // The codes a few hundred at a time. A product comes back under its barcode as stored, which
    // is the counted code itself nearly always. The server may also match a code that differs in
    // letter case or trailing blanks, and then one row answers several codes: a code left without
    // a product that resembles a returned barcode is asked on its own, so each code gets the
    // answer a lookup of its own would give.
    std::vector<size_t> askAlone;
    for (size_t start = 0; start < counts.size(); start += lookupChunk) {
        const size_t end = std::min(counts.size(), start + lookupChunk);
        QStringList markers;
        datastore::Params params;
        for (size_t i = start; i < end; ++i) {
            const QString name = QStringLiteral("B%1").arg(i - start);
            markers << QLatin1Char(':') + name;
            params.set(name, counts[i].barcode);
        }
        const datastore::ResultSet rs = m_c.query(QStringLiteral("select ") + productColumns
                                                      + QStringLiteral(" from urunler where URUN_BARKOD in (")
                                                      + markers.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                                  params);
        QSet<QString> returned;
        for (const datastore::Row &row : rs.rows) {
            const InventoryLine line = lineFromRow(row);
            returned.insert(looseKey(line.barcode));
            const auto it = indexOf.constFind(line.barcode);
            if (it == indexOf.constEnd() || *it < start || *it >= end)
                continue;
            productOf[*it] = line.productId;
            products.insert(line.productId, line);
        }
        for (size_t i = start; i < end; ++i) {
            if (productOf[i] == 0 && returned.contains(looseKey(counts[i].barcode)))
                askAlone.push_back(i);
        }
    }
    for (size_t i : askAlone) {
        const datastore::ResultSet rs =
            m_c.query(QStringLiteral("select ") + productColumns + QStringLiteral(" from urunler where URUN_BARKOD = :BARKOD"),
                      {{QStringLiteral("BARKOD"), counts[i].barcode}});
        if (rs.rows.empty())
            continue;
        const InventoryLine line = lineFromRow(rs.rows.front());
        productOf[i] = line.productId;
        products.insert(line.productId, line);
    }

    std::vector<CountedBarcode> unmatched;
    QHash<int, size_t> lineOf;
    for (size_t i = 0; i < counts.size(); ++i) {
        const int id = productOf[i];
        if (id == 0) {
            unmatched.push_back(counts[i]);
            continue;
        }
        // Two codes of one product (its barcode in another letter case, say) are one count: two lines
        // would set its stock twice, the second overwriting the first.
        const auto it = lineOf.constFind(id);
        if (it != lineOf.constEnd()) {
            m_lines[*it].counted += counts[i].counted;
            continue;
        }
        lineOf.insert(id, m_lines.size());
        InventoryLine line = products.value(id);
        line.counted = counts[i].counted;
        m_lines.push_back(line);
    }
    for (InventoryLine &line : m_lines) {
        line.difference = line.counted - line.stock;
        line.differenceAmount = differenceAmountOf(line.purchasePrice, line.difference);
    }
    std::stable_sort(m_lines.begin(), m_lines.end(),
                     [](const InventoryLine &a, const InventoryLine &b) { return a.difference < b.difference; });
    return unmatched;
}

std::vector<int> InventoryCount::shown(InventoryFilter filter) const
{
    std::vector<int> rows;
    for (int i = 0; i < int(m_lines.size()); ++i) {
        if (inventoryFilterAccepts(filter, m_lines[size_t(i)]))
            rows.push_back(i);
    }
    return rows;
}

util::Money InventoryCount::total(InventoryFilter filter) const
{
    util::Money sum;
    for (const InventoryLine &line : m_lines) {
        if (line.productId != 0 && inventoryFilterAccepts(filter, line))
            sum += line.differenceAmount;
    }
    return sum;
}

int InventoryCount::transfer(const QDateTime &now)
{
    // Only the stock and the change marks are written: the rest of the product may have been edited
    // at another till since the count was loaded, and stays as that till left it.
    const QString sql = QStringLiteral("update urunler set URUN_MIKTAR = :MIKTAR, SYS_DUZELTEN = :DUZELTEN, "
                                       "SYS_DTARIH = :DTARIH where URUN_ID = :ID");
    int written = 0;
    datastore::Transaction transaction(m_c);
    for (const InventoryLine &line : m_lines) {
        const datastore::ExecResult r = m_c.exec(sql, {{QStringLiteral("MIKTAR"), line.counted.toDbText()},
                                                       {QStringLiteral("DUZELTEN"), QStringLiteral("Envanter")},
                                                       {QStringLiteral("DTARIH"), now},
                                                       {QStringLiteral("ID"), line.productId}});
        if (r.affectedRows > 0)
            ++written;
    }
    transaction.commit();
    return written;
}

void writeUnmatchedLog(const QString &path, const std::vector<CountedBarcode> &unmatched)
{
    QString text = QString::fromUtf16(kInventoryLogHeading) + QLatin1String("\r\n");
    for (const CountedBarcode &c : unmatched)
        text += c.barcode + QLatin1Char(';') + c.counted.toDbText().replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1String("\r\n");
    QStringEncoder encoder("windows-1254");
    QByteArray bytes = encoder(text);
    if (encoder.hasError()) // a barcode in letters the Turkish code page lacks
        bytes = text.toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw util::FileError(QStringLiteral("Dosya yazılamadı: %1").arg(QFileInfo(path).fileName()));
}

} // namespace zelvio::backoffice
