#pragma once

#include "platform/http_client.h"
#include "util/fixed_point.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QUrl>
#include <vector>

namespace zelvio::products {

// The online barcode lookup: a form post of the day's access token and a scanned code to the
// service's "gelen.php", answered with the products the service knows under that code.

// Where the service is and the secret it shares with the shop. An empty address switches the lookup
// off. The secret is never logged, shown or written by the program.
struct LookupSettings {
    QString address;  // "https://…/gelen.php", or the folder it is in
    QByteArray secret;

    bool enabled() const { return !address.trimmed().isEmpty(); }
    QUrl endpoint() const;

    // "Parametreler.ini" [BarkodServisi] Adres= gives the address; the secret is the first line of
    // "BarkodServisi.anahtar" beside the program (a file only the shop's account should read).
    static LookupSettings load(const QString &programDir);
};

// The day's access token: HMAC-SHA-256, keyed by the shared secret, of the date as the year's four
// digits followed by the day of the year in three ("2024015" for 15 January 2024), as lower-case hex.
QString dailyToken(const QDate &date, const QByteArray &secret);

// One product the service knows.
struct LookupMatch {
    QString barcode;
    QString name;
    util::Money price; // estimated sale price
    QString priceDate;
    QString vatRate;   // as sent; the card selects the VAT entry of that rate
};

// A reply read. `failure` is set when the reply cannot be used: the service said "Hata", found
// nothing, or sent something that is not a reply (a count or price that is no number, fields
// missing). Only then is `matches` empty.
struct LookupReply {
    QString failure;
    std::vector<LookupMatch> matches;
    bool ok() const { return failure.isEmpty(); }
};

// Reads the service's plain-text answer: trimmed; "Hata" anywhere means no answer; otherwise fields
// closed by "|" (each trimmed, a missing one reading as ten "X"): an ignored field, the number of
// matches, then five fields per match (barcode, name, price with "." as decimal point, price date,
// VAT rate). A match with a price or VAT rate below zero is left out; none left is a failure.
LookupReply parseLookupReply(const QString &reply);

// The form fields of a request, in the service's order.
platform::FormFields lookupForm(const QString &token, const QString &barcode);

// Asks the service. Never throws: a failure (offline, time-out, an unusable reply) comes back as
// the reply's failure text.
class BarcodeLookup {
public:
    BarcodeLookup(platform::HttpClient &http, LookupSettings settings);

    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    LookupReply ask(const QString &barcode, const QDate &today);

    static constexpr int defaultTimeoutMs = 10000;

private:
    platform::HttpClient &m_http;
    LookupSettings m_settings;
    int m_timeoutMs = defaultTimeoutMs;
};

} // namespace zelvio::products
