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

// The sale in progress: its lines, the receipt discount, the totals and the texts the sales screen
// shows for them. The window wires widgets to this object and shows what it holds; every rule of
// adding, totalling, discounting and removing lives here so that tests reach it without a screen.
//
// Number cells are numbers; the list's formats turn them into text only when shown.
class Basket : public QObject {
    Q_OBJECT
public:
    // The settings flags are read on every use, so a change in the settings window applies at once.
    Basket(const settings::FlagList &flags, Prompter &prompter, QObject *parent = nullptr);
    ~Basket() override;

    // Collaborators; each may be null, which means silent / no display / all rates 1. The objects
    // must outlive the basket.
    void setSounds(CounterSounds *sounds) { sounds_ = sounds; }
    void setCustomerDisplay(CustomerDisplay *display) { display_ = display; }
    void setCurrencyRates(const CurrencyRates *rates) { rates_ = rates; }

    // --- lines
    int lineCount() const { return int(lines_.size()); }
    bool isEmpty() const { return lines_.isEmpty(); }
    const BasketLine &line(int row) const { return lines_.at(row); }
    const QList<BasketLine> &lines() const { return lines_; }
    // The line whose barcode cell equals `barcode` exactly, or -1.
    int findLine(const QString &barcode) const;
    // The focused line, -1 for none.
    int currentLine() const { return current_; }
    void setCurrentLine(int row);

    enum class AddOutcome { Added, Raised, OutOfStock, NoSalePrice };
    // Adds `product` (found under pending.BarkodFind) as a new line, or raises `existingLine` when it
    // is the line of the same barcode (-1 for none). On success the pending quantity and price are
    // used up; on a refusal the message has been shown and nothing changed.
    AddOutcome SepeteEkle(const ProductRow &product, int existingLine, PendingEntry &pending);

    // --- totals
    void ToplamHesapla();
    double KolonToplam(BasketColumn column) const;
    double IskontoMatrah() const;

    // The cashier left the discount amount / rate field with this value.
    void discountAmountEntered(double amount);
    void discountRateEntered(double rate);

    double eGToplam() const { return grandTotal_; }
    double eIndirim() const { return indirim_; }
    void setIndirim(double value) { indirim_ = value; }
    double sIskonto() const { return discount_; }
    double sIskontoOran() const { return discountRate_; }
    QString kTopLabel() const { return totalLabel_; }
    QString lUsd() const { return usd_; }
    QString lEuro() const { return euro_; }
    QString lSterlin() const { return sterling_; }
    // Hints of the currency images, set when a new sale starts.
    QString iDolarHint() const { return dollarHint_; }
    QString iEuroHint() const { return euroHint_; }
    QString iSterlinHint() const { return sterlingHint_; }

    const ItemLabels &labels() const { return labels_; }
    void setLabels(const ItemLabels &labels);

    // --- removal and reset
    // Delete in the list (or a double-click on the focused line).
    void removeLine(int row);
    // Delete in the entry field: removes the focused line and shows the pending quantity.
    void removeCurrentLineFromEntry(const PendingEntry &pending);
    // Starts a new sale. The window resets its own parts (entry field, change window, receipt panel,
    // return toggle) on the cleared() signal.
    void SatisTemizle(PendingEntry &pending);

    // A held basket comes back: its lines and the values kept beside them.
    void restore(QList<BasketLine> lines, double indirim, double discount, double discountRate);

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
    void appendLine(const ProductRow &product, double quantity, double price);
    void raiseLine(int row, double quantity);
    void applyDiscountLimit();
    void resetTotalsTexts();
    QString currencyText(double total, double rate) const;

    const settings::FlagList &flags_;
    Prompter &prompter_;
    CounterSounds *sounds_ = nullptr;
    CustomerDisplay *display_ = nullptr;
    const CurrencyRates *rates_ = nullptr;

    QList<BasketLine> lines_;
    int current_ = -1;
    double grandTotal_ = 0;
    double indirim_ = 0;
    double discount_ = 0;
    double discountRate_ = 0;
    QString totalLabel_;
    QString usd_, euro_, sterling_;
    QString dollarHint_, euroHint_, sterlingHint_;
    ItemLabels labels_;
};

} // namespace zelvio::counter
