#include "barcode/upcean.h"

#include "barcode/barcode_kind.h"
#include "barcode/check_digit.h"

#include <array>

namespace zelvio::barcode {

namespace {

// Left-half parity of the six digits after the first, chosen by the first digit of an EAN-13
// ('A' odd, 'B' even). This is how EAN-13 carries its first digit without bars of its own.
constexpr std::array<const char *, 10> Ean13Parity = {
    "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB", "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA",
};

// UPC-E (number system 0) carries its check digit only in the parity of its six digits.
constexpr std::array<const char *, 10> UpcEParity = {
    "BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA", "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB",
};

int digitAt(const QString &code, qsizetype i) { return code[i].unicode() - u'0'; }

QChar oddLeft(int d) { return QChar(u'0' + d); }
QChar evenLeft(int d) { return QChar(81 + d); }
QChar right(int d) { return QChar(65 + d); }
QChar lastRight(int d) { return QChar(113 + d); }
QChar upcALeadInside(int d) { return QChar(97 + d); }
QChar readable(int d) { return QChar(192 + d); }

QChar left(int d, char parity) { return parity == 'A' ? oddLeft(d) : evenLeft(d); }

// Pads with zeros on the right or keeps the first `length` characters; empty when the input is
// empty or not all digits.
QString digitBody(const QString &barcode, qsizetype length)
{
    if (!Sayi_Kontrol(barcode))
        return {};
    return barcode.left(length).leftJustified(length, u'0');
}

bool isCode39Character(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || c == u'-' || c == u'.' || c == u' '
        || c == u'$' || c == u'/' || c == u'+' || c == u'%';
}

} // namespace

QString expandUpcE(const QString &s)
{
    const QChar last = s[6];
    switch (last.unicode()) {
    case u'0':
    case u'1':
    case u'2':
        return s.left(3) + last + QStringLiteral("0000") + s.mid(3, 3);
    case u'3':
        return s.left(4) + QStringLiteral("00000") + s.mid(4, 2);
    case u'4':
        return s.left(5) + QStringLiteral("00000") + s.mid(5, 1);
    default:
        return s.left(6) + QStringLiteral("0000") + last;
    }
}

QString TUPCEAN::EAN13(const QString &barcode) const
{
    const QString body = digitBody(barcode, 12);
    if (body.isEmpty())
        return {};
    const int check = *gtinCheckDigit(body);
    const char *parity = Ean13Parity[digitAt(body, 0)];

    QString out;
    out += readable(digitAt(body, 0));
    out += u'(';
    for (int i = 1; i <= 6; ++i)
        out += left(digitAt(body, i), parity[i - 1]);
    out += u'*';
    for (int i = 7; i <= 11; ++i)
        out += right(digitAt(body, i));
    out += lastRight(check);
    out += u')';
    out += readable(check);
    return out;
}

QString TUPCEAN::EAN8(const QString &barcode) const
{
    const QString body = digitBody(barcode, 7);
    if (body.isEmpty())
        return {};
    const int check = *gtinCheckDigit(body);

    QString out;
    out += u'(';
    for (int i = 0; i <= 3; ++i)
        out += oddLeft(digitAt(body, i));
    out += u'*';
    for (int i = 4; i <= 6; ++i)
        out += right(digitAt(body, i));
    // EAN-8 has no readable digits outside the bars in this font, so its check digit uses the
    // ordinary right-half characters.
    out += right(check);
    out += u')';
    return out;
}

QString TUPCEAN::UPCA(const QString &barcode) const
{
    const QString body = digitBody(barcode, 11);
    if (body.isEmpty())
        return {};
    const int check = *gtinCheckDigit(body);

    QString out;
    out += readable(digitAt(body, 0));
    out += u'(';
    out += upcALeadInside(digitAt(body, 0));
    for (int i = 1; i <= 5; ++i)
        out += oddLeft(digitAt(body, i));
    out += u'*';
    for (int i = 6; i <= 10; ++i)
        out += right(digitAt(body, i));
    out += lastRight(check);
    out += u')';
    out += readable(check);
    return out;
}

QString TUPCEAN::UPCE(const QString &barcode) const
{
    // A stored UPC-E is "0", the six data digits and the check digit. Cutting that to its first six
    // characters would shift the number system into the data and print a valid-looking symbol of a
    // different product, so the data digits are taken from their real place.
    QString data = barcode;
    if (data.size() == 8 && data.front() == u'0')
        data = data.mid(1, 6);
    const QString six = digitBody(data, 6);
    if (six.isEmpty())
        return {};
    const QString s = u'0' + six;
    const int check = *gtinCheckDigit(expandUpcE(s));
    const char *parity = UpcEParity[check];

    QString out;
    out += readable(0);
    out += u'(';
    for (int i = 1; i <= 6; ++i)
        out += left(digitAt(s, i), parity[i - 1]);
    out += u'+';
    out += readable(check);
    return out;
}

QString TUPCEAN::CODE39(const QString &barcode) const
{
    QStringView inner(barcode);
    if (inner.startsWith(u'*'))
        inner = inner.mid(1);
    if (inner.endsWith(u'*'))
        inner.chop(1);
    // Start and stop alone are no code at all.
    if (inner.isEmpty())
        return {};
    for (QChar c : inner) {
        if (!isCode39Character(c))
            return {};
    }
    return u'*' + inner.toString() + u'*';
}

} // namespace zelvio::barcode
