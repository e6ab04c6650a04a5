#pragma once

#include "counter/basket_line.h"
#include "counter/pending_entry.h"
#include "counter/product_row.h"

#include <QList>
#include <QObject>

namespace zelvio {
class Prompter;
}
namespace zelvio::settings {
class FlagList;
}

namespace zelvio::counter {

class CounterSounds;
class CurrencyRates;
class CustomerDisplay;

// What the screen shows beside the lines: the discounts display, the receipt discount, the grand
// total and its three currency texts. A held basket keeps them as they were shown.
struct BasketTotals {
    util::Money indirim;    // eIndirim
    util::Money discount;   // sIskonto
    util::Rate discountRate; // sIskontoOran
    util::Money grandTotal; // eGToplam
    QString usd, euro, sterling;
    bool operator==(const BasketTotals &) const = default;
};

// The sale in progress: its lines, the receipt discount, the totals and the texts the sales screen
// shows for them. The window wires widgets to this object and shows what it holds; every rule of
// adding, totalling, discounting and removing lives here so that tests reach it without a screen.
//
// Amounts are exact (Money, four places) and are rounded only where a rule says so: a new line's
// price, amount and VAT to whole kuruş, the grand total to two places, each once. Number cells hold
// Money and Quantity values; the list's formats turn them into text only when shown.
class Basket : public QObject {
    Q_OBJECT
public:
    // The settings flags are read on every use, so a change in the settings window applies at once.
    Basket(const settings::FlagList &flags, Prompter &prompter, QObject *parent = nullptr);
    ~Basket() override;

    // Collaborators; each may be null, which means silent / no display / all rates 1. The objects
    // must outlive the basket.
    void setSounds(CounterSounds *sounds) { m_sounds = sounds; }
    void setCustomerDisplay(CustomerDisplay *display) { m_display = display; }
    CustomerDisplay *customerDisplay() const { return m_display; }
    void setCurrencyRates(const CurrencyRates *rates) { m_rates = rates; }
    const CurrencyRates *currencyRates() const { return m_rates; }

    // --- lines
    int lineCount() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    const BasketLine &line(int row) const { return m_lines.at(row); }
    const QList<BasketLine> &lines() const { return m_lines; }
    // The line whose barcode cell equals `barcode` exactly, or -1.
    int findLine(const QString &barcode) const;
    // The focused line, -1 for none.
    int currentLine() const { return m_current; }
    void setCurrentLine(int row);
    // Moves the focus `steps` lines down (negative: up), stopping at the first and the last line.
    // With no focused line, a step down starts at the first line and a step up at the last.
    void moveCurrentLine(int steps);

    enum class AddOutcome { Added, Raised, OutOfStock, NoSalePrice };
    // Adds `product` (found under pending.BarkodFind) as a new line, or raises `existingLine` when it
    // is the line of the same barcode (-1 for none). On success the pending quantity and price are
    // used up; on a refusal the message has been shown and nothing changed.
    AddOutcome SepeteEkle(const ProductRow &product, int existingLine, PendingEntry &pending);

    // --- totals
    void ToplamHesapla();
    util::Money KolonToplam(BasketColumn column) const;
    util::Money IskontoMatrah() const;

    // The cashier left the discount amount / rate field with this value (the fields hold two
    // decimals; more are rounded away).
    void discountAmountEntered(util::Money amount);
    void discountRateEntered(util::Rate rate);

    util::Money eGToplam() const { return m_grandTotal; }
    util::Money eIndirim() const { return m_indirim; }
    void setIndirim(util::Money value) { m_indirim = value; }
    util::Money sIskonto() const { return m_discount; }
    util::Rate sIskontoOran() const { return m_discountRate; }
    QString kTopLabel() const { return m_totalLabel; }
    QString lUsd() const { return m_usd; }
    QString lEuro() const { return m_euro; }
    QString lSterlin() const { return m_sterling; }
    // Hints of the currency images, set when a new sale starts.
    QString iDolarHint() const { return m_dollarHint; }
    QString iEuroHint() const { return m_euroHint; }
    QString iSterlinHint() const { return m_sterlingHint; }

    const ItemLabels &labels() const { return m_labels; }
    void setLabels(const ItemLabels &labels);

    // How the customer pays ("Nakit Ödeme", "Kredi Kartı"), as F2 / F3 chose it. Not cleared when a
    // new sale starts: F11 / F12 without a payment key record the next sale with the same payment.
    const QString &payment() const { return m_payment; }
    void setPayment(const QString &payment) { m_payment = payment; }

    // --- removal and reset
    // Delete in the list (or a double-click on the focused line).
    void removeLine(int row);
    // Delete in the entry field: removes the focused line and shows the pending quantity.
    void removeCurrentLineFromEntry(const PendingEntry &pending);
    // Starts a new sale. The window resets its own parts (entry field, change window, receipt panel,
    // return toggle) on the cleared() signal.
    void SatisTemizle(PendingEntry &pending);

    // The values beside the lines as they are now.
    BasketTotals totals() const;
    // A held basket comes back: its lines and the values kept beside them, shown as they were held
    // (a currency rate changed meanwhile does not change the held texts). The grand total is the one
    // of the lines; when it differs from the kept one, everything is recomputed from the lines.
    void restore(QList<BasketLine> lines, const BasketTotals &totals);

Q_SIGNALS:
    void aboutToInsertLine(int row);
    void lineInserted(int row);
    void lineChanged(int row);
    void aboutToRemoveLine(int row);
    void lineRemoved(int row);
    void aboutToResetLines();
    void linesReset();
    void currentLineChanged(int row);
    // Totals, discount, currency texts or item labels changed.
    void displayChanged();
    void cleared();

private:
    void appendLine(const ProductRow &product, util::Quantity quantity, util::Money price);
    void raiseLine(int row, util::Quantity quantity);
    void applyDiscountLimit();

    QString m_payment;
    void resetTotalsTexts();

    const settings::FlagList &m_flags;
    Prompter &m_prompter;
    CounterSounds *m_sounds = nullptr;
    CustomerDisplay *m_display = nullptr;
    const CurrencyRates *m_rates = nullptr;

    QList<BasketLine> m_lines;
    int m_current = -1;
    util::Money m_grandTotal;
    util::Money m_indirim;
    util::Money m_discount;
    util::Rate m_discountRate; // per cent, two decimals
    QString m_totalLabel;
    QString m_usd, m_euro, m_sterling;
    QString m_dollarHint, m_euroHint, m_sterlingHint;
    ItemLabels m_labels;
};

} // namespace zelvio::counter
