/*
 * Turns the raw body of a rates reply into a RatesReply. The body is cut at "|" into fields, each
 * field at "/" into items, and the fourth item of the first three fields must be a positive
 * number. One bad rate rejects the whole reply, so a caller never gets a partial set marked as
 * Rates.
 */
#include "reference/rates_reply.h"

#include "util/clipped_text.h"

#include <optional>

namespace zelvio::reference {

namespace {

bool isBlank(QChar c) { return c.unicode() <= ' '; }

// A rate of the service: digits with "." as the decimal point, above zero. A rate of zero would
// turn every converted total into a division by zero, so it is no rate.
std::optional<util::Rate> positiveRate(const QString &text)
{
    const auto rate = util::Rate::tryParseDb(text);
    if (!rate || *rate <= util::Rate())
        return std::nullopt;
    return rate;
}

} // namespace

QStringList replyFields(const QString &reply)
{
    QStringList fields = reply.split(QLatin1Char('|'));
    // "a|b|c|" leaves three fields, but "a|b|c" only two, which readRatesReply refuses. split()
    // returns at least one piece here, so there is always a last one to remove.
    fields.removeLast(); // the text after the last "|" (all of it when there is none)
    for (QString &f : fields)
        f = f.trimmed();
    return fields;
}

// Splits at "/" outside quotes. Blanks end an unquoted item too, so "a b/c" gives a, b and c,
// while "a//b" keeps the empty item in the middle.
QStringList fieldItems(const QString &field)
{
    const QChar slash = QLatin1Char('/');
    const QChar quote = QLatin1Char('"');
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = field.size();
    while (i < n && isBlank(field[i]))
        ++i;
    while (i < n) {
        QString item;
        if (field[i] == quote) {
            ++i;
            while (i < n) {
                if (field[i] == quote) {
                    // A doubled quote inside quotes stands for one quote character; a single one
                    // closes the item. Without a closing quote the item runs to the end of the
                    // field.
                    if (i + 1 < n && field[i + 1] == quote) {
                        item += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += field[i++];
            }
        } else {
            const qsizetype start = i;
            // May take no characters when a "/" comes at once; the loop still advances because
            // that "/" is consumed below.
            while (i < n && !isBlank(field[i]) && field[i] != slash)
                ++i;
            item = field.mid(start, i - start);
        }
        items << item;
        while (i < n && isBlank(field[i]))
            ++i;
        if (i < n && field[i] == slash) {
            ++i;
            if (i == n)
                items << QString(); // a closing "/" ends with an empty item
            while (i < n && isBlank(field[i]))
                ++i;
        }
    }
    return items;
}

RatesReply readRatesReply(const QByteArray &body)
{
    RatesReply r;
    const QString reply = QString::fromUtf8(body).trimmed();
    if (reply.isEmpty())
        return r;
    // Tested before any parsing: the word anywhere, in this exact case, overrides rates that could
    // be read.
    if (reply.contains(QStringLiteral("Warning"))) {
        r.kind = RatesReply::Kind::Warning;
        r.text = util::clippedText(reply);
        return r;
    }
    // Set in advance so that each early return below reports Unreadable.
    r.kind = RatesReply::Kind::Unreadable;
    const QStringList fields = replyFields(reply);
    if (fields.size() < 3)
        return r;
    const QStringList dollar = fieldItems(fields[0]);
    const QStringList euro = fieldItems(fields[1]);
    const QStringList sterling = fieldItems(fields[2]);
    if (dollar.size() < 4 || euro.size() < 4 || sterling.size() < 4)
        return r;
    const auto d = positiveRate(dollar[3]);
    const auto e = positiveRate(euro[3]);
    const auto s = positiveRate(sterling[3]);
    if (!d || !e || !s)
        return r;
    r.kind = RatesReply::Kind::Rates;
    // The date comes from the dollar field alone and is not checked. For "A/D/x/32.50" it is "D"
    // and the rate text "32.50".
    r.date = dollar[1];
    r.dollarText = dollar[3];
    r.euroText = euro[3];
    r.sterlingText = sterling[3];
    r.dollar = *d;
    r.euro = *e;
    r.sterling = *s;
    return r;
}

} // namespace zelvio::reference
