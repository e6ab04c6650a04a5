#pragma once

#include "app/startup_sequence.h"
#include "datastore/connection_settings.h"

#include <QHash>
#include <QObject>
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
namespace util {
class ErrorLog;
}
} // namespace zelvio

namespace zelvio::app {

class TKavrena_Form;
class TAboutForm;
class TParametreler_Form;
class CounterController;
}
namespace zelvio::platform {
class KioskMode;
class SoundPlayer;
class LoginNameStore;
class ProgramRunner;
}
namespace zelvio::users {
class TLogin_Form;
class TKullanici_Form;
class TKullaniciYetki_Form;
}
namespace zelvio::app {

// The program shell: creates every window once in the fixed order, runs the start-up from a one-shot
// timer after the message loop runs, and shuts down in order. Owned by main(); tests build one on a
// temporary program folder.
class Shell : public QObject {
    Q_OBJECT
public:
    // `sounds` null: the program's real sound player.
    Shell(const QString &programDir, Prompter &prompter, platform::SoundPlayer *sounds = nullptr,
          QObject *parent = nullptr);
    ~Shell() override;

    // Where the last login name is remembered and how other programs are started; set before
    // createWindows() to replace the real ones (tests).
    void setLoginNameStore(platform::LoginNameStore *store) { m_names = store; }
    void setProgramRunner(platform::ProgramRunner *runner) { m_runner = runner; }

    // Creates the windows in the program's order: main window, data module, then the rest.
    void createWindows();
    // Arms the 50 ms start-up timer (the start-up then runs once from the event loop).
    void armStartup();

    // First half of the start-up: layout files, translations, database connection. False when the
    // connection failed (the user has been told and the program is ending).
    bool startupFirstHalf();
    // Second half (settings, login, lookups, permissions …), filled in by the counter shell.
    std::function<void()> startupSecondHalf;

    // The start-up steps as the windows of this build provide them.
    StartupSteps defaultStartupSteps();

    // Closing steps: device steps, then split.ini, sepet.ini and the connection.
    void shutdown();

    // Ends the program at once (after fatal errors). Tests replace it.
    std::function<void(int code)> endProgram;

    // Opens a window of the list by class name; a window still to come says so instead.
    void openWindow(const QString &className);

    // Writes an unhandled error to "Zelvio.Log" and shows it.
    void reportUnhandledError(const QString &message);

    QString programDir() const { return m_dir; }
    TKavrena_Form *mainForm() const { return m_main; }
    datastore::TDM *dm() const { return m_dm; }
    TAboutForm *aboutForm() const { return m_about; }
    TParametreler_Form *parametreler() const { return m_param; }
    CounterController *counter() const { return m_counter; }
    users::TLogin_Form *login() const { return m_login; }
    users::TKullanici_Form *userList() const { return m_users; }
    users::TKullaniciYetki_Form *permissions() const { return m_yetki; }
    const std::vector<QWidget *> &windows() const { return m_windows; }
    QWidget *window(const QString &className) const;
    datastore::ConnectionSettings connectionSettings() const;

    QString basketLayoutFile() const;
    QString splitFile() const;

Q_SIGNALS:
    void started();

private:
    void restoreLayout();
    void wireCommands();
    void loadTranslations();

    QString m_dir;
    Prompter &m_prompter;
    TKavrena_Form *m_main = nullptr;
    datastore::TDM *m_dm = nullptr;
    TAboutForm *m_about = nullptr;
    TParametreler_Form *m_param = nullptr;
    platform::KioskMode *m_kiosk = nullptr;
    CounterController *m_counter = nullptr;
    std::unique_ptr<platform::SoundPlayer> m_ownSounds;
    std::unique_ptr<platform::LoginNameStore> m_ownNames;
    std::unique_ptr<platform::ProgramRunner> m_ownRunner;
    platform::LoginNameStore *m_names = nullptr;
    platform::ProgramRunner *m_runner = nullptr;
    users::TLogin_Form *m_login = nullptr;
    users::TKullanici_Form *m_users = nullptr;
    users::TKullaniciYetki_Form *m_yetki = nullptr;
    platform::SoundPlayer *m_sounds = nullptr;
    std::vector<QWidget *> m_windows;
    QTimer *m_timer = nullptr;
    std::unique_ptr<util::ErrorLog> m_log;
    std::vector<QTranslator *> m_translators;
    bool m_shutDown = false;
    // How each window that the menus open is opened (its Giris); a window without one is still to come.
    QHash<QString, std::function<void()>> m_openers;
};

} // namespace zelvio::app
