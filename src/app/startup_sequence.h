#pragma once

#include "session/session.h"

#include <QString>
#include <functional>

namespace zelvio::session {
class AppContext;
}

namespace zelvio::app {

class CommandRegistry;
class TKavrena_Form;

// The steps of the start-up after the connection is open, as calls into the windows that own them.
// Each window plugs its step in; a step left empty is skipped, so the sequence runs while windows
// are still arriving.
struct StartupSteps {
    std::function<void()> resetSaleScreen;      // the counter's SatisTemizle
    std::function<void()> loadSettings;         // settings window Load
    std::function<void()> hideTaskbar;          // kiosk mode on (flag 16)
    std::function<void()> showTaskbar;          // kiosk mode off
    std::function<bool()> login;                // modal login (puts the user into the session); false when cancelled
    std::function<void()> loadCurrencyRates;    // DovizFirstValues
    std::function<void()> resetCompany;         // company window ResetForm
    std::function<void()> buildQuickSaleKeys;   // HizliSatisTuslari
    std::function<void()> resetPermissions;     // the logged-in user's rights into the session
    std::function<bool()> displayInUse;         // customer display selected
    std::function<void()> displayWelcome;       // Display_Welcome
    std::function<void(int)> endProgram;        // end at once
};

// Runs the second half of the start-up in its order: settings flags from the context's settings
// service, the user from its session, the user's rights into the session (the command registry and
// every window follow them from there). Returns false when
// the program is ending (cancelled login, failed lookups); the user has been told where there is
// something to tell.
bool runStartupSecondHalf(TKavrena_Form &form, CommandRegistry &commands, session::AppContext &context,
                          const StartupSteps &steps);

} // namespace zelvio::app
