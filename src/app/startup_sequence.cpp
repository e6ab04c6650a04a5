/*
 * Takes the program from an open connection to a usable counter: reset and settings, login,
 * removal of left-over databases, lookups, then what depends on the user. The order carries
 * meaning, since flags are read after loadSettings and the session's user after login. A cancelled
 * login or a failed lookup leaves through one shared ending; a failed removal does not stop the
 * sequence.
 */
#include "app/startup_sequence.h"
#include "app/command_registry.h"
#include "app/kavrena_form.h"
#include "datastore/dm.h"
#include "datastore/errors.h"
#include "datastore/database_placement.h"
#include "session/app_context.h"
#include "settings/flag_list.h"
#include "util/prompter.h"

#include <QLineEdit>

namespace zelvio::app {

namespace {

// Calling an empty std::function throws std::bad_function_call; the test makes a missing step a
// skipped one.
template <typename F, typename... A>
void call(const F &f, A &&...args)
{
    if (f)
        f(std::forward<A>(args)...);
}

} // namespace

bool runStartupSecondHalf(TKavrena_Form &form, CommandRegistry &commands, session::AppContext &context,
                          const StartupSteps &s)
{
    datastore::TDM &dm = context.dm();
    // Asks the settings service at each call, so the tests after loadSettings see the loaded
    // values.
    const auto flag = [&context](int n) { return context.settings().flag(n); };
    // The taskbar comes back first, because hideTaskbar may have run already and endProgram ends
    // the program at once. Callers still return false in case endProgram comes back, as a test's
    // replacement may.
    auto end = [&](int code) {
        call(s.showTaskbar);
        call(s.endProgram, code);
    };

    call(s.resetSaleScreen);
    call(s.loadSettings);
    if (flag(settings::flag::HideTaskbar))
        call(s.hideTaskbar);

    if (s.login && !s.login()) {
        dm.close();
        end(0);
        return false;
    }
    form.eBarkod->setFocus();

    // Temporary databases of an installation or a restore that was killed before its move would
    // otherwise stay on the server for ever, each as large as a shop.
    try {
        const QStringList dropped = datastore::discardAbandonedTemporaryDatabases(dm.MyCon);
        if (!dropped.isEmpty())
            context.errorLog().write(QStringLiteral("Yarım kalmış kurulumdan kalan geçici veri tabanları silindi: ")
                                     + dropped.join(QStringLiteral(", ")));
    } catch (const std::exception &e) {
        // The counter can work with the left-overs still there, so the failure is only logged.
        context.errorLog().write(QStringLiteral("Geçici veri tabanları silinemedi: ") + QString::fromUtf8(e.what()));
    }

    // The lookups every window relies on; without them the counter cannot work.
    try {
        dm.GetSQL->setSql(QStringLiteral("set @disable_trigger = NULL;"));
        dm.GetSQL->execSql();
        for (datastore::Dataset *d : {dm.mqKdv, dm.mqBirim, dm.mqMarka, dm.mqPlasiyer, dm.mqNPlu, dm.mqFirma}) {
            d->close();
            d->open();
        }
    } catch (const datastore::SilentAbort &) {
        // Caught ahead of the general handler so that the reason shown comes from the data
        // module's last error, not from the exception's own text.
        context.prompter().errorMessage(QStringLiteral("Veri tabanı ile bağlantı kurulamadı. ") + dm.lastErrorText());
        end(1);
        return false;
    } catch (const std::exception &e) {
        context.prompter().errorMessage(QStringLiteral("Veri tabanı ile bağlantı kurulamadı. ")
                                        + QString::fromUtf8(e.what()));
        end(1);
        return false;
    }

    const session::LoggedInUser &user = context.session().user();
    form.fRzStatusUser->setText(user.name);
    // The built-in administrator skips every permission check and alone sees the user definitions.
    commands.showAdministratorCommands(user.administrator);

    call(s.loadCurrencyRates);
    call(s.resetCompany);
    call(s.buildQuickSaleKeys);
    form.PanIskonto->setVisible(!flag(settings::flag::HideDiscount));

    if (!user.administrator)
        call(s.resetPermissions);
    // Set again, since the steps since the first call may have moved the focus.
    form.eBarkod->setFocus();
    if (s.displayInUse && s.displayInUse())
        call(s.displayWelcome);
    return true;
}

} // namespace zelvio::app
