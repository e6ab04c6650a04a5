/*
 * Loads, fetches, edits and saves the program's three currency rates. m_rates holds the current
 * ones and the boxes are mostly a view of it: loadStoredRates() fills it from the database,
 * askService() from the service's reply and btnTamamClick() from typed text. Fetched and typed
 * rates go to the database first and reach m_rates only when that write succeeded; ratesChanged()
 * then tells listeners. Closing the window by any button runs done(), which refills the boxes from
 * m_rates.
 */
#include "reference/ui/doviz_form.h"
#include "reference/rates_reply.h"
#include "reference/reference_texts.h"

#include "datastore/dm.h"
#include "platform/qt_http_client.h"
#include "session/app_context.h"
#include "session/run_command.h"
#include "util/date_text.h"
#include "util/prompter.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zelvio::reference {

namespace {

// Used for rates shown from m_rates; freshly fetched ones keep the service's own digits until the
// next showRates().
constexpr int kRateDecimals = 5;
// The service is asked while the user waits for the window; a dead line must not hold it longer.
constexpr int kTimeoutMs = 10000;

// Shows the wait cursor for as long as the object lives, so it is put back on every way out of the
// scope, an exception included. Qt stacks override cursors and each set needs one restore; a copy
// would restore twice, hence no copying.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

QString rateText(util::Rate rate) { return rate.toDisplay(kRateDecimals); }

} // namespace

TDoviz_Form::TDoviz_Form(session::AppContext &context, platform::HttpClient *http, QWidget *parent)
    : QDialog(parent), m_context(context), m_http(http)
{
    // A client passed in stays the caller's and must outlive this window. Only the one made here
    // is owned, through m_ownHttp.
    if (!m_http) {
        m_ownHttp = std::make_unique<platform::QtHttpClient>(QByteArrayLiteral("Zelvio"));
        m_http = m_ownHttp.get();
    }
    setObjectName(QStringLiteral("TDoviz_Form"));
    setWindowTitle(QStringLiteral("DÖVİZ KURLARI"));
    setModal(true);

    auto *form = new QFormLayout;
    eDolar = rateBox(QStringLiteral("eDolar"));
    eEuro = rateBox(QStringLiteral("eEuro"));
    eSterlin = rateBox(QStringLiteral("eSterlin"));
    eTarih = new QLineEdit(this);
    eTarih->setObjectName(QStringLiteral("eTarih"));
    eTarih->setReadOnly(true);
    form->addRow(QStringLiteral("($) Dolar"), eDolar);
    form->addRow(QStringLiteral("(€) Euro"), eEuro);
    form->addRow(QStringLiteral("(£) Sterlin"), eSterlin);
    form->addRow(QStringLiteral("Kur Tarihi"), eTarih);

    btnSerbestPiyasa = new QPushButton(QStringLiteral("Serbest Piyasa"), this);
    btnSerbestPiyasa->setObjectName(QStringLiteral("btnSerbestPiyasa"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // the focused one. With this off here and on btnVazgec, Enter stays with btnTamam.
    btnSerbestPiyasa->setAutoDefault(false);
    btnTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setDefault(true);
    btnVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    btnVazgec->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnSerbestPiyasa);
    buttons->addStretch();
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnVazgec);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(btnSerbestPiyasa, &QPushButton::clicked, this, &TDoviz_Form::btnSerbestPiyasaClick);
    connect(btnTamam, &QPushButton::clicked, this, &TDoviz_Form::btnTamamClick);
    connect(btnVazgec, &QPushButton::clicked, this, &TDoviz_Form::btnVazgecClick);
}

// Defined here because the header only forward-declares HttpClient, and unique_ptr needs the
// complete type to delete it.
TDoviz_Form::~TDoviz_Form() = default;

// The box starts at a default Rate, the limit that a usable rate must exceed elsewhere in this
// class; showRates() replaces it.
QLineEdit *TDoviz_Form::rateBox(const QString &name)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setText(rateText(util::Rate()));
    return box;
}

QString TDoviz_Form::dateText() const { return eTarih->text(); }

void TDoviz_Form::showRates()
{
    eDolar->setText(rateText(m_rates.dollar));
    eEuro->setText(rateText(m_rates.euro));
    eSterlin->setText(rateText(m_rates.sterling));
}

// Works on a local copy, so a read that throws leaves m_rates and the boxes as they were. Without
// a stored row the StoredRates defaults are taken.
void TDoviz_Form::loadStoredRates()
{
    StoredRates rates;
    if (const auto stored = readStoredRates(m_context.dm().MyCon)) {
        rates = *stored;
        // A row edited by hand in the database must not make the counter divide by zero.
        for (util::Rate *r : {&rates.dollar, &rates.euro, &rates.sterling}) {
            // A stored 0 or -2 becomes 1 while the other rates keep their values. Only the copy in
            // memory changes, not the row.
            if (*r <= util::Rate())
                *r = util::Rate::fromInt(1);
        }
    }
    m_rates = rates;
    showRates();
    Q_EMIT ratesChanged();
}

// The defaults go in before the read, so they remain in m_rates and the boxes if the read fails.
void TDoviz_Form::DovizFirstValues()
{
    m_rates = StoredRates();
    showRates();
    session::runCommand(m_context, [this] { loadStoredRates(); });
}

// Going back to the stored rates first drops any unsaved typing, so a service that gives nothing
// leaves the window on what the database holds. If that load fails, the service is not asked.
bool TDoviz_Form::fetchRates(bool quiet)
{
    eTarih->setText(m_context.session().now().date().toString(QStringLiteral("dd.MM.yyyy")));
    m_rates = StoredRates();
    showRates();
    if (!session::runCommand(m_context, [this] { loadStoredRates(); }))
        return false;
    const bool fetched = askService(quiet);
    Q_EMIT fetchFinished();
    return fetched;
}

// Every return of false leaves m_rates at the stored rates that fetchRates() has just loaded.
// `quiet` also silences an unusable address, but not a failed write.
bool TDoviz_Form::askService(bool quiet)
{
    Prompter &prompter = m_context.prompter();
    const QUrl url = ratesEndpoint(m_context.programFile(QStringLiteral("Parametreler.ini")));
    if (url.isEmpty()) {
        if (!quiet)
            prompter.errorMessage(QStringLiteral("Döviz kurları adresi geçersiz (Parametreler.ini, [Doviz] KurAdresi)."));
        return false;
    }
    platform::HttpResponse response;
    {
        // The inner block ends the wait cursor before a message box can come up below.
        WaitCursor wait;
        response = m_http->get(url, {{QByteArrayLiteral("Accept"), QByteArrayLiteral("text/html, */*")}}, kTimeoutMs);
    }
    if (!response.ok()) {
        if (!quiet)
            prompter.errorMessage(response.errorText);
        return false;
    }

    const RatesReply reply = readRatesReply(response.body);
    switch (reply.kind) {
    case RatesReply::Kind::Empty:
        prompter.errorMessage(text::ratesNotReceived());
        return false;
    case RatesReply::Kind::Warning:
        prompter.errorMessage(reply.text);
        return false;
    case RatesReply::Kind::Unreadable:
        if (!quiet)
            prompter.errorMessage(text::ratesUnreadable());
        return false;
    // The only kind that goes on. The other kinds have taken out replies with a missing rate or
    // one that is not positive, so no further check is made here.
    case RatesReply::Kind::Rates:
        break;
    }

    // The service's texts are stored as they came (they are numbers with "." already).
    if (!session::runCommand(m_context, [&] {
            writeRates(m_context.dm().MyCon, reply.date, reply.dollarText, reply.euroText, reply.sterlingText);
        }))
        return false;
    // Set only after the write succeeded, so a refused write leaves the stored rates current.
    m_rates.date = reply.date;
    m_rates.dollar = reply.dollar;
    m_rates.euro = reply.euro;
    m_rates.sterling = reply.sterling;
    // Works on a copy, since replace() changes the string in place: "28.75" is shown as "28,75"
    // and the reply keeps its point.
    const auto shown = [](const QString &received) { return QString(received).replace(QLatin1Char('.'), QLatin1Char(',')); };
    eDolar->setText(shown(reply.dollarText));
    eEuro->setText(shown(reply.euroText));
    eSterlin->setText(shown(reply.sterlingText));
    Q_EMIT ratesChanged();
    return true;
}

int TDoviz_Form::Giris()
{
    // The window comes up at once with the stored rates; the service is asked once it shows.
    eTarih->setText(m_context.session().now().date().toString(QStringLiteral("dd.MM.yyyy")));
    // The timer can fire only when the event loop started by exec() runs, by which time the window
    // is showing. If it has been closed again by then, isVisible() skips the request.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            fetchRates(true);
    });
    eDolar->setFocus();
    return exec();
}

void TDoviz_Form::btnSerbestPiyasaClick() { fetchRates(false); }

void TDoviz_Form::btnTamamClick()
{
    StoredRates typed;
    // Leaving the lambda early still counts as a successful command, so a rate of 0 or less is
    // reported through this pointer, apart from text that could not be read.
    QLineEdit *refused = nullptr;
    const bool read = session::runCommand(m_context, [&] {
        const std::pair<QLineEdit *, util::Rate *> boxes[] = {
            {eDolar, &typed.dollar}, {eEuro, &typed.euro}, {eSterlin, &typed.sterling}};
        // Stops at the first refused box: with 0 for the dollar and -1 for the euro, only the
        // dollar is reported and selected.
        for (const auto &[box, rate] : boxes) {
            *rate = util::Rate::parseDisplay(box->text());
            if (*rate <= util::Rate()) {
                refused = box;
                return;
            }
        }
        typed.date = util::TarihRotate(eTarih->text());
    });
    if (!read)
        return; // the text that is no number or date has been named
    if (refused) {
        m_context.prompter().errorMessage(text::rateNotPositive());
        refused->setFocus();
        refused->selectAll();
        return;
    }

    const bool saved = session::runCommand(m_context, [&] {
        writeRates(m_context.dm().MyCon, typed.date, typed.dollar.toDbText(), typed.euro.toDbText(),
                   typed.sterling.toDbText());
    });
    if (saved) {
        // Must happen before accept(), which ends in done(): that refills the boxes from m_rates.
        // After a failed save they therefore return to the previous rates.
        m_rates.dollar = typed.dollar;
        m_rates.euro = typed.euro;
        m_rates.sterling = typed.sterling;
        m_rates.date = typed.date;
        Q_EMIT ratesChanged();
    }
    // Saved or not (the reason has been shown), the window closes.
    accept();
}

void TDoviz_Form::btnVazgecClick() { reject(); }

// accept() and reject() both end here, and so do Esc and the title bar's close button, which
// QDialog turns into reject().
void TDoviz_Form::done(int result)
{
    // The boxes show the program's rates again, not what was typed and left unsaved.
    showRates();
    QDialog::done(result);
}

} // namespace zelvio::reference
