#pragma once

#include "counter/customer_display.h"

namespace zelvio::devices {
class PoleDisplay;
}
namespace zelvio::session {
class AppContext;
}

namespace zelvio::app {

// The counter's customer display: hands each occasion of the sale to the pole display of the
// context's device service, which knows whether the display is in use and reachable. Without a
// device service (a test, a tool) nothing is shown.
//
// The company name is read afresh for the routines that show it, so an edit of the company data
// shows at the next greeting.
class PoleDisplayAdapter : public counter::CustomerDisplay {
public:
    explicit PoleDisplayAdapter(session::AppContext &context);

    void productAdded(const QString &name, util::Quantity quantity, const QString &unitShort,
                      util::Money lineAmount) override;
    void totalsRecomputed(util::Money total) override;
    void showTotal(util::Money total) override;
    void paymentChosen(Payment payment, util::Money total) override;
    void saleCompleted(util::Money total, util::Money change) override;
    void greetNextCustomer() override;
    // The main window is closing: "KASA KAPALI".
    void tillClosing();

private:
    // The display, with its texts brought up to date; null without a device service.
    devices::PoleDisplay *display(bool refreshTexts = false);

    session::AppContext &m_context;
};

} // namespace zelvio::app
