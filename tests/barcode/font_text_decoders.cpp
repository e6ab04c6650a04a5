/*
 * Reads the text of a barcode font back into the code its bars stand for. The retail readers check
 * the length first, so the fixed positions they index afterwards exist, then the guards, then map
 * characters to digits and test the result with gtinValid. Code 39 is checked for its stars and
 * alphabet, while Code 128 turns characters into symbol values, verifies their weighted sum and
 * then walks them as a state machine over sets A, B and C. The first problem ends a read with an
 * empty value and a reason in error, which is what ok() tests.
 */
#include "font_text_decoders.h"

#include <optional>
#include <vector>

namespace zelvio::barcode::test {

namespace {

// The standard's tables in its own notation: L = odd parity (set A), G = even parity (set B).
// EAN-13 first digit, indexed by digit.
const char *const FirstDigitPatterns[10] = {
    "LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG", "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL",
};
// UPC-E number system 0, indexed by check digit.
const char *const UpcECheckPatterns[10] = {
    "GGGLLL", "GGLGLL", "GGLLGL", "GGLLLG", "GLGGLL", "GLLGGL", "GLLLGG", "GLGLGL", "GLGLLG", "GLLGLG",
};

// One left-half character split in two: the digit goes into the code, while the parity letters of
// six positions together spell a row of the pattern tables.
struct LeftDigit {
    int digit;
    char parity;
};

// The font puts the digits 0 to 9 on ten consecutive characters, so the distance from the one for
// 0 is the digit: 'F' counted from 'A' gives 5, and 'K' gives 10 and is refused.
std::optional<int> inRange(QChar c, char16_t first)
{
    // Both operands are promoted to int, so a character below first gives a negative number and
    // not a large wrapped one.
    const int d = c.unicode() - first;
    if (d < 0 || d > 9)
        return std::nullopt;
    return d;
}

// Odd parity sits on '0' to '9' and even parity on 'Q' to 'Z'. The ranges don't overlap, so '4' is
// 4 with L and 'U' is 4 with G.
std::optional<LeftDigit> leftDigit(QChar c)
{
    if (auto d = inRange(c, u'0'))
        return LeftDigit{*d, 'L'};
    if (auto d = inRange(c, u'Q'))
        return LeftDigit{*d, 'G'};
    return std::nullopt;
}

QChar digitChar(int d) { return QChar(u'0' + d); }

Decoded fail(const QString &why) { return Decoded{{}, why}; }

// Reads `count` right-half characters ("A"-"J") starting at `from`.
bool readRight(const QString &font, qsizetype from, int count, QString &out)
{
    // Positions are not checked here; the caller's length test has to cover from + count. On
    // failure out may already hold some digits, so callers drop it.
    for (int i = 0; i < count; ++i) {
        auto d = inRange(font[from + i], u'A');
        if (!d)
            return false;
        out += digitChar(*d);
    }
    return true;
}

} // namespace

bool gtinValid(const QString &fullCode)
{
    // Weight 1 on the check digit, then 3, 1, 3 … leftwards; a valid code sums to a multiple of 10.
    int sum = 0;
    for (qsizetype i = 0; i < fullCode.size(); ++i) {
        // Counting from the right ties the weights to the check digit, so one loop serves 8, 12
        // and 13 digits. For 96385074 the sum is 4 + 21 + 0 + 15 + 8 + 9 + 6 + 27 = 90, which is
        // valid.
        const int d = fullCode[fullCode.size() - 1 - i].unicode() - u'0';
        if (d < 0 || d > 9)
            return false;
        sum += d * (i % 2 == 0 ? 1 : 3);
    }
    // An empty text skips the loop and leaves the sum at 0, a multiple of 10, so it has to be
    // refused separately.
    return !fullCode.isEmpty() && sum % 10 == 0;
}

Decoded decodeEan13Font(const QString &font)
{
    // Readable first digit, "(", six left characters, "*", five right characters, the check
    // character, ")" and the readable check digit make 17.
    if (font.size() != 17)
        return fail(QStringLiteral("length %1").arg(font.size()));
    if (font[1] != u'(' || font[8] != u'*' || font[15] != u')')
        return fail(QStringLiteral("guards"));
    auto readableFirst = inRange(font[0], 0xC0);
    auto readableCheck = inRange(font[16], 0xC0);
    if (!readableFirst || !readableCheck)
        return fail(QStringLiteral("readable digits"));

    QString left;
    QString pattern;
    // The first digit has no bars of its own and is carried by the parities of the other six.
    // "9QR23U" reads as 901234 with LGGLLG, which is row 5 of the table, so the code starts with
    // 5.
    for (int i = 2; i <= 7; ++i) {
        auto ld = leftDigit(font[i]);
        if (!ld)
            return fail(QStringLiteral("left character %1").arg(font[i]));
        left += digitChar(ld->digit);
        pattern += QLatin1Char(ld->parity);
    }
    int first = -1;
    for (int d = 0; d < 10; ++d) {
        if (pattern == QLatin1String(FirstDigitPatterns[d]))
            first = d;
    }
    if (first < 0)
        return fail(QStringLiteral("no first digit has parity ") + pattern);
    if (first != *readableFirst)
        return fail(QStringLiteral("readable first digit disagrees with parity"));

    QString right;
    if (!readRight(font, 9, 5, right))
        return fail(QStringLiteral("right characters"));
    // The check character has its own range from 'q', apart from the other right-half digits on
    // 'A' to 'J': 'x' is 7.
    auto check = inRange(font[14], u'q');
    if (!check)
        return fail(QStringLiteral("check character"));
    if (*check != *readableCheck)
        return fail(QStringLiteral("readable check digit disagrees with the bars"));

    const QString code = digitChar(first) + left + right + digitChar(*check);
    if (!gtinValid(code))
        return fail(QStringLiteral("wrong check digit in ") + code);
    return Decoded{code, {}};
}

Decoded decodeEan8Font(const QString &font)
{
    // Both guards, the centre mark and eight digits make 11; this layout has no readable digits
    // outside the guards to compare with.
    if (font.size() != 11)
        return fail(QStringLiteral("length %1").arg(font.size()));
    if (font[0] != u'(' || font[5] != u'*' || font[10] != u')')
        return fail(QStringLiteral("guards"));
    QString code;
    for (int i = 1; i <= 4; ++i) {
        auto d = inRange(font[i], u'0');
        if (!d)
            return fail(QStringLiteral("left half must be odd parity"));
        code += digitChar(*d);
    }
    if (!readRight(font, 6, 3, code))
        return fail(QStringLiteral("right characters"));
    // Unlike in the 17-character layouts, the check digit shares the 'A' range with the rest of
    // the right half.
    auto check = inRange(font[9], u'A');
    if (!check)
        return fail(QStringLiteral("check character"));
    code += digitChar(*check);
    if (!gtinValid(code))
        return fail(QStringLiteral("wrong check digit in ") + code);
    return Decoded{code, {}};
}

Decoded decodeUpcAFont(const QString &font)
{
    if (font.size() != 17)
        return fail(QStringLiteral("length %1").arg(font.size()));
    if (font[1] != u'(' || font[8] != u'*' || font[15] != u')')
        return fail(QStringLiteral("guards"));
    auto readableFirst = inRange(font[0], 0xC0);
    // Here the first digit does have bars, drawn from a range of its own that starts at 'a';
    // parity carries nothing, so the other five left digits must come from '0' to '9'.
    auto first = inRange(font[2], u'a');
    auto check = inRange(font[14], u'q');
    auto readableCheck = inRange(font[16], 0xC0);
    if (!readableFirst || !first || !check || !readableCheck)
        return fail(QStringLiteral("first or last digit characters"));
    if (*readableFirst != *first || *readableCheck != *check)
        return fail(QStringLiteral("readable digits disagree with the bars"));
    QString code = digitChar(*first);
    for (int i = 3; i <= 7; ++i) {
        auto d = inRange(font[i], u'0');
        if (!d)
            return fail(QStringLiteral("left half must be odd parity"));
        code += digitChar(*d);
    }
    if (!readRight(font, 9, 5, code))
        return fail(QStringLiteral("right characters"));
    code += digitChar(*check);
    if (!gtinValid(code))
        return fail(QStringLiteral("wrong check digit in ") + code);
    return Decoded{code, {}};
}

Decoded decodeUpcEFont(const QString &font)
{
    if (font.size() != 10)
        return fail(QStringLiteral("length %1").arg(font.size()));
    // The number system must be 0, whose readable character is 0xC0, because the pattern table
    // covers only that system.
    if (font[0] != QChar(0xC0) || font[1] != u'(' || font[8] != u'+')
        return fail(QStringLiteral("number system or guards"));
    QString data;
    QString pattern;
    for (int i = 2; i <= 7; ++i) {
        auto ld = leftDigit(font[i]);
        if (!ld)
            return fail(QStringLiteral("data character %1").arg(font[i]));
        data += digitChar(ld->digit);
        pattern += QLatin1Char(ld->parity);
    }
    // The check digit has no bars either. "U2VS61" reads as 425261 with GLGGLL, which is row 4, so
    // the check digit is 4.
    int check = -1;
    for (int d = 0; d < 10; ++d) {
        if (pattern == QLatin1String(UpcECheckPatterns[d]))
            check = d;
    }
    if (check < 0)
        return fail(QStringLiteral("no check digit has parity ") + pattern);
    auto readableCheck = inRange(font[9], 0xC0);
    if (!readableCheck || *readableCheck != check)
        return fail(QStringLiteral("readable check digit disagrees with the parity"));

    // The UPC-A the symbol stands for: number system, five-digit maker, five-digit item.
    const QString x = data;
    QString maker;
    QString item;
    // The last data digit tells where the dropped zeros belong. 425261 ends in 1, so the maker is
    // 42100 and the item 00526; 042100005264 then sums to 50 and passes.
    switch (x[5].unicode()) {
    case u'0':
    case u'1':
    case u'2':
        maker = x.left(2) + x[5] + QStringLiteral("00");
        item = QStringLiteral("00") + x.mid(2, 3);
        break;
    case u'3':
        maker = x.left(3) + QStringLiteral("00");
        item = QStringLiteral("000") + x.mid(3, 2);
        break;
    case u'4':
        maker = x.left(4) + QStringLiteral("0");
        item = QStringLiteral("0000") + x[4];
        break;
    default:
        maker = x.left(5);
        item = QStringLiteral("0000") + x[5];
        break;
    }
    if (!gtinValid(QStringLiteral("0") + maker + item + digitChar(check)))
        return fail(QStringLiteral("parity carries the wrong check digit for ") + data);
    return Decoded{QStringLiteral("0") + data + digitChar(check), {}};
}

Decoded decodeCode39Font(const QString &font)
{
    static const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
    // Three characters is the least, since a lone "*" would count as both start and stop and "**"
    // holds no data.
    if (font.size() < 3 || !font.startsWith(u'*') || !font.endsWith(u'*'))
        return fail(QStringLiteral("start/stop"));
    const QString inner = font.mid(1, font.size() - 2);
    // The star is not in the alphabet, so one between the outer stars fails here.
    for (QChar c : inner) {
        if (!alphabet.contains(c))
            return fail(QStringLiteral("character outside Code 39: ") + c);
    }
    return Decoded{inner, {}};
}

DecodedCode128 decodeCode128Font(const QString &font)
{
    DecodedCode128 result;
    // Clears the value but leaves gs1 as it stands, so callers should look at ok() before the
    // flag.
    auto failed = [&result](const QString &why) {
        result.error = why;
        result.value.clear();
        return result;
    };

    std::vector<int> values;
    // Stops before the last character, since the stop has no value in this mapping and is tested
    // on its own below.
    for (qsizetype i = 0; i + 1 < font.size(); ++i) {
        const int u = font[i].unicode();
        if (u == 0xC0)
            values.push_back(0);
        else if (u >= 0x21 && u <= 0x7E)
            values.push_back(u - 32);
        else if (u >= 0xC1 && u <= 0xCB)
            values.push_back(u - 98);
        else
            return failed(QStringLiteral("not a Code 128 font character at %1").arg(i));
    }
    if (font.isEmpty() || font.back() != QChar(0xCC))
        return failed(QStringLiteral("no stop character"));
    if (values.size() < 3)
        return failed(QStringLiteral("too short"));

    // The start counts once and each later value by its position. "ÊÅ,B4Ì" gives 104 + 99 + 2 * 12
    // + 3 * 34 = 329, and 329 mod 103 is 20, the value of "4".
    long long weighted = values[0];
    for (size_t i = 1; i + 1 < values.size(); ++i)
        weighted += static_cast<long long>(i) * values[i];
    if (weighted % 103 != values.back())
        return failed(QStringLiteral("check character %1, expected %2").arg(values.back()).arg(weighted % 103));

    enum { A, B, C } set;
    switch (values[0]) {
    case 103: set = A; break;
    case 104: set = B; break;
    case 105: set = C; break;
    default: return failed(QStringLiteral("no start character"));
    }

    QString text;
    for (size_t i = 1; i + 1 < values.size(); ++i) {
        const int v = values[i];
        if (v == 102) {
            if (i != 1)
                return failed(QStringLiteral("FNC1 inside the data"));
            result.gs1 = true;
            continue;
        }
        // Set C has to be handled first, because 99 is the digit pair "99" here but a switch to
        // set C in the other two.
        if (set == C) {
            if (v < 100)
                text += QString::number(v).rightJustified(2, u'0');
            else if (v == 100)
                set = B;
            else if (v == 101)
                set = A;
            else
                return failed(QStringLiteral("value %1 in set C").arg(v));
            continue;
        }
        if (v == 99) {
            set = C;
        } else if (set == A && v == 100) {
            set = B;
        } else if (set == B && v == 101) {
            set = A;
        } else if (v > 95) {
            // Also reached by 100 in set B and 101 in set A, which are no set changes there.
            return failed(QStringLiteral("function value %1 not expected").arg(v));
        } else if (set == B) {
            text += QChar(v + 32);
        } else {
            // Set A holds blank to "_" on 0 to 63 and the control characters on 64 to 95, so 73 is
            // a tab.
            text += QChar(v < 64 ? v + 32 : v - 64);
        }
    }
    result.value = text;
    return result;
}

} // namespace zelvio::barcode::test
