#include "labels/label_barcode.h"

#include "barcode/barcode_kind.h"
#include "barcode/check_digit.h"
#include "barcode/instore_ean8.h"
#include "barcode/upcean.h"

namespace zelvio::labels {

using reportengine::Symbology;

namespace {

LabelBarcode drawn(Symbology symbology, const QString &text) { return {symbology, text, {}}; }

LabelBarcode refused(const QString &barcode, const QString &why)
{
    LabelBarcode b;
    b.text = barcode;
    b.error = QStringLiteral("\"%1\" barkodu etikete basılamaz: %2").arg(barcode, why);
    return b;
}

bool checkDigitFits(const QString &code)
{
    const std::optional<int> check = barcode::gtinCheckDigit(QStringView(code).chopped(1));
    return check && code.back() == QChar(u'0' + *check);
}

// EAN and UPC codes are printed exactly as stored: the symbol carries the stored check digit, and a
// wrong one is reported instead of being silently replaced by a computed one.
LabelBarcode gtin(const QString &code, Symbology symbology, int length, const char *name)
{
    const QString what = QStringLiteral("%1 için %2 rakam ve doğru kontrol hanesi gerekir.").arg(QLatin1String(name)).arg(length);
    if (code.size() != length || !barcode::Sayi_Kontrol(code) || !checkDigitFits(code))
        return refused(code, what);
    return drawn(symbology, code);
}

LabelBarcode upcE(const QString &code)
{
    const QString what = QStringLiteral("UPC-E için 0 ya da 1 ile başlayan 8 rakam ve doğru kontrol hanesi gerekir.");
    if (code.size() != 8 || !barcode::Sayi_Kontrol(code) || (code.front() != u'0' && code.front() != u'1'))
        return refused(code, what);
    // The check digit of a UPC-E is the one of the UPC-A it stands for.
    const std::optional<int> check = barcode::gtinCheckDigit(barcode::expandUpcE(code.left(7)));
    if (!check || code.back() != QChar(u'0' + *check))
        return refused(code, what);
    // Each UPC-A has one UPC-E form: the zeros it suppresses must not fit an earlier rule. "082306"
    // would widen to 08230-00006, whose UPC-E is "082364"; no symbol carries the other spelling.
    const QChar last = code[6];
    const bool canonical = last <= u'2' || (last == u'3' && code[3] >= u'3') || (last == u'4' && code[4] != u'0')
        || (last >= u'5' && code[5] != u'0');
    if (!canonical)
        return refused(code, QStringLiteral("bu UPC-E yazımının karşılığı olan bir barkod yok (UPC-A: %1).")
                                 .arg(barcode::appendGtinCheckDigit(barcode::expandUpcE(code.left(7)))));
    return drawn(Symbology::UpcE, code);
}

bool isCodabarGuard(QChar c) { return c >= u'A' && c <= u'D'; }

LabelBarcode codabar(const QString &code)
{
    QString text = code.toUpper();
    if (text.size() < 2 || !isCodabarGuard(text.front()) || !isCodabarGuard(text.back()))
        text = u'A' + text + u'A';
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        const QChar c = text[i];
        if (!(c >= u'0' && c <= u'9') && !QStringLiteral("-$:/.+").contains(c))
            return refused(code, QStringLiteral("Codabar yalnızca rakam ve - $ : / . + taşır."));
    }
    if (text.size() == 2)
        return refused(code, QStringLiteral("Codabar barkodu boş."));
    return drawn(Symbology::Codabar, text);
}

LabelBarcode code39(const QString &code)
{
    // The font encoder knows Code 39's characters; its result is the text between the "*" guards.
    const QString guarded = barcode::TUPCEAN().CODE39(code);
    if (guarded.isEmpty())
        return refused(code, QStringLiteral("Code 39 yalnızca büyük harf, rakam ve - . boşluk $ / + % taşır."));
    return drawn(Symbology::Code39, guarded.mid(1, guarded.size() - 2));
}

LabelBarcode gs1(const QString &code)
{
    if (code.startsWith(u'(') || code.startsWith(u'['))
        return drawn(Symbology::Gs1_128, code);
    const QString bracketed = gs1Bracketed(code);
    if (bracketed.isEmpty())
        return refused(code, QStringLiteral("GS1-128 uygulama tanımlayıcılarına ayrılamadı."));
    return drawn(Symbology::Gs1_128, bracketed);
}

struct Identifier {
    const char *ai;
    int length;   // data digits after the identifier
    bool variable; // up to `length` and only as the last element
};

// The identifiers shop goods carry on their labels; a prefix of 31…36 followed by two digits is
// a measure (net weight, length …) with six digits.
const Identifier kIdentifiers[] = {
    {"00", 18, false}, {"01", 14, false}, {"02", 14, false}, {"11", 6, false}, {"12", 6, false},
    {"13", 6, false},  {"15", 6, false},  {"16", 6, false},  {"17", 6, false}, {"20", 2, false},
    {"410", 13, false}, {"411", 13, false}, {"412", 13, false}, {"413", 13, false}, {"414", 13, false},
    {"415", 13, false}, {"10", 20, true},  {"21", 20, true},  {"22", 20, true}, {"30", 8, true},
    {"37", 8, true},   {"240", 30, true}, {"241", 30, true}, {"250", 30, true}, {"251", 30, true},
    {"400", 30, true}, {"90", 30, true},  {"91", 90, true},  {"92", 90, true}, {"93", 90, true},
    {"94", 90, true},  {"95", 90, true},  {"96", 90, true},  {"97", 90, true}, {"98", 90, true},
    {"99", 90, true},
};

} // namespace

QString gs1Bracketed(const QString &scanned)
{
    QString out;
    qsizetype at = 0;
    while (at < scanned.size()) {
        const QStringView rest = QStringView(scanned).mid(at);
        QString ai;
        int length = 0;
        bool variable = false;
        const int measure = rest.left(2).toInt();
        if (measure >= 31 && measure <= 36 && rest.size() >= 4 && barcode::Sayi_Kontrol(rest.left(4))) {
            ai = rest.left(4).toString();
            length = 6;
        } else {
            for (const Identifier &id : kIdentifiers) {
                if (rest.startsWith(QLatin1String(id.ai))) {
                    ai = QLatin1String(id.ai);
                    length = id.length;
                    variable = id.variable;
                    break;
                }
            }
        }
        if (ai.isEmpty())
            return {};
        const qsizetype dataLength = rest.size() - ai.size();
        if (variable ? (dataLength < 1 || dataLength > length) : dataLength < length)
            return {};
        const qsizetype taken = variable ? dataLength : length;
        const QStringView data = rest.mid(ai.size(), taken);
        // Fixed-length data is numeric; a batch or serial number at the end may hold letters.
        if (!variable && !barcode::Sayi_Kontrol(data))
            return {};
        out += u'[' + ai + u']' + data.toString();
        at += ai.size() + taken;
    }
    return out;
}

LabelBarcode labelBarcode(const QString &kind, const QString &stored, bool noInStoreBarcodes)
{
    const QString code = stored.trimmed();
    if (code.isEmpty())
        return refused(code, QStringLiteral("ürünün barkodu boş."));
    if (kind == barcode::kind::Article) {
        if (noInStoreBarcodes)
            return drawn(Symbology::Code128, code);
        const QString ean8 = barcode::Code_EAN8(code);
        if (ean8.isEmpty())
            return refused(code, QStringLiteral("artikel kodu yalnızca rakam içerir."));
        return drawn(Symbology::Ean8, ean8);
    }
    if (kind == barcode::kind::Ean8)
        return gtin(code, Symbology::Ean8, 8, "EAN-8");
    if (kind == barcode::kind::Ean13)
        return gtin(code, Symbology::Ean13, 13, "EAN-13");
    if (kind == barcode::kind::UpcA)
        return gtin(code, Symbology::UpcA, 12, "UPC-A");
    if (kind == barcode::kind::UpcE)
        return upcE(code);
    if (kind == barcode::kind::Codabar)
        return codabar(code);
    if (kind == barcode::kind::Code39)
        return code39(code);
    if (kind == barcode::kind::UccEan128)
        return gs1(code);
    return drawn(Symbology::Code128, code);
}

} // namespace zelvio::labels
