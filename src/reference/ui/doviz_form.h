#pragma once

#include "reference/doviz_rates.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class QPushButton;

namespace zelvio::platform {
class HttpClient;
}
namespace zelvio::session {
class AppContext;
}

namespace zelvio::reference {

// The currency rates ("DÖVİZ KURLARI"): selling rates of the dollar, the euro and the pound, kept in
// the one row of `doviz`, fetched from the currency-rate service when the window opens or
// "Serbest Piyasa" is pressed, or typed and saved by hand. The window lives for the whole run and
// its rates are the program's: the counter converts its total with them.
//
// The counter reads the rates that were last loaded, fetched or saved, never a box's unsaved text:
// closing the window without saving puts those rates back into the boxes, and a rate of 0 or less
// typed by hand is refused, so the counter never divides by zero.
class TDoviz_Form : public QDialog {
    Q_OBJECT
public:
    // `http` null: the program's own client (user agent "Zelvio").
    explicit TDoviz_Form(session::AppContext &context, platform::HttpClient *http = nullptr, QWidget *parent = nullptr);
    ~TDoviz_Form() override;

    // Once after login: the boxes at 1, then at the stored rates when there are any.
    void DovizFirstValues();
    // Shows the window with today's date and the stored rates, then asks the service; a service
    // that cannot be reached leaves them as they are and says nothing.
    int Giris();

    void btnSerbestPiyasaClick();
    void btnTamamClick();
    void btnVazgecClick();
    void done(int result) override;

    // The online fetch: today's date and the stored rates first, then the service's rates, stored
    // and shown. An empty or "Warning" reply is shown and stores nothing. With `quiet`, a service that
    // cannot be reached (or answers something unreadable) is not reported. True when new rates came.
    bool fetchRates(bool quiet);

    // The program's current rates and their date as the window shows it.
    const StoredRates &rates() const { return m_rates; }
    QString dateText() const;

    QLineEdit *eDolar = nullptr;
    QLineEdit *eEuro = nullptr;
    QLineEdit *eSterlin = nullptr;
    QLineEdit *eTarih = nullptr;
    QPushButton *btnSerbestPiyasa = nullptr;
    QPushButton *btnTamam = nullptr;
    QPushButton *btnVazgec = nullptr;

Q_SIGNALS:
    // The current rates changed (loaded, fetched or saved).
    void ratesChanged();
    // An online fetch has ended, whatever its outcome.
    void fetchFinished();

private:
    void loadStoredRates();
    bool askService(bool quiet);
    void showRates();
    QLineEdit *rateBox(const QString &name);

    session::AppContext &m_context;
    std::unique_ptr<platform::HttpClient> m_ownHttp;
    platform::HttpClient *m_http = nullptr;
    StoredRates m_rates;
};

} // namespace zelvio::reference
