/*
 * Builds the session, settings, scale and log around the borrowed services, and hooks the prompter
 * to the session's transaction depth and to the log. Those hooks point back into this object, so
 * they live exactly as long as it does.
 */
#include "session/app_context.h"

#include "datastore/dm.h"

#include <QDir>
#include <QtGlobal>

namespace zelvio::session {

AppContext::AppContext(datastore::TDM &dm, TransactionAwarePrompter &prompter, platform::SoundPlayer &sounds,
                       platform::ProgramRunner &programs, const QString &programDir)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_sounds(sounds)
    , m_programs(programs)
    , m_dir(QDir(programDir).absolutePath())
    , m_session(std::make_unique<Session>(dm))
    , m_settings(std::make_unique<settings::SettingsService>(m_dir))
    , m_scale(std::make_unique<ScaleWeight>())
{
    // The time is asked through the session at each call, so a clock replaced later by setClock
    // also reaches the log.
    m_log = std::make_unique<util::ErrorLog>(m_dir, [this] { return m_session->now(); });
    m_prompter.setTransactionDepth([this] { return m_session->transactionDepth(); });
    m_prompter.setProgrammingErrorReporter([this](const QString &what) { logProgrammingError(what); });
}

AppContext::~AppContext()
{
    // The prompter outlives this context, and its callbacks would otherwise use a destroyed
    // session and log.
    m_prompter.setTransactionDepth({});
    m_prompter.setProgrammingErrorReporter({});
}

QString AppContext::programFile(const QString &name) const { return QDir(m_dir).filePath(name); }

void AppContext::reportUnhandledError(const QString &message)
{
    try {
        m_log->write(message);
    } catch (const std::exception &e) {
        // A failed log write gets its own box first; the original message still follows.
        m_prompter.errorMessage(QString::fromUtf8(e.what()));
    }
    m_prompter.errorMessage(message);
}

void AppContext::logProgrammingError(const QString &what)
{
    qCritical("%s", qUtf8Printable(what));
    try {
        m_log->write(QStringLiteral("Programlama hatası: ") + what);
    } catch (const std::exception &) {
        // The console line above is all that can be done.
    }
}

} // namespace zelvio::session
