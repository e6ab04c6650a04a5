/*
 * Spells an amount in Turkish by cutting it into digit strings. The lira part becomes six groups
 * of three digits, each turned into words by groupWord and joined, and the two kuruş digits are
 * looked up directly in the same word tables.
 */
#include "util/amount_words.h"

#include "util/errors.h"

#include <array>

namespace zelvio::util {

namespace {

// Index 0 unused so that a digit indexes its own word.
const std::array<const char16_t *, 10> ones = {u"", u"BİR", u"İKİ", u"ÜÇ", u"DÖRT", u"BEŞ", u"ALTI", u"YEDİ", u"SEKİZ", u"DOKUZ"};
const std::array<const char16_t *, 10> tens = {u"", u"ON", u"YİRMİ", u"OTUZ", u"KIRK", u"ELLİ", u"ALTMIŞ", u"YETMİŞ", u"SEKSEN", u"DOKSAN"};
// Three-digit groups, most significant first.
const std::array<const char16_t *, 6> groupNames = {u"KATRİLYON", u"TRİLYON", u"MİLYAR", u"MİLYON", u"BİN", u""};

QString word(const char16_t *text)
{
    return QString::fromUtf16(text);
}

int digit(QChar c)
{
    return c.unicode() - u'0';
}

// Words for one group, for example "234" with group 4 gives "İKİYÜZOTUZDÖRTBİN". A hundred is
// plain "YÜZ" without "BİR" before it. The argument must hold exactly three digits.
QString groupWord(const QString &threeDigits, int group)
{
    QString result;
    const int h = digit(threeDigits[0]);
    const int t = digit(threeDigits[1]);
    const int o = digit(threeDigits[2]);
    if (h == 1)
        result += QStringLiteral("YÜZ");
    else if (h > 1)
        result += word(ones[h]) + QStringLiteral("YÜZ");
    if (t != 0)
        result += word(tens[t]);
    if (o != 0)
        result += word(ones[o]);
    // A group of zeros stays empty and must not add its name, otherwise 1000000 would also say
    // "BİN".
    if (!result.isEmpty())
        result += word(groupNames[group]);
    return result;
}

} // namespace

QString rakyazf(Money tutar)
{
    if (tutar.isNegative())
        throw ConversionError(QStringLiteral("Eksi tutar (%1) yazıyla yazılamaz.").arg(tutar.toDbText().replace(u'.', u',')));
    // Whole kuruş, cut: the digits of the lira and of the two decimals.
    const std::int64_t kurusCount = tutar.truncated(2).units() / fixed_detail::pow10(Money::decimals - 2);
    // Padding to 18 digits lets every group be cut at a fixed place. The whole lira of a 64-bit
    // kuruş count have at most 17 digits, so they fit.
    const QString integerPart = QString::number(kurusCount / 100).rightJustified(18, QLatin1Char('0'));
    // Padding keeps 5 kuruş as "05", which reads "BEŞ" and not "ELLİ".
    const QString decimalPart = QString::number(kurusCount % 100).rightJustified(2, QLatin1Char('0'));

    QString lira = QStringLiteral("Y/ ");
    for (int group = 0; group < 6; ++group) {
        QString w = groupWord(integerPart.mid(group * 3, 3), group);
        // 1000 is said "BİN", not "BİRBİN"; 101000 keeps "YÜZBİRBİN".
        if (group == 4 && w == QStringLiteral("BİRBİN"))
            w = QStringLiteral("BİN");
        lira += w;
    }

    QString kurus;
    if (const int d1 = digit(decimalPart[0]); d1 != 0)
        kurus += word(tens[d1]);
    if (const int d2 = digit(decimalPart[1]); d2 != 0)
        kurus += word(ones[d2]);

    QString result = lira + QStringLiteral(" TL ");
    if (!kurus.isEmpty())
        result += kurus + QStringLiteral(" KR.");
    return result;
}

} // namespace zelvio::util
