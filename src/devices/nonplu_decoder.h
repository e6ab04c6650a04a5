#pragma once

#include "devices/nonplu_definition.h"
#include "util/fixed_point.h"

#include <QList>
#include <QString>

namespace zelvio::devices {

// How a scanned or typed code relates to the scale-barcode definitions.
enum class NonPluMatch {
    NotApplicable, // not all digits, prefix outside 20 … 29, or no definition for the prefix
    ShortCodeOnly, // a defined prefix but not 13 digits: the short code itself, weight from elsewhere
    Decoded,       // a 13-digit scale barcode: short code plus the value it carries
};

struct NonPluDecodeResult {
    NonPluMatch match = NonPluMatch::NotApplicable;
    // The product key: the first 2 + P digits when decoded, the whole code for ShortCodeOnly, empty
    // when not applicable (the caller then looks the code up by its own rules).
    QString shortCode;
    NonPluValueKind valueKind = NonPluValueKind::Unknown;
    qint64 valueThousandths = 0; // the value field's digits as read

    // Quantity (kilograms) or unit price: the digits are always thousandths, whatever the
    // definition's decimal places say.
    util::Quantity quantity() const { return util::Quantity::fromUnits(valueThousandths); }
    util::Money price() const { return util::Money::from(quantity()); }
};

enum class NonPluCardOutcome {
    NotApplicable, // no defined prefix: the product card keeps the code and kind it detected
    Refused,       // shorter than the short code; `message` tells the user
    Accepted,      // stored as `shortCode` with the kind "NONPLU"
};

struct NonPluCardResult {
    NonPluCardOutcome outcome = NonPluCardOutcome::NotApplicable;
    QString shortCode;
    QString barcodeKind; // "NONPLU" when accepted
    QString message;     // the refusal text when refused
};

inline constexpr const char16_t *kNonPluBarcodeKind = u"NONPLU";
inline constexpr const char16_t *kShortCodeTooShortMessage =
    u"Girilen barkod NonPlu tanımında belirtilen uzunlukta değil.";

// Reads scale barcodes by the shop's definitions (the rows of nonplu_setup). The counter, the
// transaction entry and the product card all go through here so that they agree on the layout.
//
// A row whose lengths cannot describe a 13-digit code (P or F below 1, K below 0, or
// 2 + P + K + F beyond 13) can only come from a hand-edited table; it is ignored, as if the prefix
// had no definition, rather than cutting a barcode at a meaningless place.
class NonPluDecoder {
public:
    NonPluDecoder() = default;
    explicit NonPluDecoder(QList<NonPluDefinition> definitions);

    // The usable definition for a prefix, or null. With several rows for one prefix the first wins.
    const NonPluDefinition *definitionFor(int prefix) const;

    NonPluDecodeResult decode(const QString &code) const;

    // The product card's rule for a barcode entered for a weighed product.
    NonPluCardResult productCardBarcode(const QString &barcode) const;

    static bool isUsable(const NonPluDefinition &definition);

private:
    // The definition for the code's first two characters when they are digits forming 20 … 29.
    const NonPluDefinition *definitionForLeadingDigits(const QString &code) const;

    QList<NonPluDefinition> m_definitions;
};

} // namespace zelvio::devices
