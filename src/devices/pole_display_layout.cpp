/*
 * Fits texts and numbers to the 20-column lines of the customer display and turns them into bytes.
 * The displayMesaj routines transliterate first, then measure, cut or pad; displayBytes comes
 * last, on the finished text. The number routines produce text with a decimal comma.
 */
#include "devices/pole_display_layout.h"

namespace zelvio::devices {

QString TrtoWestern(const QString &text)
{
    // Each letter is replaced by exactly one other, so the length never changes and columns
    // counted on the original text still hold.
    QString out = text;
    for (QChar &c : out) {
        switch (c.unicode()) {
        case u'Ç': c = u'C'; break;
        case u'Ğ': c = u'G'; break;
        case u'İ': c = u'I'; break;
        case u'Ö': c = u'O'; break;
        case u'Ş': c = u'S'; break;
        case u'Ü': c = u'U'; break;
        case u'ç': c = u'c'; break;
        case u'ğ': c = u'g'; break;
        case u'ı': c = u'i'; break;
        case u'ö': c = u'o'; break;
        case u'ş': c = u's'; break;
        case u'ü': c = u'u'; break;
        default: break;
        }
    }
    return out;
}

QString displayMesajCenter(const QString &text)
{
    const QString t = TrtoWestern(text);
    if (t.size() >= kDisplayLineWidth)
        return t.left(kDisplayLineWidth);
    // The division rounds down: 15 characters leave 5 columns, so 2 blanks go in front.
    return QString((kDisplayLineWidth - t.size()) / 2, u' ') + t;
}

QString displayMesajLeft(const QString &text)
{
    return TrtoWestern(text).left(kDisplayLineWidth);
}

QString displayMesajRight(const QString &text, qsizetype leftLength)
{
    const QString t = TrtoWestern(text);
    if (t.size() >= kDisplayLineWidth)
        return t.left(kDisplayLineWidth);
    const qsizetype blanks = kDisplayLineWidth - t.size() - leftLength;
    // With no column left over, the text comes back unpadded and uncut.
    return blanks > 0 ? QString(blanks, u' ') + t : t;
}

QString displayMesaj_4800(const QString &text1, const QString &text2)
{
    if (text1.isEmpty() && text2.isEmpty())
        return {};
    const auto field = [](const QString &t) {
        // leftJustified pads but does not shorten by default, so the cut to 20 is needed as well.
        return TrtoWestern(t).left(kDisplayLineWidth).leftJustified(kDisplayLineWidth, u' ');
    };
    return field(text1) + field(text2);
}

QByteArray displayBytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // Without TrtoWestern, "Ş" (U+015E) would lose its high byte here and go out as 0x5E, "^".
    for (const QChar c : text)
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
    return bytes;
}

namespace {

// "1.234,5000" → "1.234,5"; "3,0000" → "3".
QString withoutTrailingZeros(QString text)
{
    // Keeps whole numbers intact: without it "100" would be chopped to "1".
    if (!text.contains(u','))
        return text;
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u','))
        text.chop(1);
    return text;
}

} // namespace

QString displayAmountShortest(util::Money amount)
{
    return withoutTrailingZeros(amount.toDisplay(util::Money::decimals));
}

QString displayQuantity(util::Quantity quantity)
{
    QString text = quantity.toDbText();
    text.replace(u'.', u',');
    return text;
}

QString displayMoney(util::Money amount)
{
    return amount.toDisplay(2);
}

} // namespace zelvio::devices
