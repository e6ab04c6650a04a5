#pragma once

#include "counter/pending_entry.h"
#include "devices/nonplu_definition.h"

#include <QString>
#include <optional>

namespace zelvio::devices {
class NonPluDecoder;
}
namespace zelvio::settings {
class FlagList;
}

namespace zelvio::counter {

// Everything the entry field's Enter needs to know to turn a typed or scanned text into a product key.
struct CodeResolutionInput {
    QString text;                      // the entry field
    PendingEntry pending;              // the quantity / price waiting for this code
    bool noInStoreBarcodes = false;    // flag 10: codes are taken as they are
    bool cashierEntersWeighed = false; // flag 3: a weighed short code asks the cashier
    bool scaleInUse = false;           // the scale setting is "Açık"
    util::Quantity scaleWeight;        // the scale's weight; zero or less: nothing to sell

    // Takes flags 3 and 10 from the settings list.
    void setFlags(const settings::FlagList &flags);
};

enum class ResolutionKind {
    Empty,              // nothing typed: nothing happens
    Lookup,             // look `key` up, after storing the quantity / price below as pending
    AskQuantityOrPrice, // the quantity/price dialog must be asked first (see withDialogValue)
    Refused,            // beep, show `message`, empty the field; pending values stay
};

struct CodeResolution {
    ResolutionKind kind = ResolutionKind::Empty;
    QString key;
    std::optional<util::Quantity> quantity; // becomes UrunAdet
    std::optional<util::Money> unitPrice;   // becomes BirimFiyat
    QString message;                 // the refusal text

    // For the dialog: what it shows, and where its answer goes.
    QString dialogCode;
    util::Quantity dialogQuantity;
    util::Money dialogPrice;
    devices::NonPluValueKind dialogValueKind = devices::NonPluValueKind::Unknown;

    // The dialog was confirmed with `value`: a lookup with the value in its place (a definition that
    // is neither quantity nor price leaves the pending values alone). A quantity keeps three places.
    CodeResolution withDialogValue(util::Money value) const;

    // Stores the key and any quantity / price as pending. Done before the lookup, so a value read
    // from a scale barcode still waits when the product turns out to be unknown.
    void applyTo(PendingEntry &pending) const;
};

// Length of an article code; shorter all-digit codes are padded to it with leading zeros.
inline constexpr int kArticleCodeLength = 6;

// The counter's rules for a code, first match wins: a six-digit article code; an in-store EAN-8
// ("3", article code, check digit) unless in-store barcodes are off; a scale code by the shop's
// definitions (13 digits carry their value, shorter ones take the weight from the scale or the
// cashier); anything else as typed, short all-digit codes padded to six digits.
CodeResolution resolveCode(const CodeResolutionInput &input, const devices::NonPluDecoder &decoder);

// The prefix whose definition the resolution needs: the first two digits of an all-digit text as a
// number (the only digit for a one-character text), or -1 when the text is not all digits.
int codePrefix(const QString &text);


} // namespace zelvio::counter
