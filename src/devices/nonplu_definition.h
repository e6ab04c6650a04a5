#pragma once

#include <QString>

namespace zelvio::devices {

// What the value field of a scale barcode carries (column NPLU_FMTURU).
enum class NonPluValueKind {
    Quantity, // "Miktar": the weight, becomes the line quantity
    Price,    // "Fiyat": the price, becomes the unit price
    Unknown,  // any other stored text: the value is read but not used
};

inline constexpr const char16_t *kNonPluQuantityText = u"Miktar";
inline constexpr const char16_t *kNonPluPriceText = u"Fiyat";

NonPluValueKind nonPluValueKindFromText(const QString &text);
QString nonPluValueKindText(NonPluValueKind kind); // empty for Unknown

// One row of nonplu_setup: how the 13 digits of a scale barcode with this prefix are laid out.
struct NonPluDefinition {
    int prefix = 0;            // NPLU_NO, 20 … 29; 0 while none is chosen
    int productLength = 0;     // NPLU_PLUBOYUT, P
    int checkDigitLength = 0;  // NPLU_KONTROL_HANESI, K: 1 when the scale prints its own check digit
    NonPluValueKind valueKind = NonPluValueKind::Quantity; // NPLU_FMTURU
    int valueLength = 0;       // NPLU_FMBOYUT, F
    int decimals = 0;          // NPLU_ONDALIKBOYUT: shown only, values are always thousandths
    QString barcodeKind = QStringLiteral("EAN-13"); // NPLU_BARKODTIP
    QString status;            // NPLU_STATUS, not used

    // Prefix and product code: the barcode under which a weighed product is stored.
    int shortCodeLength() const { return 2 + productLength; }
};

// Messages of the definition window, exactly as the user sees them.
inline constexpr const char16_t *kNoPrefixMessage = u"İşaret kodu seçmelisiniz.";
inline constexpr const char16_t *kZeroLengthMessage = u"PLU veya Fiyat/Miktar uzunluğu 0 olamaz.";
inline constexpr const char16_t *kLengthSumMessage = u"PLU ve Fiyat/Miktar uzunluk toplamı en fazla 10 olabilir";

// The first failing save check as the message to show, or an empty text when the definition may be
// saved. Checks run in the window's order: prefix, lengths, sum. A negative length is refused with
// the zero-length message: a layout that moves fields backwards can never be decoded.
QString nonPluSaveError(const NonPluDefinition &definition);

// The definition ready to post: the barcode kind is always "EAN-13" whatever the row held before.
NonPluDefinition nonPluPrepareForSave(NonPluDefinition definition);

} // namespace zelvio::devices
