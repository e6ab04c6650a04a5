#include "counter/basket.h"

#include "counter/counter_messages.h"
#include "counter/counter_numbers.h"
#include "counter/counter_sounds.h"
#include "counter/currency_rates.h"
#include "counter/customer_display.h"
#include "settings/flag_list.h"
#include "util/number_text.h"
#include "util/prompter.h"

#include <algorithm>
#include <utility>

namespace zelvio::counter {

namespace {

using util::Money;
using util::Quantity;
using util::Rate;

constexpr int kKurus = 2;           // places of what the cashier sees and pays
constexpr int kRateBoxDecimals = 5; // the currency window's boxes show five decimals
constexpr qsizetype kNameLabelLength = 38;
const QString kZeroMoney = QStringLiteral("0,00");

// Stock is compared as a whole number. A fraction is cut off rather than rounded: 0,6 kg on the
// shelf must not let the till sell a whole unit, and cutting never lets a sale through that the
// real stock could not cover by more than a fraction. (Weighed goods with stock below one are
// therefore refused while the rule is on; the rule is meant for counted goods.)
Quantity wholeStock(Quantity stock)
{
    return stock.truncated(0);
}

// The discount as a rate of its base, in per cent with two decimals, rounded once.
Rate rateOf(Money amount, Money base)
{
    return Rate::from(amount * 100).dividedBy(base, kKurus);
}

// A rate of 0 (or a nonsense negative one typed into the currency window) has no meaningful
// equivalent; an empty label says so instead of an infinite or negative amount.
QString currencyText(Money total, Rate rate)
{
    if (rate <= Rate())
        return QString();
    return total.dividedBy(rate, kKurus).toDisplay(kKurus);
}

} // namespace

Basket::Basket(const settings::FlagList &flags, Prompter &prompter, QObject *parent)
    : QObject(parent), m_flags(flags), m_prompter(prompter)
{
    resetTotalsTexts();
}

Basket::~Basket() = default;

int Basket::findLine(const QString &barcode) const
{
    for (int row = 0; row < m_lines.size(); ++row) {
        if (m_lines[row].barcode() == barcode)
            return row;
    }
    return -1;
}

void Basket::setCurrentLine(int row)
{
    if (row < -1 || row >= lineCount())
        row = -1;
    if (row == m_current)
        return;
    m_current = row;
    Q_EMIT currentLineChanged(row);
}

void Basket::moveCurrentLine(int steps)
{
    if (m_lines.isEmpty() || steps == 0)
        return;
    const int last = lineCount() - 1;
    int row;
    if (m_current < 0)
        row = steps > 0 ? 0 : last;
    else
        row = int(std::clamp<qint64>(qint64(m_current) + steps, 0, last));
    setCurrentLine(row);
}

Basket::AddOutcome Basket::SepeteEkle(const ProductRow &product, int existingLine, PendingEntry &pending)
{
    Quantity quantity = pending.UrunAdet;
    Money price = pending.BirimFiyat;

    // The check deliberately ignores what the basket already holds and uses the quantity before
    // "none" becomes one: a till that refused the fifth scan of a product with five in stock would
    // be wrong more often than the stock figure itself.
    if (m_flags.isChecked(settings::flag::RefuseOutOfStock)) {
        const Quantity stock = wholeStock(product.stock);
        if (stock.isZero() || (stock - quantity).isNegative()) {
            m_prompter.errorMessage(QString::fromUtf16(kOutOfStockMessage));
            return AddOutcome::OutOfStock;
        }
    }
    if (quantity.isZero())
        quantity = Quantity::fromInt(1);
    if (price.isZero())
        price = product.salePrice;
    if (price.isZero()) {
        m_prompter.errorMessage(QString::fromUtf16(kNoSalePriceMessage));
        return AddOutcome::NoSalePrice;
    }

    const bool raise = existingLine >= 0 && existingLine < lineCount();
    int row = existingLine;
    if (raise) {
        raiseLine(existingLine, quantity);
    } else {
        row = lineCount();
        appendLine(product, quantity, price);
    }

    const QString unitShort = product.unit.left(2);
    m_labels.bFiyatLabel = amountCutToKurus(price, quantity).toDisplay(kKurus);
    m_labels.adetLabel = util::generalForm(quantity) + QLatin1Char(' ') + unitShort;
    m_labels.AciklamaLabel = (QLatin1Char(' ') + product.name).left(kNameLabelLength);

    if (m_sounds)
        m_sounds->playEmbedded(QString::fromUtf16(kAddedSound));
    ToplamHesapla();
    if (m_display)
        m_display->productAdded(product.name, quantity, unitShort, m_lines[row].amount());
    setCurrentLine(row);
    pending.reset();
    return raise ? AddOutcome::Raised : AddOutcome::Added;
}

void Basket::appendLine(const ProductRow &product, Quantity quantity, Money price)
{
    BasketLine line;
    using C = BasketColumn;
    line.cell(C::cBARKOD) = product.barcode;
    line.cell(C::cURUNADI) = product.name;
    line.cell(C::cMARKA) = product.brand;
    line.cell(C::cADET) = QVariant::fromValue(quantity);
    line.cell(C::cBIRIM) = product.unit;
    line.cell(C::cBRFIYAT) = QVariant::fromValue(price.rounded(kKurus));
    line.cell(C::cKDVORAN) = product.vatRate;
    line.cell(C::cALISFIYAT) = QVariant::fromValue(product.purchasePrice.rounded(kKurus));
    // The amount comes from the price as scanned, not from the rounded price cell: 3 × 1,236 is
    // 3,71, where the cell would give 3,72. The exact product is rounded once.
    line.cell(C::cTUTAR) = QVariant::fromValue(price.times(quantity, kKurus));
    line.cell(C::cURUNID) = product.id;
    // One unit's VAT as the ledger has always stored it: the rate applied to the VAT-inclusive
    // price, not multiplied by the quantity. Reports built on past sales depend on that form.
    line.cell(C::cLINE_KDV) = QVariant::fromValue(price.percent(Rate::fromInt(product.vatRate), kKurus));
    line.cell(C::cBARKODTIP) = product.barcodeKind;

    const int row = lineCount();
    Q_EMIT aboutToInsertLine(row);
    m_lines.append(std::move(line));
    Q_EMIT lineInserted(row);
}

void Basket::raiseLine(int row, Quantity quantity)
{
    BasketLine &line = m_lines[row];
    // The line keeps the price it was started with, even when a later price label says otherwise,
    // and its amount follows the rounded price cell without being rounded to kuruş (the column
    // shows two decimals; Money keeps four, as the ledger's columns do).
    const Quantity newQuantity = line.quantity() + quantity;
    line.cell(BasketColumn::cADET) = QVariant::fromValue(newQuantity);
    line.cell(BasketColumn::cTUTAR) = QVariant::fromValue(line.unitPrice() * newQuantity);
    Q_EMIT lineChanged(row);
}

Money Basket::KolonToplam(BasketColumn column) const
{
    Money sum;
    for (const BasketLine &line : m_lines)
        sum += line.money(column);
    return sum;
}

Money Basket::IskontoMatrah() const
{
    return KolonToplam(BasketColumn::cTUTAR) - m_indirim;
}

void Basket::applyDiscountLimit()
{
    const Money sum = KolonToplam(BasketColumn::cTUTAR);
    const Money lineDiscounts = KolonToplam(BasketColumn::cLINE_INDIRIM);
    if (m_discount > sum - lineDiscounts) {
        m_discount = {};
        m_discountRate = {};
        if (m_sounds)
            m_sounds->playFile(QString::fromUtf16(kErrorSoundFile));
    }
}

void Basket::ToplamHesapla()
{
    applyDiscountLimit();
    m_grandTotal = (KolonToplam(BasketColumn::cTUTAR) - m_discount).rounded(kKurus);
    m_totalLabel = m_grandTotal.toDisplay(kKurus);

    const CurrencyRates defaults;
    const CurrencyRates &rates = m_rates ? *m_rates : defaults;
    m_usd = currencyText(m_grandTotal, rates.dollar());
    m_euro = currencyText(m_grandTotal, rates.euro());
    m_sterling = currencyText(m_grandTotal, rates.sterling());
    Q_EMIT displayChanged();

    if (m_display)
        m_display->totalsRecomputed(m_grandTotal);
}

void Basket::discountAmountEntered(Money amount)
{
    // A negative discount would raise the total; the field means "how much less", so it is 0.
    amount = amount.rounded(kKurus);
    if (amount <= Money()) {
        m_discount = {};
        m_discountRate = {};
    } else {
        m_discount = amount;
        const Money base = IskontoMatrah();
        if (base > Money())
            m_discountRate = rateOf(amount, base);
    }
    ToplamHesapla();
}

void Basket::discountRateEntered(Rate rate)
{
    rate = rate.rounded(kKurus);
    if (rate <= Rate()) {
        m_discount = {};
        m_discountRate = {};
    } else {
        m_discountRate = rate;
        const Money base = IskontoMatrah();
        if (base > Money()) {
            // The amount is what the money field can hold; the rate is then re-derived from it so
            // the two fields never disagree (12,5 % of 33,33 shows 4,17 and 12,51 %).
            m_discount = base.percent(rate, kKurus);
            m_discountRate = rateOf(m_discount, base);
        }
    }
    ToplamHesapla();
}

void Basket::removeLine(int row)
{
    if (row < 0 || row >= lineCount())
        return;
    if (row == 0)
        m_labels.clear();
    Q_EMIT aboutToRemoveLine(row);
    m_lines.removeAt(row);
    Q_EMIT lineRemoved(row);
    m_current = -2; // the old focus is gone either way; announce the new one
    setCurrentLine(m_lines.isEmpty() ? -1 : std::min(row, lineCount() - 1));
    ToplamHesapla();
}

void Basket::removeCurrentLineFromEntry(const PendingEntry &pending)
{
    if (m_current >= 0 && m_current < lineCount()) {
        const int row = m_current;
        Q_EMIT aboutToRemoveLine(row);
        m_lines.removeAt(row);
        Q_EMIT lineRemoved(row);
        m_current = -2;
        setCurrentLine(m_lines.isEmpty() ? -1 : std::min(row, lineCount() - 1));
    }
    ToplamHesapla();
    m_labels.AciklamaLabel.clear();
    m_labels.bFiyatLabel.clear();
    // No quantity typed (0 stands for one) shows nothing: a lone "0" beside the entry field reads as
    // a quantity of nothing.
    m_labels.adetLabel = pending.UrunAdet.isZero() ? QString() : util::generalForm(pending.UrunAdet);
    Q_EMIT displayChanged();
}

void Basket::setLabels(const ItemLabels &labels)
{
    if (labels == m_labels)
        return;
    m_labels = labels;
    Q_EMIT displayChanged();
}

void Basket::resetTotalsTexts()
{
    m_totalLabel = kZeroMoney;
    m_usd = kZeroMoney;
    m_euro = kZeroMoney;
    m_sterling = kZeroMoney;
}

void Basket::SatisTemizle(PendingEntry &pending)
{
    pending.reset();
    m_grandTotal = {};
    m_discount = {};
    m_discountRate = {};
    m_labels.clear();
    resetTotalsTexts();

    const CurrencyRates defaults;
    const CurrencyRates &rates = m_rates ? *m_rates : defaults;
    const QString date = rates.dateText();
    m_dollarHint = date + QStringLiteral(" - $") + rates.dollar().toDisplay(kRateBoxDecimals);
    m_euroHint = date + QStringLiteral(" - €") + rates.euro().toDisplay(kRateBoxDecimals);
    m_sterlingHint = date + QStringLiteral(" - £") + rates.sterling().toDisplay(kRateBoxDecimals);

    Q_EMIT aboutToResetLines();
    m_lines.clear();
    Q_EMIT linesReset();
    setCurrentLine(-1);
    Q_EMIT displayChanged();
    Q_EMIT cleared();

    if (m_display)
        m_display->greetNextCustomer();
}

BasketTotals Basket::totals() const
{
    return {m_indirim, m_discount, m_discountRate, m_grandTotal, m_usd, m_euro, m_sterling};
}

void Basket::restore(QList<BasketLine> lines, const BasketTotals &totals)
{
    Q_EMIT aboutToResetLines();
    m_lines = std::move(lines);
    Q_EMIT linesReset();
    m_current = -2;
    setCurrentLine(m_lines.isEmpty() ? -1 : 0);
    m_indirim = totals.indirim;
    m_discount = totals.discount;
    m_discountRate = totals.discountRate;
    // The total shown is the one of the lines that came back: what the till will record is what the
    // cashier must see. The kept total only says whether the kept currency texts still belong to it.
    const Money fromLines = (KolonToplam(BasketColumn::cTUTAR) - m_discount).rounded(kKurus);
    if (fromLines != totals.grandTotal) {
        ToplamHesapla();
        return;
    }
    m_grandTotal = fromLines;
    m_totalLabel = fromLines.toDisplay(kKurus);
    m_usd = totals.usd;
    m_euro = totals.euro;
    m_sterling = totals.sterling;
    // The customer sees the total of the basket that came back, not the greeting of the empty counter.
    if (m_display)
        m_display->totalsRecomputed(m_grandTotal);
    Q_EMIT displayChanged();
}

} // namespace zelvio::counter
