#include "util/digit_filters.h"

namespace zelvio::util {

namespace {

// QChar::isDigit would let Arabic-Indic and other digits through; only ASCII digits are numbers here.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

bool Sayi_Kontrol(const QString &Text)
{
    if (Text.isEmpty())
        return false;
    for (QChar c : Text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

QString SadeceSayi(const QString &Text)
{
    QString result;
    for (QChar c : Text) {
        if (isAsciiDigit(c))
            result += c;
    }
    return result;
}

QString SadeceSayiTerazi(const QString &Text)
{
    QString result;
    for (QChar c : Text) {
        if (isAsciiDigit(c) || c == QLatin1Char('.'))
            result += c;
    }
    return result;
}

qint32 CalcStrChecksum(const QString &text, bool zerobased)
{
    // Unsigned arithmetic wraps without undefined behaviour; the bits are those of the signed sum.
    quint32 sum = 0;
    for (QChar c : text)
        sum += static_cast<quint32>(c.unicode()) - (zerobased ? 65u : 0u);
    return static_cast<qint32>(sum);
}

} // namespace zelvio::util
