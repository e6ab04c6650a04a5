/*
 * Reads a product's label data from the database and turns it, with the user's input, into the
 * text variables of a report. readLabelProduct() supplies the product, labelVariables() formats
 * every value as text, and fillLabelVariables() hands the pairs to the report.
 */
#include "labels/label_values.h"

#include "datastore/connection.h"
#include "reportengine/report.h"
#include "util/regional_format.h"

namespace zelvio::labels {

namespace {
// readLabelProduct() reads the columns by position, so their order here must match its row[0] to
// row[7].
const QString kProductSql = QStringLiteral(
    "select URUN_ID, URUN_BARKOD, BARKOD_TIP, URUN_TANIM, URUN_MARKA, URUN_OZELKOD, URUN_KDV, URUN_SATISFIYAT "
    "from urunler where URUN_ID = :URUN_ID");
} // namespace

std::optional<LabelProduct> readLabelProduct(datastore::Connection &connection, qint64 productId)
{
    const datastore::ResultSet r = connection.query(kProductSql, {{QStringLiteral("URUN_ID"), productId}});
    if (r.rows.empty())
        return std::nullopt;
    const auto &row = r.rows.front();
    LabelProduct p;
    p.id = row[0].toLongLong();
    p.barcode = row[1].toString();
    p.kind = row[2].toString();
    p.name = row[3].toString();
    p.brand = row[4].toString();
    p.specialCode = row[5].toString();
    p.vat = row[6].toInt();
    p.price = util::Money::fromVariant(row[7]);
    return p;
}

QString depoText(const QString &companyName)
{
    // Only the first blank and the first comma are changed: "A B C, D" becomes "AB C- D".
    QString s = companyName;
    const qsizetype blank = s.indexOf(u' ');
    if (blank >= 0)
        s.remove(blank, 1);
    const qsizetype comma = s.indexOf(u',');
    if (comma >= 0)
        s[comma] = u'-';
    return s;
}

QString KurusKontrol(util::Money price, bool hideWholeCents)
{
    const util::Money shown = price.rounded(2);
    if (!hideWholeCents)
        return shown.toDisplay(2);
    // The sign is split off because whole-number division would lose it: -0.50 gives 50 cents, 50
    // / 100 is 0, and the sign put in front keeps "-0" before the decimals.
    const std::int64_t cents = shown.abs().units() / (util::Money::scale / 100);
    const QString sign = shown.isNegative() ? QStringLiteral("-") : QString();
    const QString whole = sign + QString::number(cents / 100);
    if (cents % 100 == 0)
        return whole;
    // Cents are padded to two digits: 12.05 leaves 5, printed as "05". A price of 12.00 has
    // already returned as "12".
    return whole + util::RegionalFormat::program().decimalSeparator + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

QList<QPair<QString, QString>> labelVariables(const LabelInput &in)
{
    const util::RegionalFormat &format = util::RegionalFormat::program();
    const LabelProduct &p = in.product;
    // BARKOD_NO carries the stored barcode, which can differ from the text the symbol draws: a
    // Codabar code stored without its start and stop letters is drawn with "A" at both ends.
    return {
        {QStringLiteral("DEPO"), depoText(in.companyName)},
        {QStringLiteral("TL_SIMGE"), QString(QChar(0x00A8))},
        {QStringLiteral("BARKOD_NO"), p.barcode},
        {QStringLiteral("STOK_ADI"), p.name},
        {QStringLiteral("KDV"), QString::number(p.vat)},
        {QStringLiteral("URUN_SATIS_FIYAT"), KurusKontrol(p.price, in.hideWholeCents)},
        {QStringLiteral("STOK_MARKA"), p.brand},
        {QStringLiteral("URUN_OZELKOD"), p.specialCode},
        {QStringLiteral("SON_KULLANIM_TARIH"), format.formatDate(in.expiry)},
        {QStringLiteral("URETIM_TARIH"), format.formatDate(in.production)},
        {QStringLiteral("KULLANICI_ACIKLAMA"), in.note},
    };
}

void fillLabelVariables(reportengine::Report &report, const LabelInput &input)
{
    for (const auto &[name, value] : labelVariables(input))
        report.setTextVariable(name, value);
}

} // namespace zelvio::labels
