#pragma once

#include "app/startup_sequence.h"
#include "datastore/connection_settings.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QTimer;
class QTranslator;
class QWidget;

namespace zelvio {
class Prompter;
namespace datastore {
class TDM;
}
} // namespace zelvio
namespace zelvio::platform {
class KioskMode;
class SoundPlayer;
class LoginNameStore;
class ProgramRunner;
} // namespace zelvio::platform
namespace zelvio::devices {
class DeviceService;
}
namespace zelvio::session {
class AppContext;
class TransactionAwarePrompter;
} // namespace zelvio::session
namespace zelvio::ui {
class TouchKeyboard;
}
namespace zelvio::users {
class TLogin_Form;
class TKullanici_Form;
class TKullaniciYetki_Form;
} // namespace zelvio::users

namespace zelvio::app {

class TKavrena_Form;
class TAboutForm;
class TParametreler_Form;
class CounterController;
class PoleDisplayAdapter;
class DovizCurrencyRates;
class SaleController;
class QuickSaleKeys;
class CommandRegistry;
class WindowRegistry;

// The program shell: creates the main window, the data module and the application context, lists
// the program's windows and commands, creates the windows the start-up needs (in the program's
// order; the others when first opened), runs the start-up from a one-shot timer once the message loop
// runs, and shuts down in order. Owned by main(); tests build one on a temporary program folder.
class Shell : public QObject {
    Q_OBJECT
public:
    // `prompter` shows the boxes (the shell puts its transaction guard in front of it); `sounds` null:
    // the program's real sound player.
    Shell(const QString &programDir, Prompter &prompter, platform::SoundPlayer *sounds = nullptr,
          QObject *parent = nullptr);
    ~Shell() override;

    // Where the last login name is remembered and how other programs are started; set before
    // createWindows() to replace the real ones (tests).
    void setLoginNameStore(platform::LoginNameStore *store) { m_names = store; }
    void setProgramRunner(platform::ProgramRunner *runner) { m_runner = runner; }

    // Main window, data module and context, the registries, and the windows the start-up needs.
    void createWindows();
    // Arms the 50 ms start-up timer (the start-up then runs once from the event loop).
    void armStartup();

    // First half of the start-up: layout files, translations, database connection. False when the
    // connection failed (the user has been told and the program is ending).
    bool startupFirstHalf();
    // Second half (settings, login, lookups, permissions …); replaced in tests.
    std::function<void()> startupSecondHalf;

    // The start-up steps as the windows of this build provide them.
    StartupSteps defaultStartupSteps();

    // Closing steps: device steps, then split.ini, sepet.ini and the connection.
    void shutdown();

    // Ends the program at once (after fatal errors). Tests replace it.
    std::function<void(int code)> endProgram;

    // Writes an unhandled error to "Zelvio.Log" and shows it (the application's last resort).
    void reportUnhandledError(const QString &message);

    QString programDir() const { return m_dir; }
    TKavrena_Form *mainForm() const { return m_main; }
    datastore::TDM *dm() const { return m_dm.get(); }
    session::AppContext &context() const { return *m_context; }
    CommandRegistry &commands() const { return *m_commands; }
    WindowRegistry &windowRegistry() const { return *m_windowRegistry; }
    CounterController *counter() const { return m_counter; }
    // The customer display's and the scale's ports, for the whole run.
    devices::DeviceService &devices() const { return *m_devices; }
    // What the counter tells the customer display.
    PoleDisplayAdapter &customerDisplay() const { return *m_display; }
    SaleController *sale() const { return m_sale; }
    QuickSaleKeys *quickSaleKeys() const { return m_quickKeys; }
    TParametreler_Form *parametreler() const;
    users::TLogin_Form *login() const;
    users::TKullaniciYetki_Form *permissions() const;
    // Created on first use, like opening them does.
    TAboutForm *aboutForm() const;
    users::TKullanici_Form *userList() const;
    // The on-screen keyboard (settings flag 9): the login window, the main window after login and the
    // discount boxes ask for it. Made on first use.
    ui::TouchKeyboard &touchKeyboard();
    // The windows created so far, the main window first, in the order they were created.
    std::vector<QWidget *> windows() const;
    datastore::ConnectionSettings connectionSettings() const;

    QString basketLayoutFile() const;
    QString splitFile() const;

Q_SIGNALS:
    void started();

private:
    void restoreLayout();
    // The sale on the counter and a held basket end with the program: asked first when there is one.
    bool mayEndProgram();
    void connectDevices();
    void loadTranslations();

    QString m_dir;
    std::unique_ptr<session::TransactionAwarePrompter> m_prompter;
    std::unique_ptr<datastore::TDM> m_dm;
    std::unique_ptr<platform::SoundPlayer> m_ownSounds;
    std::unique_ptr<platform::LoginNameStore> m_ownNames;
    std::unique_ptr<platform::ProgramRunner> m_ownRunner;
    platform::SoundPlayer *m_sounds = nullptr;
    platform::LoginNameStore *m_names = nullptr;
    platform::ProgramRunner *m_runner = nullptr;
    std::unique_ptr<session::AppContext> m_context;
    // Destroyed before the context (reverse order), after the counter (deleted by hand).
    std::unique_ptr<devices::DeviceService> m_devices;
    std::unique_ptr<PoleDisplayAdapter> m_display;
    std::unique_ptr<WindowRegistry> m_windowRegistry;
    std::unique_ptr<CommandRegistry> m_commands;
    TKavrena_Form *m_main = nullptr;
    platform::KioskMode *m_kiosk = nullptr;
    CounterController *m_counter = nullptr;
    std::unique_ptr<DovizCurrencyRates> m_rates; // the counter reads the rates window through it
    SaleController *m_sale = nullptr;
    QuickSaleKeys *m_quickKeys = nullptr;
    QTimer *m_timer = nullptr;
    QPointer<ui::TouchKeyboard> m_keyboard;
    std::vector<QTranslator *> m_translators;
    bool m_shutDown = false;
    bool m_endConfirmed = false; // "İŞ SONU" has asked already
};

} // namespace zelvio::app
