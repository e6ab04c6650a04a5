#include "devices/nonplu_definition.h"

namespace zelvio::devices {

NonPluValueKind nonPluValueKindFromText(const QString &text)
{
    if (text == QStringView(kNonPluQuantityText))
        return NonPluValueKind::Quantity;
    if (text == QStringView(kNonPluPriceText))
        return NonPluValueKind::Price;
    return NonPluValueKind::Unknown;
}

QString nonPluValueKindText(NonPluValueKind kind)
{
    switch (kind) {
    case NonPluValueKind::Quantity:
        return QString::fromUtf16(kNonPluQuantityText);
    case NonPluValueKind::Price:
        return QString::fromUtf16(kNonPluPriceText);
    case NonPluValueKind::Unknown:
        break;
    }
    return {};
}

QString nonPluSaveError(const NonPluDefinition &definition)
{
    // The prefix box offers only "20" … "29"; anything else means nothing valid was chosen.
    if (definition.prefix < 20 || definition.prefix > 29)
        return QString::fromUtf16(kNoPrefixMessage);
    if (definition.productLength <= 0 || definition.valueLength <= 0)
        return QString::fromUtf16(kZeroLengthMessage);
    // Prefix (2) + P + F must fit in the 12 digits before the EAN check digit.
    if (definition.productLength + definition.valueLength > 10)
        return QString::fromUtf16(kLengthSumMessage);
    return {};
}

NonPluDefinition nonPluPrepareForSave(NonPluDefinition definition)
{
    definition.barcodeKind = QStringLiteral("EAN-13");
    return definition;
}

} // namespace zelvio::devices
