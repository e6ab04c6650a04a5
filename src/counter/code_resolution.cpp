#include "counter/code_resolution.h"

#include "counter/counter_messages.h"
#include "devices/nonplu_decoder.h"
#include "settings/flag_list.h"


namespace zelvio::counter {

namespace {

constexpr qsizetype kScaleBarcodeLength = 13;
constexpr qsizetype kInStoreEan8Length = 8;

bool allDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !text.isEmpty();
}

CodeResolution lookup(const QString &key)
{
    CodeResolution r;
    r.kind = ResolutionKind::Lookup;
    r.key = key;
    return r;
}

CodeResolution refuse(const char16_t *message)
{
    CodeResolution r;
    r.kind = ResolutionKind::Refused;
    r.message = QString::fromUtf16(message);
    return r;
}

void setValue(CodeResolution &r, devices::NonPluValueKind kind, util::Money value)
{
    if (kind == devices::NonPluValueKind::Quantity)
        r.quantity = util::Quantity::from(value);
    else if (kind == devices::NonPluValueKind::Price)
        r.unitPrice = value;
}

// A short code of a weighed product on its own: the weight comes from the scale, or the cashier
// types it when the shop chose so.
CodeResolution resolveShortCode(const CodeResolutionInput &input, devices::NonPluValueKind kind)
{
    const QString &text = input.text;
    if (!input.cashierEntersWeighed) {
        if (input.scaleInUse) {
            // No weight (an empty pan, a reading that was not a weight, a lost scale) is refused:
            // selling "one" of a weighed product because the scale sent noise would be a wrong sale.
            if (input.scaleWeight > util::Quantity()) {
                CodeResolution r = lookup(text);
                r.quantity = input.scaleWeight;
                return r;
            }
            return refuse(kNoScaleWeightMessage);
        }
        return refuse(kEnableCashierEntryMessage);
    }
    if (text.size() < kScaleBarcodeLength) {
        CodeResolution r;
        r.kind = ResolutionKind::AskQuantityOrPrice;
        r.key = text;
        r.dialogCode = text;
        r.dialogQuantity = input.pending.UrunAdet;
        r.dialogPrice = input.pending.BirimFiyat;
        r.dialogValueKind = kind;
        return r;
    }
    return lookup(text); // longer than a scale barcode: nothing to decode or ask, looked up as typed
}

} // namespace

void CodeResolutionInput::setFlags(const settings::FlagList &flags)
{
    noInStoreBarcodes = flags.isChecked(settings::flag::NoInStoreBarcodes);
    cashierEntersWeighed = flags.isChecked(settings::flag::CashierEntersWeighedValues);
}

int codePrefix(const QString &text)
{
    if (!allDigits(text))
        return -1;
    return text.left(2).toInt();
}

CodeResolution CodeResolution::withDialogValue(util::Money value) const
{
    CodeResolution r = lookup(key);
    r.quantity = quantity;
    r.unitPrice = unitPrice;
    setValue(r, dialogValueKind, value);
    return r;
}

void CodeResolution::applyTo(PendingEntry &pending) const
{
    pending.BarkodFind = key;
    if (quantity)
        pending.UrunAdet = *quantity;
    if (unitPrice)
        pending.BirimFiyat = *unitPrice;
}

CodeResolution resolveCode(const CodeResolutionInput &input, const devices::NonPluDecoder &decoder)
{
    const QString &text = input.text;
    if (text.isEmpty())
        return {};
    const qsizetype length = text.size();
    const bool numeric = allDigits(text);

    if (numeric && length == kArticleCodeLength)
        return lookup(text);
    if (numeric && length == kInStoreEan8Length && text.startsWith(QLatin1Char('3')) && !input.noInStoreBarcodes)
        return lookup(text.mid(1, kArticleCodeLength));

    if (numeric) {
        const devices::NonPluDecodeResult decoded = decoder.decode(text);
        if (decoded.match == devices::NonPluMatch::Decoded) {
            CodeResolution r = lookup(decoded.shortCode);
            setValue(r, decoded.valueKind, decoded.price());
            return r;
        }
        if (decoded.match == devices::NonPluMatch::ShortCodeOnly)
            return resolveShortCode(input, decoded.valueKind);
    }

    if (numeric && length < kArticleCodeLength && !input.noInStoreBarcodes)
        return lookup(text.rightJustified(kArticleCodeLength, QLatin1Char('0')));
    return lookup(text);
}

} // namespace zelvio::counter
