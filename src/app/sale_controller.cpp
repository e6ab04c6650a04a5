/*
 * Takes a sale from the choice of payment to an emptied counter. A payment command stores its text
 * in the basket and then either goes straight to finish() or leaves the receipt panel up to wait
 * for one of the two receipt commands. finish() blocks a second run, opens the change window when
 * it is wanted and calls SatisKaydet(), which records first, then prints, then clears. The basket
 * is the shared state throughout: header, receipt and customer display are all read from it, so
 * they must come before the clearing. Clearing comes back as a signal to saleCleared(), which
 * resets the rest for the next sale.
 */
#include "app/sale_controller.h"

#include "app/command_registry.h"
#include "app/counter_controller.h"
#include "app/show_total_command.h"
#include "app/kavrena_form.h"
#include "counter/currency_rates.h"
#include "counter/ui/paraustu_form.h"
#include "datastore/dm.h"
#include "datastore/errors.h"
#include "reportengine/ui/preview_window.h"
#include "sale/info_receipt.h"
#include "sale/print/report_receipt_printer.h"
#include "sale/sale_texts.h"
#include "session/app_context.h"
#include "session/run_command.h"
#include "settings/flag_list.h"
#include "util/prompter.h"

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>

#include <utility>

namespace zelvio::app {

namespace {

// Reads up to the terminating zero, so it only suits zero-terminated texts.
QString text(const char16_t *t) { return QString::fromUtf16(t); }

} // namespace

// The printer gets a callback instead of a previewer, so receiptPreviewer() decides at the moment
// of the call and a previewer set after construction still counts. m_printer is declared after
// m_ownPreviewer and is therefore destroyed before it.
SaleController::SaleController(TKavrena_Form &form, session::AppContext &context, CounterController &counter,
                               CommandRegistry &commands, std::function<counter::TparaustuForm *()> changeWindow,
                               QObject *parent)
    : QObject(parent), m_form(form), m_context(context), m_counter(counter), m_commands(commands),
      m_changeFactory(std::move(changeWindow)), m_recorder(context.dm().MyCon),
      m_printer(std::make_unique<sale::ReportReceiptPrinter>([this]() -> reportengine::ReportPreviewer & { return receiptPreviewer(); }))
{
    using Payment = counter::CustomerDisplay::Payment;
    // Evaluated afresh on each call, so the answer follows the basket; the commands that use it
    // are off while the basket is empty or a sale is being finished.
    const auto lines = [this] { return !m_counter.basket().isEmpty() && !m_finishing; };
    // Does not look at the basket: with no lines these commands still run, and finish() returns
    // without doing anything.
    const auto idle = [this] { return !m_finishing; };
    addCommand(QStringLiteral("aNakit"), QStringLiteral("NAKİT ÖDEME [F2]"), QKeySequence(Qt::Key_F2), m_form.btnNakit,
               lines, [this] { payment(text(sale::kCashPayment), Payment::Cash, m_form.btnNakit); });
    addCommand(QStringLiteral("aKK"), QStringLiteral("KREDİ KARTI [F3]"), QKeySequence(Qt::Key_F3), m_form.btnKK, lines,
               [this] { payment(text(sale::kCardPayment), Payment::Card, m_form.btnKK); });
    // This command and the next set no payment text, so the sale is recorded with whatever text
    // the basket already holds.
    addCommand(QStringLiteral("aBelgesiz"), QStringLiteral("BELGESİZ [F12]"), QKeySequence(Qt::Key_F12),
               m_form.btnBelgesiz, idle, [this] { finish(2); });
    addCommand(QStringLiteral("aBilgiFisi"), QStringLiteral("BİLGİ FİŞİ [F11]"), QKeySequence(Qt::Key_F11),
               m_form.btnBilgiFisi, idle, [this] { finish(1); });
    addCommand(QStringLiteral("aSatisIptal"), QStringLiteral("Satış İptal"), QKeySequence(Qt::Key_Escape),
               m_form.btnSatisIptal, lines, [this] { cancelSale(); });
    // Holds the basket or brings the held one back; always enabled, the held basket says when it
    // cannot.
    addCommand(QStringLiteral("aSepetBeklet"), QStringLiteral("Sepet Beklet [F1]"), QKeySequence(Qt::Key_F1), nullptr,
               {}, [this] { m_counter.SepetBeklet(); });
    // The return toggle: its state is the action's, the button shows it.
    {
        // Built by hand because addCommand() makes no checkable commands and does not keep a
        // button's checked state in step.
        Command c;
        c.id = QStringLiteral("aSatisIade");
        c.caption = QStringLiteral("SATIŞ İADE");
        c.onScreen = true;
        c.checkable = true;
        c.enabled = lines;
        c.run = [] {}; // the toggled state is all there is to it; the sale reads it when recorded
        // The action is looked up by id, so the command has to be added first. returnMode() and
        // saleCleared() use m_iade without a null check.
        m_commands.add(c);
        m_iade = m_commands.action(c.id);
        connect(m_iade, &QAction::toggled, m_form.btnSatisIade, &QPushButton::setChecked);
        // A checkable button has already flipped itself when clicked arrives. From off, a click
        // gives checked = true while the action is still false, so the command is triggered
        // through the registry.
        connect(m_form.btnSatisIade, &QPushButton::clicked, this, [this](bool checked) {
            if (m_iade->isChecked() != checked)
                m_commands.trigger(m_iade->objectName());
            // Puts the button back to the action's state if the trigger did not change it.
            // setChecked() does not emit clicked, so this cannot loop.
            m_form.btnSatisIade->setChecked(m_iade->isChecked());
        });
        connect(m_iade, &QAction::changed, this, [this] { m_form.btnSatisIade->setEnabled(m_iade->isEnabled()); });
    }
    m_showTotal = new ShowTotalCommand(m_form, m_counter.basket(), context.settings(), m_commands, this);

    counter::Basket &b = m_counter.basket();
    // The enabled rules are only looked at when asked, so each change of the lines has to ask;
    // otherwise the payment keys would stay off after the first item.
    const auto update = [this] { m_commands.updateEnabled(); };
    connect(&b, &counter::Basket::lineInserted, this, update);
    connect(&b, &counter::Basket::lineRemoved, this, update);
    connect(&b, &counter::Basket::linesReset, this, update);
    // Recording and cancelling both empty the basket through SatisTemizle(), so the reset hangs on
    // the signal instead of being repeated in each path.
    connect(&b, &counter::Basket::cleared, this, &SaleController::saleCleared);
    m_commands.updateEnabled();
}

SaleController::~SaleController() = default;

QStringList SaleController::commandIds()
{
    return {QStringLiteral("aNakit"),      QStringLiteral("aKK"),          QStringLiteral("aBelgesiz"),
            QStringLiteral("aBilgiFisi"),  QStringLiteral("aSatisIptal"),  QStringLiteral("aSepetBeklet"),
            QStringLiteral("aSatisIade"),  QStringLiteral("actDisplayMusteri")};
}

// Fetches the window once and keeps the pointer without owning it. Until the first call m_change
// is null, which SatisKaydet() and saleCleared() test for.
counter::TparaustuForm &SaleController::changeWindow()
{
    if (!m_change)
        m_change = m_changeFactory();
    return *m_change;
}

// Button and key share one path: a click triggers the command by id in the registry instead of
// calling run directly, so the same checks apply to both.
void SaleController::addCommand(const QString &id, const QString &caption, const QKeySequence &key,
                                QPushButton *button, std::function<bool()> enabled, std::function<void()> run)
{
    Command c;
    c.id = id;
    c.caption = caption;
    c.key = key;
    c.onScreen = true;
    c.enabled = std::move(enabled);
    c.run = std::move(run);
    m_commands.add(c);
    // Without a button, as for aSepetBeklet, there is nothing to keep in step.
    if (!button)
        return;
    QAction *action = m_commands.action(id);
    connect(button, &QPushButton::clicked, this, [this, id] { m_commands.trigger(id); });
    connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    // changed only reports later changes, so the present state is copied once by hand.
    button->setEnabled(action->isEnabled());
}

QString SaleController::paymentText() const { return m_counter.basket().payment(); }

bool SaleController::returnMode() const { return m_iade->isChecked(); }

// The text must be in the basket before finish() runs, because the sale header and the receipt
// read it from there.
void SaleController::payment(const QString &paymentText, counter::CustomerDisplay::Payment kind, QWidget *pressed)
{
    const settings::SettingsService &options = m_context.settings();
    m_counter.basket().setPayment(paymentText);
    // The receipt choice names the payment it records; the text itself is the sale's.
    m_form.panBaski->setToolTip(paymentText);
    if (counter::CustomerDisplay *display = m_counter.basket().customerDisplay())
        display->paymentChosen(kind, m_counter.basket().eGToplam());
    // The order decides when both flags are set: the sale is then finished without a document.
    // With neither set, nothing is recorded yet and the sale waits for the cashier's choice.
    if (options.flag(settings::flag::SaleWithoutDocument))
        finish(2);
    else if (options.flag(settings::flag::PrintInfoReceipt))
        finish(1);
    else
        m_form.showReceiptChoice(pressed);
}

void SaleController::finish(int k)
{
    // Also the only check for an empty basket; SatisKaydet() does not repeat it.
    if (m_finishing || m_counter.basket().isEmpty())
        return;
    m_finishing = true;
    m_commands.updateEnabled();
    // Clears the flag on every way out, including an exception from the recording; otherwise no
    // later sale could be finished.
    const auto done = qScopeGuard([this] { m_finishing = false; });
    m_form.Sepet->setFocus();
    const settings::SettingsService &options = m_context.settings();
    // Runs before the recording because the salesperson and the change are read from this window.
    // A return skips it.
    if (!options.flag(settings::flag::SkipChangeWindow) && !returnMode())
        changeWindow().Giris(m_counter.basket().eGToplam());
    SatisKaydet(k);
}

void SaleController::SatisKaydet(int k)
{
    const settings::SettingsService &options = m_context.settings();
    Prompter &prompter = m_context.prompter();
    // Answering no leaves the basket, payment text and return toggle as they were.
    if (options.flag(settings::flag::ConfirmEachSale) && !prompter.question(text(sale::kConfirmRecord)))
        return;

    // A reference, not a copy: once SatisTemizle() has run, the sold lines can no longer be read
    // through it.
    const counter::Basket &basket = m_counter.basket();
    sale::SaleHeader header;
    header.kind = text(returnMode() ? sale::kReturnKind : sale::kSaleKind);
    header.payment = paymentText();
    // Not shown yet in this run (flag 8, returns only): no salesperson.
    header.salesperson = m_change ? m_change->salesperson() : QString();
    header.user = m_context.session().user().name;
    try {
        m_recorder.record(header, sale::saleRows(basket.lines(), basket.sIskonto()));
    } catch (const datastore::SilentAbort &) {
        // The transaction is rolled back by now and the data module has shown what went wrong; the
        // sale stays on the screen for another try.
        const datastore::TDM &dm = m_context.dm();
        prompter.errorMessage(QStringLiteral("Hata Kodu: %1, Hata Mesajı: %2")
                                  .arg(QString::number(dm.lastErrorNumber()), dm.lastErrorText()));
        // Rethrowing skips the printing and clearing below and hands the same exception to the
        // caller.
        throw;
    }

    // Recorded: nothing after this point may keep the sale on the screen, or it would be recorded
    // twice. A receipt that cannot be printed is reported once the counter is ready again.
    const QString receiptProblem = k == 1 ? printReceipt() : QString();
    if (counter::CustomerDisplay *display = m_counter.basket().customerDisplay()) {
        // The change only when the change window was used for this sale.
        const bool changeShown = m_change && !returnMode() && !options.flag(settings::flag::SkipChangeWindow);
        display->saleCompleted(basket.eGToplam(), changeShown ? m_change->change() : util::Money());
    }
    // Also resets the change window and the return toggle by way of saleCleared(), so the display
    // above had to read both first.
    m_counter.SatisTemizle();
    if (!receiptProblem.isEmpty())
        prompter.errorMessage(text(sale::kReceiptNotPrinted) + QLatin1Char('\n') + receiptProblem);
    // Set only when the receipt's printer was missing; other print failures end with the message
    // above. The exchange empties the member before printing, so these values cannot turn up again
    // with a later sale.
    if (m_unprintedReceipt) {
        // The lines are still in the receipt table; the customer gets the receipt some other way.
        const sale::ReceiptValues values = *std::exchange(m_unprintedReceipt, std::nullopt);
        sale::ReceiptDestination onScreen;
        onScreen.preview = true;
        const QString problem = m_printer->print(receiptTemplate(), m_context.dm().FisPrintT, values, onScreen);
        if (!problem.isEmpty())
            prompter.errorMessage(problem);
    }
}

// Resolved against the program directory, not the working directory: "/till" gives
// "/till/rapor/fis.fr3".
QString SaleController::receiptTemplate() const
{
    return QDir(m_context.programDir()).filePath(QStringLiteral("rapor/fis.fr3"));
}

// A previewer that was set wins; otherwise the program's own window is created at first use and
// kept for later receipts.
reportengine::ReportPreviewer &SaleController::receiptPreviewer()
{
    if (m_previewer)
        return *m_previewer;
    if (!m_ownPreviewer)
        m_ownPreviewer = std::make_unique<reportengine::ui::WindowPreviewer>(m_context.prompter(), &m_form);
    return *m_ownPreviewer;
}

// Returns an empty string on success and the problem as text otherwise. Standard exceptions and
// SilentAbort become text too, since the sale is already recorded and the caller still has to
// clear it.
QString SaleController::printReceipt()
{
    const counter::Basket &basket = m_counter.basket();
    datastore::TDM &dm = m_context.dm();
    m_unprintedReceipt.reset();
    try {
        sale::fillReceiptLines(dm.FisPrintT, basket.lines());
        sale::ReceiptValues values;
        values.company = sale::CompanyData::read(dm.MyCon);
        // A named local, so that the reference below has something to refer to when the basket has
        // no rates.
        const counter::CurrencyRates defaults;
        const counter::CurrencyRates &rates = basket.currencyRates() ? *basket.currencyRates() : defaults;
        values.dollar = rates.dollar();
        values.euro = rates.euro();
        values.sterling = rates.sterling();
        values.grandTotal = basket.eGToplam();
        values.discount = basket.sIskonto();
        values.payment = paymentText();

        sale::ReceiptDestination destination;
        destination.printer = m_context.settings().current().receiptPrinter;
        destination.outputFile = m_receiptFile;
        destination.preview = m_context.settings().flag(settings::flag::PreviewReceipt);
        bool printerMissing = false;
        const QString problem = m_printer->print(receiptTemplate(), dm.FisPrintT, values, destination, &printerMissing);
        // Keeps a copy of the values, since the basket is cleared before the caller shows them in
        // the preview.
        if (!problem.isEmpty() && printerMissing)
            m_unprintedReceipt = values;
        return problem;
    } catch (const datastore::SilentAbort &) {
        return QStringLiteral("Şirket bilgileri okunamadı.");
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

void SaleController::cancelSale()
{
    // The question is asked only when the flag is set; otherwise the sale is dropped at once.
    if (m_context.settings().flag(settings::flag::ConfirmEachSale) &&
        !m_context.prompter().questionDefaultNo(text(sale::kConfirmCancel)))
        return;
    m_counter.SatisTemizle();
}

void SaleController::saleCleared()
{
    // A new sale: no receipt choice, no return, nothing received. The payment text stays.
    m_form.panBaski->hide();
    // Emits toggled if it was on, which also releases the button on the form.
    m_iade->setChecked(false);
    if (m_change)
        m_change->reset();
    m_commands.updateEnabled();
}

} // namespace zelvio::app
