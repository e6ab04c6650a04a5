#pragma once

#include "counter/barcode_entry.h"
#include "counter/basket.h"
#include "counter/basket_table_model.h"
#include "counter/counter_sounds.h"
#include "counter/currency_rates.h"
#include "counter/held_basket.h"
#include "ui/text_fit.h"

#include <QMenu>
#include <QObject>
#include <memory>

namespace zelvio {
class Prompter;
namespace datastore {
class TDM;
}
namespace platform {
class SoundPlayer;
}
namespace session {
class AppContext;
}
namespace settings {
struct Settings;
}
} // namespace zelvio

namespace zelvio::counter {
class CustomerDisplay;
class TForm119;
class TOzelEan_Giris;
} // namespace zelvio::counter

class QDoubleSpinBox;
class QKeyEvent;

namespace zelvio::app {

class TKavrena_Form;

// Connects the counter screen to the sale: the entry field's keys, the basket list, the totals, the
// item labels and the photo panel. Every rule lives in the counter library; this class only moves
// values between it and the widgets.
class CounterController : public QObject, private counter::CounterSounds {
    Q_OBJECT
public:
    // The settings are the context's saved ones (never the settings window's unsaved edits).
    CounterController(TKavrena_Form &form, session::AppContext &context, counter::TOzelEan_Giris *dialog,
                      counter::TForm119 *notice, QObject *parent = nullptr);
    ~CounterController() override;

    counter::Basket &basket() { return m_basket; }
    counter::BarcodeEntry &entry() { return *m_entry; }
    counter::TOzelEan_Giris *quantityDialog() const { return m_dialog; }
    counter::TForm119 *notFoundNotice() const { return m_notice; }
    void setCurrencyRates(const counter::CurrencyRates *rates) { m_basket.setCurrencyRates(rates); }
    // Where the sale shows on the customer's side; null shows nothing. Not owned.
    void setCustomerDisplay(counter::CustomerDisplay *display) { m_basket.setCustomerDisplay(display); }

    // Starts a new sale and clears the screen.
    void SatisTemizle();
    // F1: holds the basket, or brings the held one back.
    counter::HeldBasket::Outcome SepetBeklet();
    counter::HeldBasket &heldBasket() { return m_held; }
    // The keypad: a digit of the next product's quantity, and back to one.
    void keypadDigit(int digit);
    void keypadClear();
    // Enter in the entry field with the field's current text.
    void enterPressed();
    // Shows the photos of a product in the photo panel (all files "foto/<UNIGUID>_*", small, side by
    // side).
    void UrunResimGoster(const QString &uniGuid);
    // "....": the product list as a picker; the chosen product's code is entered as if scanned.
    void productSearch();

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The basket header's column chooser, built afresh for the current settings.
    QMenu &columnChooser();
    bool columnOffered(counter::BasketColumn column) const;
    // Applies what the settings allow to the basket's columns (after a layout was restored, too).
    void applyColumnVisibility();

    // The widest amount the counter is built to show; the total and the amount columns fit it.
    static const QString kLargestAmountText;
    const ui::FittingTextDelegate &numberDelegate() const { return m_numberDelegate; }

Q_SIGNALS:
    // A discount box was entered while the on-screen keyboard setting is on.
    void touchKeyboardRequested();

private:
    void playEmbedded(const QString &resourceName) override;
    void playFile(const QString &fileName) override;
    void beep() override;

    void showTotals();
    void saleScreenCleared();
    bool entryKey(QKeyEvent *key);
    bool discountKey(QDoubleSpinBox *box, QKeyEvent *key);
    void discountEntered(QDoubleSpinBox *box);
    void sizeNumberColumns();

    TKavrena_Form &m_form;
    session::AppContext &m_context;
    datastore::TDM &m_dm;
    const settings::Settings &m_settings;
    Prompter &m_prompter;
    platform::SoundPlayer &m_sounds;
    QString m_dir;
    counter::Basket m_basket;
    std::unique_ptr<counter::BarcodeEntry> m_entry;
    counter::BasketTableModel m_model;
    counter::HeldBasket m_held;
    counter::TOzelEan_Giris *m_dialog = nullptr;
    counter::TForm119 *m_notice = nullptr;
    QMenu m_chooser;
    ui::LabelTextFitter *m_totalFitter = nullptr;
    ui::FittingTextDelegate m_numberDelegate;
    // Enter in a discount box hands the focus back to the entry field; leaving the box applies the
    // discount. Set while that hand-over runs, so the discount is applied exactly once.
    QDoubleSpinBox *m_discountEnter = nullptr;
};

} // namespace zelvio::app
