#include "counter/barcode_entry.h"

#include "counter/code_resolution.h"
#include "counter/counter_messages.h"
#include "counter/counter_sounds.h"
#include "counter/nonplu_source.h"
#include "devices/nonplu_decoder.h"
#include "util/prompter.h"

#include <utility>

namespace zelvio::counter {

BarcodeEntry::BarcodeEntry(datastore::Connection &connection, Basket &basket, const settings::FlagList &flags,
                           Prompter &prompter)
    : connection_(connection), basket_(basket), flags_(flags), prompter_(prompter), lookup_(connection)
{
}

void BarcodeEntry::setScale(bool inUse, std::function<QString()> displayText)
{
    scaleInUse_ = inUse;
    scaleText_ = std::move(displayText);
}

bool BarcodeEntry::multiplyKey(const QString &fieldText)
{
    ItemLabels labels = basket_.labels();
    if (!applyQuantityPrefix(fieldText, pending_, labels))
        return false;
    basket_.setLabels(labels);
    return true;
}

void BarcodeEntry::escapeKey()
{
    ItemLabels labels = basket_.labels();
    cancelQuantityPrefix(pending_, labels);
    basket_.setLabels(labels);
}

void BarcodeEntry::deleteKey()
{
    basket_.removeCurrentLineFromEntry(pending_);
}

EnterOutcome BarcodeEntry::enter(const QString &fieldText)
{
    using Kind = EnterOutcome::Kind;
    EnterOutcome outcome;
    if (fieldText.isEmpty())
        return outcome;

    CodeResolutionInput input;
    input.text = fieldText;
    input.pending = pending_;
    input.setFlags(flags_);
    input.scaleInUse = scaleInUse_;
    if (scaleText_)
        input.scaleText = scaleText_();
    const devices::NonPluDecoder decoder(readNonPluDefinitions(connection_, codePrefix(fieldText)));
    CodeResolution resolution = resolveCode(input, decoder);

    if (resolution.kind == ResolutionKind::Refused) {
        if (sounds_)
            sounds_->beep();
        prompter_.errorMessage(resolution.message);
        outcome.kind = Kind::ScaleRefused;
        outcome.clearField = true;
        return outcome;
    }
    if (resolution.kind == ResolutionKind::AskQuantityOrPrice) {
        double value = 0;
        if (!dialog_ || !dialog_->ask(resolution.dialogCode, resolution.dialogPrice, resolution.dialogQuantity, &value)) {
            outcome.kind = Kind::DialogCancelled;
            return outcome;
        }
        resolution = resolution.withDialogValue(value);
    }
    resolution.applyTo(pending_);

    const LookupResult found = lookup_.find(resolution.key);
    outcome.refreshPhoto = true;
    outcome.product = found.product;

    switch (found.status) {
    case LookupStatus::Passive:
        prompter_.errorMessage(found.message);
        outcome.kind = Kind::Passive;
        return outcome;
    case LookupStatus::NotFound: {
        ItemLabels labels;
        labels.AciklamaLabel = QString::fromUtf16(kNotFoundLabel);
        basket_.setLabels(labels);
        if (sounds_)
            sounds_->playFile(QString::fromUtf16(kErrorSoundFile));
        if (notice_)
            notice_->show(fieldText, found.message);
        outcome.kind = Kind::NotFound;
        outcome.clearField = true;
        return outcome;
    }
    case LookupStatus::Found:
        break;
    }

    pending_.BarkodFind = found.product.barcode;
    const int line = basket_.findLine(pending_.BarkodFind);
    switch (basket_.SepeteEkle(found.product, line, pending_)) {
    case Basket::AddOutcome::Added:
        outcome.kind = Kind::Added;
        break;
    case Basket::AddOutcome::Raised:
        outcome.kind = Kind::Raised;
        break;
    case Basket::AddOutcome::OutOfStock:
    case Basket::AddOutcome::NoSalePrice:
        outcome.kind = Kind::BasketRefused;
        break;
    }
    outcome.clearField = true;
    return outcome;
}

} // namespace zelvio::counter
