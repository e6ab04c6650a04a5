/*
 * Classifies a barcode by its text alone: digit strings go by length, and whatever that leaves
 * open is tested against the Code 128 character range.
 */
#include "barcode/barcode_kind.h"
#include "util/digit_filters.h"

namespace zelvio::barcode {

bool Sayi_Kontrol(QStringView text) { return util::Sayi_Kontrol(text.toString()); }

bool CODE128_harfKontrol(QStringView text)
{
    if (text.isEmpty())
        return false;
    // Letters, digits and the 32 listed punctuation marks are exactly the printable ASCII range
    // "!" to "~", so one range test covers the whole set.
    for (QChar c : text) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

void BarcodeDNA(QString &barcode, QString &kind)
{
    const qsizetype length = barcode.size();
    if (length == 0) {
        kind.clear();
        return;
    }
    if (Sayi_Kontrol(barcode)) {
        // Short digit codes are settled before the length table: "123" becomes "000123" in the
        // caller's string.
        if (length <= ArticleCodeLength) {
            barcode = barcode.rightJustified(ArticleCodeLength, u'0');
            kind = kind::Article;
            return;
        }
        switch (length) {
        case 8:
            // Length 8 is shared by two kinds, so the leading digit decides: "01234565" is UPC-E,
            // "12345670" is EAN-8.
            kind = barcode.front() == u'0' ? kind::UpcE : kind::Ean8;
            return;
        case 13:
            kind = kind::Ean13;
            return;
        case 12:
            kind = kind::UpcA;
            return;
        case 14:
            kind = kind::Codabar;
            return;
        case 15:
            kind = kind::Imei;
            return;
        default:
            break;
        }
    }
    // Digit strings of an unlisted length, such as 7 or 10, also end here.
    if (CODE128_harfKontrol(barcode))
        kind = kind::Code128;
}

} // namespace zelvio::barcode
