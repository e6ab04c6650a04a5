#include "sale/sale_recorder.h"

#include "datastore/connection.h"
#include "util/turkish_text.h"

#include <QSet>
#include <QStringList>

namespace zelvio::sale {

const QString SaleRecorder::insertSql = QStringLiteral(
    "insert into islem (ISLEM_TARIH, ISLEM_SAAT, ISLEM_TURU, ISLEM_ODEME_TURU, ISLEM_URUNREF, ISLEM_BARKOD, "
    "ISLEM_BIRIM, ISLEM_MARKA, ISLEM_ISKONTO, ISLEM_KDVORAN, ISLEM_KDVTUTAR, ISLEM_MIKTAR, ISLEM_BIRIMFIYAT, "
    "ISLEM_TUTAR, ISLEM_ALISFIYAT, ISLEM_PLASIYER, SYS_EKLEYEN, SYS_ETARIH, ISLEM_KIMLIK, ISLEM_SATIR) "
    "values (CURRENT_DATE, CURRENT_TIME, :TUR, :ODEME, :URUNREF, :BARKOD, :BIRIM, :MARKA, :ISKONTO, :KDVORAN, "
    ":KDVTUTAR, :MIKTAR, :BIRIMFIYAT, :TUTAR, :ALISFIYAT, :PLASIYER, :EKLEYEN, SYSDATE(), :KIMLIK, :SATIR)");

namespace {

QString idText(const QUuid &id) { return id.toString(QUuid::WithoutBraces); }

} // namespace

void SaleRecorder::lockProducts(const std::vector<SaleRow> &rows)
{
    // Each row's insert takes a shared lock on its product (the foreign key) and then its trigger
    // wants to change that product's stock. Two tills selling the same product at once would each
    // hold the shared lock the other's update waits for, and the server would refuse one sale as a
    // deadlock. Taking the products' write locks first, in one statement and in id order, makes the
    // second till wait for the first instead.
    QStringList markers;
    datastore::Params p;
    QSet<QString> seen;
    for (const SaleRow &r : rows) {
        const QString id = r.productId.toString();
        if (seen.contains(id))
            continue;
        seen.insert(id);
        const QString name = QStringLiteral("U%1").arg(markers.size());
        markers << QLatin1Char(':') + name;
        p.set(name, r.productId);
    }
    m_connection.query(QStringLiteral("select URUN_ID from urunler where URUN_ID in (") + markers.join(QLatin1Char(','))
                           + QStringLiteral(") order by URUN_ID for update"),
                       p);
}

bool SaleRecorder::isRecorded(datastore::Connection &connection, const QUuid &saleId)
{
    return connection
               .scalar(QStringLiteral("select count(*) from islem where ISLEM_KIMLIK = :KIMLIK"),
                       {{QStringLiteral("KIMLIK"), idText(saleId)}})
               .toLongLong()
        > 0;
}

bool SaleRecorder::askServer(const QUuid &id)
{
    try {
        return isRecorded(m_connection, id);
    } catch (const std::exception &) {
        // The sale stays unsettled; the next try asks again before it writes anything.
        m_connection.reportError(unsettledError,
                                 QStringLiteral("Satış kaydedilirken veri tabanı sunucusu ile bağlantı koptu ve sunucuya "
                                                "yeniden ulaşılamadığı için satışın kaydedilip kaydedilmediği "
                                                "öğrenilemedi. Sepet olduğu gibi duruyor: sunucuya ulaşılınca satışı "
                                                "yeniden kaydedin; kaydedilmişse ikinci kez yazılmaz."));
    }
}

bool SaleRecorder::settleEarlier(const SaleHeader &header, const std::vector<SaleRow> &rows)
{
    const Unsettled earlier = *m_unsettled;
    const bool recorded = askServer(earlier.id);
    m_unsettled.reset();
    if (!recorded)
        return false;
    if (earlier.header == header && earlier.rows == rows)
        return true;
    m_connection.reportError(changedSinceError,
                             QStringLiteral("Bağlantı koptuğunda kaydı belirsiz kalan önceki satış kaydedilmiş. Sepet o "
                                            "satıştan sonra değiştirildiği için bu satış kaydedilmedi; sepeti kontrol "
                                            "edip gerekiyorsa yeniden kaydedin."));
}

void SaleRecorder::record(const SaleHeader &header, const std::vector<SaleRow> &rows)
{
    if (rows.empty())
        return;
    // The last sale's COMMIT went unanswered and the server could not be asked then: if that sale is
    // there after all, this is the same sale pressed again and it must not be written twice.
    if (m_unsettled && settleEarlier(header, rows))
        return;

    const QUuid id = newSaleId ? newSaleId() : QUuid::createUuid();
    m_lastSaleId = id;
    const QString salesperson = util::UpperCaseEx(header.salesperson);
    const QString user = util::UpperCaseEx(header.user);
    bool answered = false;
    {
        datastore::Transaction t(m_connection);
        lockProducts(rows);
        for (size_t i = 0; i < rows.size(); ++i) {
            const SaleRow &r = rows[i];
            datastore::Params p;
            p.set(QStringLiteral("TUR"), header.kind)
                .set(QStringLiteral("ODEME"), header.payment)
                .set(QStringLiteral("URUNREF"), r.productId)
                .set(QStringLiteral("BARKOD"), r.barcode)
                .set(QStringLiteral("BIRIM"), r.unit)
                .set(QStringLiteral("MARKA"), r.brand)
                .set(QStringLiteral("ISKONTO"), QVariant::fromValue(r.discountShare))
                .set(QStringLiteral("KDVORAN"), r.vatRate)
                .set(QStringLiteral("KDVTUTAR"), QVariant::fromValue(r.unitVat))
                .set(QStringLiteral("MIKTAR"), QVariant::fromValue(r.quantity))
                .set(QStringLiteral("BIRIMFIYAT"), QVariant::fromValue(r.unitPrice))
                .set(QStringLiteral("TUTAR"), QVariant::fromValue(r.amount))
                .set(QStringLiteral("ALISFIYAT"), QVariant::fromValue(r.purchasePrice))
                .set(QStringLiteral("PLASIYER"), salesperson)
                .set(QStringLiteral("EKLEYEN"), user)
                .set(QStringLiteral("KIMLIK"), idText(id))
                .set(QStringLiteral("SATIR"), int(i + 1));
            m_connection.exec(insertSql, p);
            if (afterRow)
                afterRow(int(i));
        }
        answered = t.commitUnlessAnswerLost();
    }
    if (answered)
        return;
    // The COMMIT, or its answer, was lost with the connection: the server alone knows whether the
    // sale is there, and it is asked on a new session.
    m_unsettled = Unsettled{id, header, rows};
    const bool recorded = askServer(id);
    m_unsettled.reset();
    if (recorded)
        return;
    m_connection.reportError(notRecordedError,
                             QStringLiteral("Satış kaydedilirken veri tabanı sunucusu ile bağlantı koptu; satış veri "
                                            "tabanına yazılmadı. Sepet olduğu gibi duruyor, satışı yeniden "
                                            "kaydedebilirsiniz."));
}

} // namespace zelvio::sale
