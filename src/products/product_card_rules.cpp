/*
 * Answers the product card's questions without touching a window: what its lists offer, what a
 * typed barcode is, which article code comes next, what a margin makes of a price, and whether a
 * product may be saved. Functions that need stored data take the connection and run read-only
 * queries; the others work from their arguments alone. Refusals come back as message text, with an
 * empty string meaning consent, so the card can show the result as it is.
 */
#include "products/product_card_rules.h"

#include "barcode/barcode_kind.h"
#include "datastore/connection.h"
#include "products/products_texts.h"

#include <QUuid>

namespace zelvio::products {

namespace {

// Runs either list query with the same two parameters, so any statement passed here must use
// :DURUM and :OWN and put the name in its first column. An empty `productsOwn` is simply compared
// like any other name.
QStringList namesInUse(datastore::Connection &c, const QString &sql, const QString &productsOwn)
{
    const datastore::ResultSet rs =
        c.query(sql, {{QStringLiteral("DURUM"), text::InUse}, {QStringLiteral("OWN"), productsOwn}});
    QStringList names;
    for (const datastore::Row &r : rs.rows)
        names << r.at(0).toString();
    return names;
}

bool isScalePrefix(const QString &code)
{
    // The length and digit checks come first, so toInt below sees two digits and a one-character
    // code is no prefix.
    if (code.size() < 2 || !barcode::Sayi_Kontrol(QStringView(code).left(2)))
        return false;
    const int prefix = code.left(2).toInt();
    return prefix >= 20 && prefix <= 29;
}

} // namespace

QStringList unitNames(datastore::Connection &c, const QString &productsOwn)
{
    return namesInUse(c,
                      QStringLiteral("select BIRIM_ADI from olcu_birim where BIRIM_DURUM = :DURUM or BIRIM_ADI = :OWN "
                                     "order by BIRIM_ID"),
                      productsOwn);
}

QStringList brandNames(datastore::Connection &c, const QString &productsOwn)
{
    return namesInUse(c,
                      QStringLiteral("select MARKA_ADI from markalar where MARKA_DURUM = :DURUM or MARKA_ADI = :OWN "
                                     "order by MARKA_ID"),
                      productsOwn);
}

QString vatEntryText(int rate, const QString &description)
{
    return QStringLiteral("KDV %") + QString::number(rate) + QStringLiteral(" (") + description + QLatin1Char(')');
}

std::vector<VatEntry> vatEntries(datastore::Connection &c)
{
    const datastore::ResultSet rs =
        c.query(QStringLiteral("select KDV_ORAN, KDV_ACIKLAMA from kdv order by KDV_ID desc"));
    std::vector<VatEntry> entries;
    for (const datastore::Row &r : rs.rows) {
        const int rate = r.at(0).toInt();
        // The rate is kept beside its text, so callers need not parse "KDV %20 (…)" to get 20
        // back.
        entries.push_back({vatEntryText(rate, r.at(1).toString()), rate});
    }
    return entries;
}

QString padArticleCode(const QString &code)
{
    // "99" becomes "000099"; "1234567" is returned uncut.
    return code.size() >= barcode::ArticleCodeLength ? code : code.rightJustified(barcode::ArticleCodeLength, QLatin1Char('0'));
}

QString nextArticleCode(datastore::Connection &c)
{
    // Compared as numbers: an article code stored unpadded ("99") must not hide a padded higher one.
    const datastore::ResultSet rs = c.query(
        QStringLiteral("select ifnull(max(cast(URUN_BARKOD as unsigned)) + 1, '000001') as YENI_STOK_NO "
                       "from urunler where BARKOD_TIP = :TIP"),
        {{QStringLiteral("TIP"), barcode::kind::Article}});
    // With "99" and "000120" stored, the numeric maximum is 120 and the result is "000121". The
    // ifnull covers a table without article codes, where max gives null. Nothing is reserved: the
    // number is taken only once a product is saved with it.
    const QString next = rs.rows.empty() ? QStringLiteral("000001") : rs.rows.front().at(0).toString();
    return padArticleCode(next);
}

BarcodeDetection detectBarcode(datastore::Connection &c, const QString &text, const QString &kind)
{
    BarcodeDetection d;
    // Detection works on copies, because the too-short answer below must hand back `text` and
    // `kind` as they came.
    QString code = text;
    QString detected = kind;
    barcode::BarcodeDNA(code, detected);
    if (!detected.isEmpty() && isScalePrefix(code)) {
        const datastore::ResultSet rs =
            c.query(QStringLiteral("select NPLU_NO, NPLU_PLUBOYUT from NONPLU_SETUP where NPLU_NO = :ISARET"),
                    {{QStringLiteral("ISARET"), code.left(2)}});
        if (!rs.rows.empty()) {
            // The definition's length does not count the two prefix characters. With a stored
            // length of 5 the short code has 7 characters: a 13-character scale label is cut to
            // its first 7, and a code of 6 is reported as too short.
            const int shortLength = rs.rows.front().at(1).toInt() + 2;
            if (code.size() < shortLength) {
                d.tooShortForScale = true;
                d.kind = kind;
                d.barcode = text;
                return d;
            }
            code = code.left(shortLength);
            detected = barcode::kind::NonPlu;
        }
    }
    d.kind = detected;
    d.barcode = code == QStringLiteral("000000") ? text : code;
    return d;
}

bool lookupApplies(const QString &kind, const QString &barcode)
{
    using namespace barcode::kind;
    const bool retailKind = kind == Ean13 || kind == UpcA || kind == UpcE || kind == Imei
                            || (kind == Ean8 && !barcode.startsWith(QLatin1Char('3')));
    // At least seven characters must remain after trimming. An EAN-8 starting with 3 has already
    // dropped out above.
    return retailKind && barcode.trimmed().size() > 6;
}

QString marginRefusal(util::Rate marginPercent, util::Money purchasePrice)
{
    // The margin is checked before the price, so when both are missing the user hears about the
    // margin first.
    if (marginPercent <= util::Rate())
        return text::NoMarginMessage;
    if (purchasePrice.isZero())
        return text::NoPurchasePriceForMargin;
    return {};
}

util::Money marginPrice(util::Money purchasePrice, util::Rate marginPercent, int vatRate)
{
    namespace fd = util::fixed_detail;
    // Both factors as whole numbers over one denominator, so the price is rounded once: rounding
    // the margin step to four places first could carry a ,005 that the exact price does not have.
    const fd::Wide hundredPercent = fd::Wide(100) * util::Rate::scale;
    const fd::Wide marginFactor = hundredPercent + marginPercent.units();
    // A VAT rate of zero or below leaves the factor at 100, which cancels against the 100 in the
    // divisor.
    const fd::Wide vatFactor = 100 + (vatRate > 0 ? vatRate : 0);
    const fd::Wide kurusStep = fd::pow10(util::Money::decimals - 2);
    // Dividing by the step as well gives whole kuruş, and multiplying by it afterwards returns to
    // money units. A purchase of 9,99 with a 25 % margin and 18 % VAT is exactly 14,73525, which
    // becomes 1474 kuruş, or 14,74. Rounding after each factor could give another last digit.
    const fd::Wide kurus = fd::divideRounded(fd::Wide(purchasePrice.units()) * marginFactor * vatFactor, hundredPercent * 100 * kurusStep);
    return util::Money::fromUnits(fd::checkedUnits(kurus * kurusStep));
}

QString nameRefusal(const QString &name) { return name.trimmed().isEmpty() ? text::NoNameMessage : QString(); }

QString priceRefusal(util::Money purchasePrice, util::Money salePrice)
{
    // Zero and negative prices are both refused. The card compares the returned text to decide
    // which price box gets the focus, so the two messages must stay different.
    if (purchasePrice <= util::Money())
        return text::NoPurchasePriceMessage;
    if (salePrice <= util::Money())
        return text::NoSalePriceMessage;
    return {};
}

QString newPhotoKey()
{
    QString digits;
    // Braces, dashes and the letters a to f are dropped, so the key's length varies from call to
    // call.
    for (const QChar ch : QUuid::createUuid().toString()) {
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            digits += ch;
    }
    return QStringLiteral("p") + digits;
}

} // namespace zelvio::products
