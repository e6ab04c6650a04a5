#pragma once

#include "counter/customer_display.h"
#include "sale/info_receipt.h"
#include "sale/sale_recorder.h"

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QPushButton;

namespace zelvio::counter {
class TparaustuForm;
}
namespace zelvio::reportengine {
class ReportPreviewer;
}
namespace zelvio::sale {
class ReceiptPrinter;
}
namespace zelvio::session {
class AppContext;
}

namespace zelvio::app {

class CommandRegistry;
class CounterController;
class ShowTotalCommand;
class TKavrena_Form;

// The end of a sale on the counter screen: cash or card, the receipt choice, the change window,
// recording, the info receipt, cancelling and the customer-return toggle. Its keys are commands of
// the one registry (enabled by the registry from their permission and the rules here); a disabled
// one lets its key through to the focused field (Esc on an empty basket reaches the entry field).
// Every command runs through the command boundary, so a failed recording is reported after its
// rollback and the sale stays as it was.
class SaleController : public QObject {
    Q_OBJECT
public:
    // `changeWindow` gives the change window; it is asked for when the window is first needed.
    SaleController(TKavrena_Form &form, session::AppContext &context, CounterController &counter,
                   CommandRegistry &commands, std::function<counter::TparaustuForm *()> changeWindow,
                   QObject *parent = nullptr);
    ~SaleController() override;

    // The commands it adds to the registry: aNakit (F2), aKK (F3), aBelgesiz (F12), aBilgiFisi (F11),
    // aSatisIptal (Esc), aSatisIade (the return toggle), aSepetBeklet (F1), actDisplayMusteri (F9).
    static QStringList commandIds();

    // The payment text of the current sale (kept in the basket, across sales; the receipt panel's hint
    // only shows it).
    QString paymentText() const;
    bool returnMode() const;

    // Records the sale: k = 1 with the info receipt, k = 2 without a document. Throws what the
    // recording threw, after the rollback (callers run it inside the command boundary).
    void SatisKaydet(int k);

    counter::TparaustuForm &changeWindow();
    sale::SaleRecorder &recorder() { return m_recorder; }

    // The preview of the info receipt (settings flag 5); null: the program's preview window.
    void setReceiptPreviewer(reportengine::ReportPreviewer *previewer) { m_previewer = previewer; }
    // Prints receipts into this PDF file instead of the receipt printer (tests; a till without a
    // printer). Empty: the printer of the settings.
    void setReceiptFile(const QString &path) { m_receiptFile = path; }

private:
    void addCommand(const QString &id, const QString &caption, const QKeySequence &key, QPushButton *button,
                    std::function<bool()> enabled, std::function<void()> run);
    void payment(const QString &text, counter::CustomerDisplay::Payment kind, QWidget *pressed);
    void finish(int k);
    void cancelSale();
    QString printReceipt();
    QString receiptTemplate() const;
    // Where the info receipt is shown on screen.
    reportengine::ReportPreviewer &receiptPreviewer();
    void saleCleared();

    TKavrena_Form &m_form;
    session::AppContext &m_context;
    CounterController &m_counter;
    CommandRegistry &m_commands;
    std::function<counter::TparaustuForm *()> m_changeFactory;
    counter::TparaustuForm *m_change = nullptr;
    sale::SaleRecorder m_recorder;
    reportengine::ReportPreviewer *m_previewer = nullptr;
    std::unique_ptr<reportengine::ReportPreviewer> m_ownPreviewer;
    std::unique_ptr<sale::ReceiptPrinter> m_printer;
    QString m_receiptFile;
    // The receipt of the sale just recorded when its printer is not installed: shown in the preview
    // after the message, so it can be printed elsewhere or saved.
    std::optional<sale::ReceiptValues> m_unprintedReceipt;
    // Set while a sale is being finished: a second F11/F12 (key repeat, a double click) that arrives
    // meanwhile must not record it again.
    bool m_finishing = false;
    QAction *m_iade = nullptr;
    ShowTotalCommand *m_showTotal = nullptr;
};

} // namespace zelvio::app
