/*
 * Splits scale barcodes into a product key and a value, reading them as prefix, product digits,
 * scale check digits and value field. Both decode() and productCardBarcode() find their definition
 * through the two leading digits. decode() wants digits throughout, while the card checks only
 * those first two characters. Definitions are handed out as pointers into m_definitions, so they
 * are valid no longer than the decoder.
 */
#include "devices/nonplu_decoder.h"

#include <utility>

namespace zelvio::devices {

namespace {

constexpr qsizetype kScaleBarcodeLength = 13;

// Only ASCII digits: a scanner never sends other scripts' digits, and they would not read as numbers
// in the database either.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool allDigits(const QString &text)
{
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return !text.isEmpty();
}

} // namespace

NonPluDecoder::NonPluDecoder(QList<NonPluDefinition> definitions)
    : m_definitions(std::move(definitions))
{
}

bool NonPluDecoder::isUsable(const NonPluDefinition &d)
{
    // Lengths of 5, 1 and 5 give 2 + 5 + 1 + 5 = 13 and just fit; a product length of 6 would make
    // 14 and is turned down.
    return d.productLength >= 1 && d.valueLength >= 1 && d.checkDigitLength >= 0
        && 2 + d.productLength + d.checkDigitLength + d.valueLength <= kScaleBarcodeLength;
}

const NonPluDefinition *NonPluDecoder::definitionFor(int prefix) const
{
    if (prefix < 20 || prefix > 29)
        return nullptr;
    for (const NonPluDefinition &d : m_definitions) {
        // The first row for a prefix decides even when it is unusable; later rows are not tried.
        if (d.prefix == prefix)
            return isUsable(d) ? &d : nullptr;
    }
    return nullptr;
}

const NonPluDefinition *NonPluDecoder::definitionForLeadingDigits(const QString &code) const
{
    if (code.size() < 2 || !isAsciiDigit(code[0]) || !isAsciiDigit(code[1]))
        return nullptr;
    return definitionFor((code[0].unicode() - u'0') * 10 + (code[1].unicode() - u'0'));
}

NonPluDecodeResult NonPluDecoder::decode(const QString &code) const
{
    NonPluDecodeResult result;
    if (!allDigits(code))
        return result;
    const NonPluDefinition *d = definitionForLeadingDigits(code);
    if (!d)
        return result;

    result.valueKind = d->valueKind;
    // valueThousandths stays 0 here, so the caller must not take it for a weight.
    if (code.size() != kScaleBarcodeLength) {
        result.match = NonPluMatch::ShortCodeOnly;
        result.shortCode = code;
        return result;
    }

    // The scale's own check digit (K) sits between product code and value and is skipped unread;
    // digits after the value field and the EAN check digit are not verified either.
    const qsizetype valueStart = 2 + d->productLength + d->checkDigitLength;
    bool ok = false;
    // With P = 5, K = 0 and F = 5, "2712345012505" has its value at index 7: "01250" is read as
    // 1250 thousandths, or 1.250. The field has at most ten digits, so it cannot overflow.
    result.valueThousandths = QStringView(code).mid(valueStart, d->valueLength).toLongLong(&ok);
    if (!ok)
        return NonPluDecodeResult{};
    result.match = NonPluMatch::Decoded;
    result.shortCode = code.left(d->shortCodeLength());
    return result;
}

NonPluCardResult NonPluDecoder::productCardBarcode(const QString &barcode) const
{
    NonPluCardResult result;
    const NonPluDefinition *d = definitionForLeadingDigits(barcode);
    if (!d)
        return result;
    // With P = 5 at least seven characters are needed; anything beyond the short code is cut off
    // below.
    if (barcode.size() < d->shortCodeLength()) {
        result.outcome = NonPluCardOutcome::Refused;
        result.message = QString::fromUtf16(kShortCodeTooShortMessage);
        return result;
    }
    result.outcome = NonPluCardOutcome::Accepted;
    result.shortCode = barcode.left(d->shortCodeLength());
    result.barcodeKind = QString::fromUtf16(kNonPluBarcodeKind);
    return result;
}

} // namespace zelvio::devices
