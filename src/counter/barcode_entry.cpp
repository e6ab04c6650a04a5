/*
 * Carries key presses in the entry field through to the basket. Enter resolves the text together
 * with m_pending, asks the dialog when the resolution calls for it, looks the product up and hands
 * it to the basket. m_pending holds quantity and price between keys, and the basket resets it once
 * a product is added. Sounds, dialog and notice are optional pointers, checked before each use.
 */
#include "counter/barcode_entry.h"

#include "counter/code_resolution.h"
#include "counter/counter_messages.h"
#include "counter/counter_sounds.h"
#include "counter/nonplu_source.h"
#include "devices/nonplu_decoder.h"
#include "util/prompter.h"

#include <QScopeGuard>
#include <utility>

namespace zelvio::counter {

BarcodeEntry::BarcodeEntry(datastore::Connection &connection, Basket &basket, const settings::FlagList &flags,
                           Prompter &prompter)
    : m_basket(basket), m_flags(flags), m_prompter(prompter), m_lookup(connection),
      m_definitions(connection)
{
}

void BarcodeEntry::setScale(bool inUse, std::function<util::Quantity()> weight)
{
    m_scaleInUse = inUse;
    m_scaleWeight = std::move(weight);
}

bool BarcodeEntry::multiplyKey(const QString &fieldText)
{
    ItemLabels labels = m_basket.labels();
    // Works on a copy of the labels, so a refused prefix leaves the basket's labels unchanged.
    if (!applyQuantityPrefix(fieldText, m_pending, labels))
        return false;
    m_basket.setLabels(labels);
    return true;
}

void BarcodeEntry::escapeKey()
{
    ItemLabels labels = m_basket.labels();
    cancelQuantityPrefix(m_pending, labels);
    m_basket.setLabels(labels);
}

void BarcodeEntry::deleteKey()
{
    m_basket.removeCurrentLineFromEntry(m_pending);
}

EnterOutcome BarcodeEntry::enter(const QString &fieldText)
{
    // A read that fails half-way (the database went away) must not leave a label's weight or price
    // pending for the next code: the entry goes back to how it was before this Enter.
    const PendingEntry before = m_pending;
    // Only an exception out of enterCode triggers the restore; a normal return, refusals included,
    // keeps m_pending as enterCode left it.
    auto restore = qScopeGuard([&] { m_pending = before; });
    EnterOutcome outcome = enterCode(fieldText);
    restore.dismiss();
    return outcome;
}

EnterOutcome BarcodeEntry::enterCode(const QString &fieldText)
{
    using Kind = EnterOutcome::Kind;
    EnterOutcome outcome;
    if (fieldText.isEmpty())
        return outcome;

    CodeResolutionInput input;
    input.text = fieldText;
    input.pending = m_pending;
    input.setFlags(m_flags);
    input.scaleInUse = m_scaleInUse;
    // Without a weight function the input keeps its default weight.
    if (m_scaleWeight)
        input.scaleWeight = m_scaleWeight();
    CodeResolution resolution = resolveCode(input, m_definitions.decoder());

    if (resolution.kind == ResolutionKind::Refused) {
        if (m_sounds)
            m_sounds->beep();
        m_prompter.errorMessage(resolution.message);
        outcome.kind = Kind::ScaleRefused;
        outcome.clearField = true;
        return outcome;
    }
    if (resolution.kind == ResolutionKind::AskQuantityOrPrice) {
        util::Money value;
        // A missing dialog counts as a cancelled one. The field keeps its text, and m_pending is
        // untouched because applyTo runs later.
        if (!m_dialog || !m_dialog->ask(resolution.dialogCode, resolution.dialogPrice, resolution.dialogQuantity, &value)) {
            outcome.kind = Kind::DialogCancelled;
            return outcome;
        }
        resolution = resolution.withDialogValue(value);
    }
    // Must come before SepeteEkle, which takes its quantity and price from m_pending.
    resolution.applyTo(m_pending);

    const LookupResult found = m_lookup.find(resolution.key);
    outcome.refreshPhoto = true;
    outcome.product = found.product;

    switch (found.status) {
    case LookupStatus::Passive:
        m_prompter.errorMessage(found.message);
        outcome.kind = Kind::Passive;
        return outcome;
    case LookupStatus::NotFound: {
        ItemLabels labels;
        labels.AciklamaLabel = QString::fromUtf16(kNotFoundLabel);
        m_basket.setLabels(labels);
        if (m_sounds)
            m_sounds->playFile(QString::fromUtf16(kErrorSoundFile));
        if (m_notice)
            m_notice->show(fieldText, found.message);
        outcome.kind = Kind::NotFound;
        outcome.clearField = true;
        return outcome;
    }
    case LookupStatus::Found:
        break;
    }

    // The search uses the product's own barcode, not the typed text, because appendLine stores
    // that one in the line. With no match, findLine gives -1 and SepeteEkle appends a new line.
    m_pending.BarkodFind = found.product.barcode;
    const int line = m_basket.findLine(m_pending.BarkodFind);
    switch (m_basket.SepeteEkle(found.product, line, m_pending)) {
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
    // A basket refusal empties the field too, but m_pending stays, since SepeteEkle resets it only
    // after adding or raising.
    outcome.clearField = true;
    return outcome;
}

} // namespace zelvio::counter
