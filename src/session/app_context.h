#pragma once

#include "session/scale_weight.h"
#include "session/session.h"
#include "session/transaction_aware_prompter.h"
#include "settings/settings_service.h"
#include "util/error_log.h"

#include <QString>
#include <memory>

namespace zelvio {
class Prompter;
}
namespace zelvio::datastore {
class TDM;
}
namespace zelvio::devices {
class DeviceService;
}
namespace zelvio::platform {
class ProgramRunner;
class SoundPlayer;
} // namespace zelvio::platform

namespace zelvio::session {

// The program's runtime state in one place. The shell builds it at start-up and every window takes
// it in its constructor; nothing of it lives in a global or on a window:
//   session()    the data module and its connection, the logged-in user, the permission test, the clock
//   settings()   the saved settings and their "changed" signal
//   scale()      the scale's current weight, set by the scale reader, read by the barcode entry
//   devices()    the customer display's and the scale's ports (null where a program or a test runs
//                without them)
//   prompter()   message boxes (never while a transaction is open, see TransactionAwarePrompter)
//   sounds(), programs(), programDir(), errorLog()
//
// The context does not own the data module, the prompter or the platform services it is given; they
// must outlive it.
class AppContext {
public:
    AppContext(datastore::TDM &dm, TransactionAwarePrompter &prompter, platform::SoundPlayer &sounds,
               platform::ProgramRunner &programs, const QString &programDir);
    ~AppContext();
    AppContext(const AppContext &) = delete;
    AppContext &operator=(const AppContext &) = delete;

    Session &session() { return *m_session; }
    const Session &session() const { return *m_session; }
    datastore::TDM &dm() const { return m_dm; }
    settings::SettingsService &settings() { return *m_settings; }
    const settings::SettingsService &settings() const { return *m_settings; }
    ScaleWeight &scale() { return *m_scale; }
    // Set by the shell, which owns the service; the session library does not use it itself.
    devices::DeviceService *devices() const { return m_devices; }
    void setDevices(devices::DeviceService *devices) { m_devices = devices; }
    Prompter &prompter() { return m_prompter; }
    TransactionAwarePrompter &transactionAwarePrompter() { return m_prompter; }
    platform::SoundPlayer &sounds() { return m_sounds; }
    platform::ProgramRunner &programs() { return m_programs; }

    // The folder of the executable, where the settings, layouts, sounds, reports and the log live.
    const QString &programDir() const { return m_dir; }
    QString programFile(const QString &name) const;

    util::ErrorLog &errorLog() { return *m_log; }
    // An error nobody expected: written to "Zelvio.Log", then shown.
    void reportUnhandledError(const QString &message);
    // A mistake of the program itself (a box while a transaction is open …): written to the log and
    // to the developer's console; the user is not bothered with it.
    void logProgrammingError(const QString &what);

private:
    datastore::TDM &m_dm;
    TransactionAwarePrompter &m_prompter;
    platform::SoundPlayer &m_sounds;
    platform::ProgramRunner &m_programs;
    QString m_dir;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<settings::SettingsService> m_settings;
    std::unique_ptr<ScaleWeight> m_scale;
    devices::DeviceService *m_devices = nullptr;
    std::unique_ptr<util::ErrorLog> m_log;
};

} // namespace zelvio::session
