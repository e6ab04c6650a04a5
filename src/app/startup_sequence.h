#pragma once

#include "app/permissions.h"

#include <QString>
#include <functional>

namespace zelvio {
class Prompter;
namespace datastore {
class TDM;
}
} // namespace zelvio

namespace zelvio::app {

class TKavrena_Form;

// The steps of the start-up after the connection is open, as calls into the windows that own them.
// Each window plugs its step in; a step left empty is skipped, so the sequence runs while windows
// are still arriving.
struct StartupSteps {
    std::function<void()> resetSaleScreen;      // the counter's SatisTemizle
    std::function<void()> loadSettings;         // settings window Load
    std::function<bool(int)> flag;              // settings flag N
    std::function<void()> hideTaskbar;          // kiosk mode on (flag 16)
    std::function<void()> showTaskbar;          // kiosk mode off
    std::function<bool()> login;                // modal login; false when cancelled
    std::function<QString()> loggedInUser;      // as typed in the login window
    std::function<QString(const QString &)> upperCase; // Turkish upper case
    std::function<void()> loadCurrencyRates;    // DovizFirstValues
    std::function<void()> resetCompany;         // company window ResetForm
    std::function<void()> buildQuickSaleKeys;   // HizliSatisTuslari
    std::function<void()> resetPermissions;     // permission editor Reset for the logged-in user
    PermissionTest permission;                  // SetYetki
    std::function<bool()> displayInUse;         // customer display selected
    std::function<void()> displayWelcome;       // Display_Welcome
    std::function<void(int)> endProgram;        // end at once
};

// Runs the second half of the start-up in its order. Returns false when the program is ending
// (cancelled login, failed lookups); the user has been told where there is something to tell.
bool runStartupSecondHalf(TKavrena_Form &form, datastore::TDM &dm, Prompter &prompter, const StartupSteps &steps);

} // namespace zelvio::app
