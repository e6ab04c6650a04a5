/*
 * Reads numbers and dates out of loosely typed filter values, compares such values and converts
 * them to database text. The small parsers return nothing when a text is not of their kind, which
 * lets CompareStringSeKoHako() try one reading after another and end with a comparison by letter
 * rank. readDateTime() is the common entry for dates, so the date and time conversions accept the
 * same forms as the comparison.
 */
#include "reports/rapor_services.h"

#include "util/turkish_text.h"

#include <QRegularExpression>

namespace zelvio::reports {

namespace {

// Empty text, decimals and numbers beyond 64 bits give nothing.
std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// "12,5", "1.234,5" (display) or "12.5" with a single point (database); whole numbers included.
std::optional<double> decimalNumber(const QString &raw)
{
    // The display form is tried first, so "1.234" is read as 1234 with a thousands point, while
    // "12.5" does not fit the groups of three and falls to the database form as 12.5.
    static const QRegularExpression display(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*(,\\d+)?$|^-?\\d+(,\\d+)?$"));
    static const QRegularExpression db(QStringLiteral("^-?\\d+\\.\\d+$"));
    const QString text = raw.trimmed();
    bool ok = false;
    double d = 0;
    if (display.match(text).hasMatch())
        d = QString(text).remove(u'.').replace(u',', u'.').toDouble(&ok);
    else if (db.match(text).hasMatch())
        d = text.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// Takes the difference in its own type, so a 64-bit value or a fraction such as 0.5 is not cut to
// int before its sign is read.
int sign(auto diff) { return diff < 0 ? -1 : (diff > 0 ? 1 : 0); }

int rank(QChar c)
{
    static const QString alphabet = QString::fromUtf16(kTurkishAlphabet);
    const qsizetype i = alphabet.indexOf(c);
    return i < 0 ? 0 : int(i);
}

} // namespace

QString turkishLower(const QString &text)
{
    QString t = text;
    t.replace(QChar(0x0130), u'i'); // İ
    t.replace(u'I', QChar(0x0131)); // ı
    return t.toLower();
}

std::optional<QDateTime> readDateTime(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().isValid() ? std::optional<QDateTime>(value.toDateTime()) : std::nullopt;
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().isValid() ? std::optional<QDateTime>(value.toDate().startOfDay()) : std::nullopt;
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    const QRegularExpressionMatch m = pattern.match(value.toString());
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern checks only the digit counts; "31.02.2023" matches it and is rejected below by
    // the validity of the date.
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    QTime time(0, 0);
    if (m.hasCaptured(4))
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.hasCaptured(6) ? m.captured(6).toInt() : 0);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

// The order of the attempts matters, and both sides must fit the same kind. "9" and "10" compare
// as numbers and give -1, whereas as text "9" would rank after "1".
int CompareStringSeKoHako(const QVariant &a, const QVariant &b)
{
    const QString ta = a.toString();
    const QString tb = b.toString();
    if (const auto na = wholeNumber(ta), nb = wholeNumber(tb); na && nb)
        return sign(*na - *nb);
    if (const auto da = decimalNumber(ta), db = decimalNumber(tb); da && db)
        return sign(*da - *db);
    // msecsTo() counts from b to a, so the result is positive when a is the later one.
    if (const auto da = readDateTime(a), db = readDateTime(b); da && db)
        return sign(db->msecsTo(*da));

    const QString la = turkishLower(ta);
    const QString lb = turkishLower(tb);
    const qsizetype n = std::min(la.size(), lb.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int d = rank(la[i]) - rank(lb[i]);
        if (d != 0)
            return sign(d);
    }
    // "ab" comes before "abc". A result of 0 does not prove equal texts: "a-b" and "a b" tie,
    // since "-" ranks as the space.
    return sign(la.size() - lb.size());
}

QString TarihRotate(const QVariant &value)
{
    const auto dt = readDateTime(value);
    return dt ? dt->date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// A text with a date but no time counts as midnight and gives "00:00:00", not an empty string.
QString SaatRotate(const QVariant &value)
{
    const auto dt = readDateTime(value);
    return dt ? dt->time().toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString formatFloat(util::Money amount) { return amount.toDbText(); }

int StringToCaseSelect(const QString &text, const QStringList &list)
{
    const QString key = util::UpperCaseEx(text);
    // With duplicates in the list the first match wins.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (util::UpperCaseEx(list[i]) == key)
            return int(i);
    }
    return -1;
}

} // namespace zelvio::reports
