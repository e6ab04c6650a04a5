/*
 * Turns a scanned barcode into priced product suggestions by asking an online service.
 * LookupSettings::load supplies the address and the shared secret; BarcodeLookup::ask checks both,
 * derives the token for the given day, posts the form and hands the body to parseLookupReply.
 * Parsing keeps nothing between calls, and trouble on the way travels back as text in the
 * LookupReply.
 */
#include "products/barcode_lookup.h"

#include "util/clipped_text.h"
#include "util/inifile.h"

#include <QDir>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QStringList>

namespace zelvio::products {

namespace {

const QString missingField = QStringLiteral("XXXXXXXXXX");
const QString endpointFile = QStringLiteral("gelen.php");

// "-8", "%-18", "-1,5": a rate as the service may write it, read only far enough to see its sign.
bool isNegativeRate(const QString &text)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char('%'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double rate = t.trimmed().toDouble(&ok);
    return ok && rate < 0;
}

} // namespace

QUrl LookupSettings::endpoint() const
{
    QString a = address.trimmed();
    // The check looks at the end of the address and is case-sensitive; a folder gives the same URL
    // with or without its closing slash.
    if (!a.endsWith(endpointFile)) {
        if (!a.endsWith(QLatin1Char('/')))
            a += QLatin1Char('/');
        a += endpointFile;
    }
    return QUrl(a);
}

LookupSettings LookupSettings::load(const QString &programDir)
{
    LookupSettings s;
    const QDir dir(programDir);
    const QString address = util::load_inifile(dir.filePath(QStringLiteral("Parametreler.ini")),
                                               QStringLiteral("BarkodServisi"), QStringLiteral("Adres"));
    // The text "-1" is taken as no address, which leaves the lookup switched off.
    if (address != QStringLiteral("-1"))
        s.address = address.trimmed();
    QFile key(dir.filePath(QStringLiteral("BarkodServisi.anahtar")));
    // A key file that cannot be opened leaves the secret empty, which ask() reports before it
    // sends anything. Trimming drops the line end that readLine keeps.
    if (key.open(QIODevice::ReadOnly))
        s.secret = key.readLine().trimmed();
    return s;
}

QString dailyToken(const QDate &date, const QByteArray &secret)
{
    // The padding keeps the day at three digits: 5 March 2024 is day 65 and gives "2024065".
    const QByteArray message =
        QByteArray::number(date.year()).rightJustified(4, '0') + QByteArray::number(date.dayOfYear()).rightJustified(3, '0');
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(message, secret, QCryptographicHash::Sha256).toHex());
}

LookupReply parseLookupReply(const QString &replyText)
{
    LookupReply reply;
    const QString text = replyText.trimmed();
    if (text.contains(QStringLiteral("Hata"))) {
        reply.failure = QStringLiteral("Barkod servisi: ") + util::clippedText(text, 120);
        return reply;
    }
    // A field is the text before its closing "|"; what follows the last "|" closes nothing.
    QStringList fields = text.split(QLatin1Char('|'));
    // Even an empty text splits into one element, so there is always a last one to remove. "x|2|"
    // leaves "x" and "2".
    fields.removeLast();
    bool missing = false;
    const auto field = [&fields, &missing](qsizetype i) {
        if (i < fields.size())
            return fields.at(i).trimmed();
        missing = true;
        return missingField;
    };
    bool countOk = false;
    // A missing count reads as the "X" filler, fails toInt and so ends as an unreadable reply.
    const int count = field(1).toInt(&countOk);
    if (!countOk || count < 0) {
        reply.failure = QStringLiteral("Barkod servisinin yanıtı okunamadı.");
        return reply;
    }
    if (count == 0) {
        reply.failure = QStringLiteral("Barkod servisinde bu barkodla kayıtlı ürün yok.");
        return reply;
    }
    for (int m = 0; m < count; ++m) {
        // Match 0 takes fields 2 to 6, match 1 fields 7 to 11. A count larger than the fields sent
        // ends the loop at the first incomplete match.
        const qsizetype base = 2 + qsizetype(m) * 5;
        LookupMatch match;
        match.barcode = field(base);
        match.name = field(base + 1).left(200);
        QString price = field(base + 2);
        price.replace(QLatin1Char('.'), QLatin1Char(','));
        const auto amount = util::Money::tryParseDb(QString(price).replace(QLatin1Char(','), QLatin1Char('.')));
        match.priceDate = field(base + 3);
        match.vatRate = field(base + 4).left(10);
        if (missing || !amount) {
            reply.failure = missing ? QStringLiteral("Barkod servisinin yanıtı eksik.")
                                    : QStringLiteral("Barkod servisinin fiyatı okunamadı: ") + price;
            // Matches already read are dropped too, so a cut-off reply never offers half its
            // products.
            reply.matches.clear();
            return reply;
        }
        match.price = *amount;
        // A price or VAT rate below zero is nothing a product card can take: such an entry is not
        // offered, the others still are.
        if (match.price < util::Money() || isNegativeRate(match.vatRate))
            continue;
        reply.matches.push_back(match);
    }
    if (reply.matches.empty())
        reply.failure = QStringLiteral("Barkod servisinin önerdiği ürünlerin fiyatı ya da KDV oranı geçersiz.");
    return reply;
}

platform::FormFields lookupForm(const QString &token, const QString &barcode)
{
    return {{QStringLiteral("pin"), token}, {QStringLiteral("num"), barcode}};
}

BarcodeLookup::BarcodeLookup(platform::HttpClient &http, LookupSettings settings)
    : m_http(http), m_settings(std::move(settings))
{
}

LookupReply BarcodeLookup::ask(const QString &barcode, const QDate &today)
{
    LookupReply reply;
    // With the lookup switched off the reply carries neither failure nor matches, so ok() is true
    // and a caller has to look at the matches as well.
    if (!m_settings.enabled())
        return reply;
    if (m_settings.secret.isEmpty()) {
        reply.failure = QStringLiteral("Barkod servisinin anahtarı tanımlı değil.");
        return reply;
    }
    const QUrl url = m_settings.endpoint();
    const platform::HttpHeaders headers{
        {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8")},
        {QByteArrayLiteral("Referer"), url.toEncoded()},
    };
    const platform::HttpResponse response =
        m_http.postForm(url, lookupForm(dailyToken(today, m_settings.secret), barcode), headers, m_timeoutMs);
    if (!response.ok()) {
        reply.failure = QStringLiteral("Barkod servisine ulaşılamadı: ") + response.errorText;
        return reply;
    }
    return parseLookupReply(QString::fromUtf8(response.body));
}

} // namespace zelvio::products
