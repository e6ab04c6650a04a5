#include "platform/qt_program_runner.h"

#include "util/prompter.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>

namespace zelvio::platform {

QtProgramRunner::QtProgramRunner(Prompter *prompter)
    : m_prompter(prompter)
{
}

void QtProgramRunner::report(const QString &text)
{
    if (m_prompter)
        m_prompter->errorMessage(text);
}

ProgramResult QtProgramRunner::runAndWait(const QString &program, const QStringList &arguments,
                                          const QString &workingDir)
{
    ProgramResult result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    // The tools write logs we do not read; sharing our console keeps them visible when debugging and
    // no pipe can fill up and stall the child.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice()); // a tool asking a question gets end-of-input

    // A nested loop, not waitForFinished(): timers, repaints and the scale reader keep running
    // while the transfer tool works, which is what the shop expects from a long export.
    QEventLoop loop;
    bool startFailed = false;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            startFailed = true;
            loop.quit();
        }
    });
    process.start();
    if (!startFailed && process.state() != QProcess::NotRunning)
        loop.exec();

    if (startFailed) {
        result.outcome = ProgramResult::Outcome::FailedToStart;
        result.errorText = process.errorString();
        report(result.errorText);
        return result;
    }
    if (process.exitStatus() == QProcess::CrashExit) {
        result.outcome = ProgramResult::Outcome::Crashed;
        result.errorText = process.errorString();
        return result;
    }
    result.outcome = ProgramResult::Outcome::Finished;
    result.exitCode = process.exitCode();
    return result;
}

bool QtProgramRunner::startDetached(const QString &program, const QStringList &arguments, const QString &workingDir)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    if (process.startDetached())
        return true;
    report(process.errorString());
    return false;
}

bool QtProgramRunner::isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QUrl QtProgramRunner::webAddress(const QString &setting)
{
    const QString text = setting.trimmed();
    if (text.isEmpty())
        return {};
    const QUrl url = QUrl::fromUserInput(text);
    return isWebAddress(url) ? url : QUrl();
}

bool QtProgramRunner::openUrl(const QUrl &url)
{
    // The address comes from a settings file; handing any other scheme to the desktop could run a
    // program or open a local file instead of a web page.
    if (!isWebAddress(url))
        return false;
    return QDesktopServices::openUrl(url);
}

QString QtProgramRunner::findWordProcessor(const QStringList &folders)
{
    for (const char *name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name), folders);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString QtProgramRunner::wordProcessor() const
{
    return findWordProcessor();
}

} // namespace zelvio::platform
