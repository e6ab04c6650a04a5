#include "app/sale_controller.h"

#include "app/counter_controller.h"
#include "app/kavrena_form.h"
#include "counter/currency_rates.h"
#include "counter/ui/paraustu_form.h"
#include "datastore/dm.h"
#include "datastore/errors.h"
#include "reportengine/ui/preview_window.h"
#include "sale/info_receipt.h"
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

namespace zelvio::app {

namespace {

QString text(const char16_t *t) { return QString::fromUtf16(t); }

} // namespace

SaleController::SaleController(TKavrena_Form &form, session::AppContext &context, CounterController &counter,
                               std::function<counter::TparaustuForm *()> changeWindow, QObject *parent)
    : QObject(parent), m_form(form), m_context(context), m_counter(counter), m_changeFactory(std::move(changeWindow)),
      m_recorder(context.dm().MyCon)
{
    using Payment = counter::CustomerDisplay::Payment;
    m_nakit = addAction(QStringLiteral("aNakit"), QStringLiteral("NAKİT ÖDEME [F2]"), QKeySequence(Qt::Key_F2),
                        [this] { payment(text(sale::kCashPayment), Payment::Cash, m_form.btnNakit); });
    m_kk = addAction(QStringLiteral("aKK"), QStringLiteral("KREDİ KARTI [F3]"), QKeySequence(Qt::Key_F3),
                     [this] { payment(text(sale::kCardPayment), Payment::Card, m_form.btnKK); });
    m_belgesiz = addAction(QStringLiteral("aBelgesiz"), QStringLiteral("BELGESİZ [F12]"), QKeySequence(Qt::Key_F12),
                           [this] { finish(2); });
    m_bilgiFisi = addAction(QStringLiteral("aBilgiFisi"), QStringLiteral("BİLGİ FİŞİ [F11]"),
                            QKeySequence(Qt::Key_F11), [this] { finish(1); });
    m_iptal = addAction(QStringLiteral("aSatisIptal"), QStringLiteral("Satış İptal"), QKeySequence(Qt::Key_Escape),
                        [this] { cancelSale(); });
    // Holds the basket or brings the held one back; always enabled, the held basket says when it
    // cannot. (F9, the total on the customer display, is the display's own command.)
    m_held = addAction(QStringLiteral("aSepetBeklet"), QStringLiteral("Sepet Beklet [F1]"), QKeySequence(Qt::Key_F1),
                       [this] { m_counter.SepetBeklet(); });

    m_iade = new QAction(QStringLiteral("SATIŞ İADE"), &m_form);
    m_iade->setObjectName(QStringLiteral("aSatisIade"));
    m_iade->setCheckable(true);
    connect(m_iade, &QAction::toggled, m_form.btnSatisIade, &QPushButton::setChecked);
    connect(m_form.btnSatisIade, &QPushButton::toggled, m_iade, &QAction::setChecked);

    const std::pair<QPushButton *, QAction *> buttons[] = {{m_form.btnNakit, m_nakit},
                                                           {m_form.btnKK, m_kk},
                                                           {m_form.btnBelgesiz, m_belgesiz},
                                                           {m_form.btnBilgiFisi, m_bilgiFisi},
                                                           {m_form.btnSatisIptal, m_iptal}};
    for (const auto &[button, action] : buttons)
        connect(button, &QPushButton::clicked, action, &QAction::trigger);

    counter::Basket &basket = m_counter.basket();
    connect(&basket, &counter::Basket::lineInserted, this, &SaleController::updateActions);
    connect(&basket, &counter::Basket::lineRemoved, this, &SaleController::updateActions);
    connect(&basket, &counter::Basket::linesReset, this, &SaleController::updateActions);
    connect(&basket, &counter::Basket::cleared, this, &SaleController::saleCleared);
    updateActions();
}

SaleController::~SaleController() = default;

counter::TparaustuForm &SaleController::changeWindow()
{
    if (!m_change)
        m_change = m_changeFactory();
    return *m_change;
}

QAction *SaleController::addAction(const QString &name, const QString &caption, const QKeySequence &key,
                                   const std::function<void()> &handler)
{
    auto *a = new QAction(caption, &m_form);
    a->setObjectName(name);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    m_form.addAction(a);
    connect(a, &QAction::triggered, this, [this, handler] { run(handler); });
    return a;
}

QAction *SaleController::action(const QString &name) const
{
    for (QAction *a : {m_nakit, m_kk, m_belgesiz, m_bilgiFisi, m_iptal, m_iade, m_held}) {
        if (a->objectName() == name)
            return a;
    }
    return nullptr;
}

void SaleController::updateActions()
{
    const bool lines = !m_counter.basket().isEmpty();
    const bool idle = !m_finishing;
    m_nakit->setEnabled(lines && idle);
    m_kk->setEnabled(lines && idle);
    m_belgesiz->setEnabled(idle);
    m_bilgiFisi->setEnabled(idle);
    m_iptal->setEnabled(lines && idle);
    m_iade->setEnabled(lines && idle);
    m_held->setEnabled(true);
    m_form.btnNakit->setEnabled(m_nakit->isEnabled());
    m_form.btnKK->setEnabled(m_kk->isEnabled());
    m_form.btnBelgesiz->setEnabled(m_belgesiz->isEnabled());
    m_form.btnBilgiFisi->setEnabled(m_bilgiFisi->isEnabled());
    m_form.btnSatisIptal->setEnabled(m_iptal->isEnabled());
    m_form.btnSatisIade->setEnabled(m_iade->isEnabled());
}

QString SaleController::paymentText() const { return m_form.panBaski->toolTip(); }

bool SaleController::returnMode() const { return m_iade->isChecked(); }

void SaleController::run(const std::function<void()> &handler)
{
    session::runCommand(m_context, handler);
    updateActions();
    // The keyboard goes back to the entry field, unless the receipt choice is waiting for its key.
    if (!m_form.panBaski->isVisible())
        m_form.eBarkod->setFocus();
}

void SaleController::payment(const QString &paymentText, counter::CustomerDisplay::Payment kind, QWidget *pressed)
{
    const settings::SettingsService &options = m_context.settings();
    m_form.panBaski->setToolTip(paymentText);
    if (counter::CustomerDisplay *display = m_counter.basket().customerDisplay())
        display->paymentChosen(kind, m_counter.basket().eGToplam());
    if (options.flag(settings::flag::SaleWithoutDocument))
        finish(2);
    else if (options.flag(settings::flag::PrintInfoReceipt))
        finish(1);
    else
        m_form.showReceiptChoice(pressed);
}

void SaleController::finish(int k)
{
    if (m_finishing || m_counter.basket().isEmpty())
        return;
    m_finishing = true;
    updateActions();
    const auto done = qScopeGuard([this] { m_finishing = false; });
    m_form.Sepet->setFocus();
    const settings::SettingsService &options = m_context.settings();
    if (!options.flag(settings::flag::SkipChangeWindow) && !returnMode())
        changeWindow().Giris(m_counter.basket().eGToplam());
    SatisKaydet(k);
}

void SaleController::SatisKaydet(int k)
{
    const settings::SettingsService &options = m_context.settings();
    Prompter &prompter = m_context.prompter();
    if (options.flag(settings::flag::ConfirmEachSale) && !prompter.question(text(sale::kConfirmRecord)))
        return;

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
    m_counter.SatisTemizle();
    if (!receiptProblem.isEmpty())
        prompter.errorMessage(text(sale::kReceiptNotPrinted) + QLatin1Char('\n') + receiptProblem);
}

QString SaleController::printReceipt()
{
    const counter::Basket &basket = m_counter.basket();
    datastore::TDM &dm = m_context.dm();
    try {
        sale::fillReceiptLines(dm.FisPrintT, basket.lines());
        sale::ReceiptValues values;
        values.company = sale::CompanyData::read(dm.MyCon);
        const counter::CurrencyRates defaults;
        const counter::CurrencyRates &rates = basket.currencyRates() ? *basket.currencyRates() : defaults;
        values.dollar = rates.dollar();
        values.euro = rates.euro();
        values.sterling = rates.sterling();
        values.grandTotal = basket.eGToplam();
        values.discount = basket.sIskonto();
        values.payment = paymentText();

        reportengine::ReportPreviewer *previewer = nullptr;
        if (m_context.settings().flag(settings::flag::PreviewReceipt)) {
            if (!m_previewer && !m_ownPreviewer)
                m_ownPreviewer = std::make_unique<reportengine::ui::WindowPreviewer>(m_context.prompter(), &m_form);
            previewer = m_previewer ? m_previewer : m_ownPreviewer.get();
        }
        return sale::printInfoReceipt(QDir(m_context.programDir()).filePath(QStringLiteral("rapor/fis.fr3")),
                                      dm.FisPrintT, values, m_context.settings().current().receiptPrinter,
                                      m_receiptFile, previewer);
    } catch (const datastore::SilentAbort &) {
        return QStringLiteral("Şirket bilgileri okunamadı.");
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

void SaleController::cancelSale()
{
    if (m_context.settings().flag(settings::flag::ConfirmEachSale) &&
        !m_context.prompter().question(text(sale::kConfirmCancel)))
        return;
    m_counter.SatisTemizle();
}

void SaleController::saleCleared()
{
    // A new sale: no receipt choice, no return, nothing received. The payment text stays.
    m_form.panBaski->hide();
    m_iade->setChecked(false);
    if (m_change)
        m_change->reset();
    updateActions();
}

} // namespace zelvio::app
