#include "counter/basket.h"

#include "counter/counter_messages.h"
#include "counter/counter_numbers.h"
#include "counter/counter_sounds.h"
#include "counter/currency_rates.h"
#include "counter/customer_display.h"
#include "settings/flag_list.h"
#include "util/number_text.h"
#include "util/prompter.h"

#include <cmath>
#include <utility>

namespace zelvio::counter {

namespace {

constexpr int kMoneyDecimals = 2;
constexpr int kRateBoxDecimals = 5; // the currency window's boxes show five decimals
constexpr qsizetype kNameLabelLength = 38;
const QString kZeroMoney = QStringLiteral("0,00");

// Stock is compared as a whole number. A fraction is cut off rather than rounded: 0,6 kg on the
// shelf must not let the till sell a whole unit, and cutting never lets a sale through that the
// real stock could not cover by more than a fraction. (Weighed goods with stock below one are
// therefore refused while the rule is on; the rule is meant for counted goods.)
double wholeStock(double stock)
{
    return std::trunc(stock) + 0.0;
}

QString rateText(double rate)
{
    return std::isfinite(rate) ? util::RoundToNearestStr(rate, kRateBoxDecimals) : QString();
}

} // namespace

Basket::Basket(const settings::FlagList &flags, Prompter &prompter, QObject *parent)
    : QObject(parent), flags_(flags), prompter_(prompter)
{
    resetTotalsTexts();
}

Basket::~Basket() = default;

int Basket::findLine(const QString &barcode) const
{
    for (int row = 0; row < lines_.size(); ++row) {
        if (lines_[row].barcode() == barcode)
            return row;
    }
    return -1;
}

void Basket::setCurrentLine(int row)
{
    if (row < -1 || row >= lineCount())
        row = -1;
    if (row == current_)
        return;
    current_ = row;
    Q_EMIT currentLineChanged(row);
}

Basket::AddOutcome Basket::SepeteEkle(const ProductRow &product, int existingLine, PendingEntry &pending)
{
    double quantity = pending.UrunAdet;
    double price = pending.BirimFiyat;

    // The check deliberately ignores what the basket already holds and uses the quantity before
    // "none" becomes one: a till that refused the fifth scan of a product with five in stock would
    // be wrong more often than the stock figure itself.
    if (flags_.isChecked(settings::flag::RefuseOutOfStock)) {
        const double stock = wholeStock(product.stock);
        if (stock == 0 || stock - quantity < 0) {
            prompter_.errorMessage(QString::fromUtf16(kOutOfStockMessage));
            return AddOutcome::OutOfStock;
        }
    }
    if (quantity == 0)
        quantity = 1;
    if (price == 0)
        price = product.salePrice;
    if (price == 0) {
        prompter_.errorMessage(QString::fromUtf16(kNoSalePriceMessage));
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
    labels_.bFiyatLabel = util::NumToStr(quantity * price, kMoneyDecimals);
    labels_.adetLabel = util::generalForm(quantity) + QLatin1Char(' ') + unitShort;
    labels_.AciklamaLabel = (QLatin1Char(' ') + product.name).left(kNameLabelLength);

    if (sounds_)
        sounds_->playEmbedded(QString::fromUtf16(kAddedSound));
    ToplamHesapla();
    if (display_)
        display_->productAdded(product.name, quantity, unitShort, lines_[row].amount());
    setCurrentLine(row);
    pending.reset();
    return raise ? AddOutcome::Raised : AddOutcome::Added;
}

void Basket::appendLine(const ProductRow &product, double quantity, double price)
{
    BasketLine line;
    using C = BasketColumn;
    line.cell(C::cBARKOD) = product.barcode;
    line.cell(C::cURUNADI) = product.name;
    line.cell(C::cMARKA) = product.brand;
    line.cell(C::cADET) = quantity;
    line.cell(C::cBIRIM) = product.unit;
    line.cell(C::cBRFIYAT) = roundedTo(price, kMoneyDecimals);
    line.cell(C::cKDVORAN) = product.vatRate;
    line.cell(C::cALISFIYAT) = roundedTo(product.purchasePrice, kMoneyDecimals);
    // The amount comes from the price as scanned, not from the rounded price cell: 3 × 1,236 is
    // 3,71, where the cell would give 3,72.
    line.cell(C::cTUTAR) = roundedTo(quantity * price, kMoneyDecimals);
    line.cell(C::cURUNID) = product.id;
    // One unit's VAT as the ledger has always stored it: the rate applied to the VAT-inclusive
    // price, not multiplied by the quantity. Reports built on past sales depend on that form.
    line.cell(C::cLINE_KDV) = roundedTo(price * product.vatRate / 100.0, kMoneyDecimals);
    line.cell(C::cBARKODTIP) = product.barcodeKind;

    const int row = lineCount();
    Q_EMIT aboutToInsertLine(row);
    lines_.append(std::move(line));
    Q_EMIT lineInserted(row);
}

void Basket::raiseLine(int row, double quantity)
{
    BasketLine &line = lines_[row];
    // The line keeps the price it was started with, even when a later price label says otherwise,
    // and its amount follows the rounded price cell without being rounded itself.
    const double newQuantity = generalValue(line.quantity() + quantity);
    line.cell(BasketColumn::cADET) = newQuantity;
    line.cell(BasketColumn::cTUTAR) = generalValue(newQuantity * line.unitPrice());
    Q_EMIT lineChanged(row);
}

double Basket::KolonToplam(BasketColumn column) const
{
    double sum = 0;
    for (const BasketLine &line : lines_)
        sum += line.number(column);
    return generalValue(sum);
}

double Basket::IskontoMatrah() const
{
    return generalValue(KolonToplam(BasketColumn::cTUTAR) - indirim_);
}

void Basket::applyDiscountLimit()
{
    const double sum = KolonToplam(BasketColumn::cTUTAR);
    const double lineDiscounts = KolonToplam(BasketColumn::cLINE_INDIRIM);
    if (discount_ > generalValue(sum - lineDiscounts)) {
        discount_ = 0;
        discountRate_ = 0;
        if (sounds_)
            sounds_->playFile(QString::fromUtf16(kErrorSoundFile));
    }
}

QString Basket::currencyText(double total, double rate) const
{
    // A rate of 0 (or a nonsense negative one typed into the currency window) has no meaningful
    // equivalent; an empty label says so instead of an infinite or negative amount.
    if (!(rate > 0) || !std::isfinite(rate))
        return QString();
    return util::RoundToNearestStr(total / rate, kMoneyDecimals);
}

void Basket::ToplamHesapla()
{
    applyDiscountLimit();
    grandTotal_ = roundedTo(KolonToplam(BasketColumn::cTUTAR) - discount_, kMoneyDecimals);
    totalLabel_ = util::RoundToNearestStr(grandTotal_, kMoneyDecimals);

    const CurrencyRates defaults;
    const CurrencyRates &rates = rates_ ? *rates_ : defaults;
    usd_ = currencyText(grandTotal_, rates.dollar());
    euro_ = currencyText(grandTotal_, rates.euro());
    sterling_ = currencyText(grandTotal_, rates.sterling());
    Q_EMIT displayChanged();

    if (display_)
        display_->totalsRecomputed(totalLabel_);
}

void Basket::discountAmountEntered(double amount)
{
    // A negative discount would raise the total; the field means "how much less", so it is 0.
    amount = roundedTo(amount, kMoneyDecimals);
    if (amount <= 0) {
        discount_ = 0;
        discountRate_ = 0;
    } else {
        discount_ = amount;
        const double base = IskontoMatrah();
        if (base > 0)
            discountRate_ = roundedTo(amount / base * 100.0, kMoneyDecimals);
    }
    ToplamHesapla();
}

void Basket::discountRateEntered(double rate)
{
    rate = roundedTo(rate, kMoneyDecimals);
    if (rate <= 0) {
        discount_ = 0;
        discountRate_ = 0;
    } else {
        discountRate_ = rate;
        const double base = IskontoMatrah();
        if (base > 0) {
            // The amount is what the money field can hold; the rate is then re-derived from it so
            // the two fields never disagree (12,5 % of 33,33 shows 4,17 and 12,51 %).
            discount_ = roundedTo(base * rate / 100.0, kMoneyDecimals);
            discountRate_ = roundedTo(discount_ / base * 100.0, kMoneyDecimals);
        }
    }
    ToplamHesapla();
}

void Basket::removeLine(int row)
{
    if (row < 0 || row >= lineCount())
        return;
    if (row == 0)
        labels_.clear();
    Q_EMIT aboutToRemoveLine(row);
    lines_.removeAt(row);
    Q_EMIT lineRemoved(row);
    current_ = -2; // the old focus is gone either way; announce the new one
    setCurrentLine(lines_.isEmpty() ? -1 : std::min(row, lineCount() - 1));
    ToplamHesapla();
}

void Basket::removeCurrentLineFromEntry(const PendingEntry &pending)
{
    if (current_ >= 0 && current_ < lineCount()) {
        const int row = current_;
        Q_EMIT aboutToRemoveLine(row);
        lines_.removeAt(row);
        Q_EMIT lineRemoved(row);
        current_ = -2;
        setCurrentLine(lines_.isEmpty() ? -1 : std::min(row, lineCount() - 1));
    }
    ToplamHesapla();
    labels_.AciklamaLabel.clear();
    labels_.bFiyatLabel.clear();
    labels_.adetLabel = util::generalForm(pending.UrunAdet);
    Q_EMIT displayChanged();
}

void Basket::setLabels(const ItemLabels &labels)
{
    if (labels == labels_)
        return;
    labels_ = labels;
    Q_EMIT displayChanged();
}

void Basket::resetTotalsTexts()
{
    totalLabel_ = kZeroMoney;
    usd_ = kZeroMoney;
    euro_ = kZeroMoney;
    sterling_ = kZeroMoney;
}

void Basket::SatisTemizle(PendingEntry &pending)
{
    pending.reset();
    grandTotal_ = 0;
    discount_ = 0;
    discountRate_ = 0;
    labels_.clear();
    resetTotalsTexts();

    const CurrencyRates defaults;
    const CurrencyRates &rates = rates_ ? *rates_ : defaults;
    const QString date = rates.dateText();
    dollarHint_ = date + QStringLiteral(" - $") + rateText(rates.dollar());
    euroHint_ = date + QStringLiteral(" - €") + rateText(rates.euro());
    sterlingHint_ = date + QStringLiteral(" - £") + rateText(rates.sterling());

    Q_EMIT aboutToResetLines();
    lines_.clear();
    Q_EMIT linesReset();
    setCurrentLine(-1);
    Q_EMIT displayChanged();
    Q_EMIT cleared();

    if (display_)
        display_->welcome();
}

void Basket::restore(QList<BasketLine> lines, double indirim, double discount, double discountRate)
{
    Q_EMIT aboutToResetLines();
    lines_ = std::move(lines);
    Q_EMIT linesReset();
    current_ = -2;
    setCurrentLine(lines_.isEmpty() ? -1 : 0);
    indirim_ = indirim;
    discount_ = discount;
    discountRate_ = discountRate;
    ToplamHesapla();
}

} // namespace zelvio::counter
