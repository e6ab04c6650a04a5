#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace zelvio::platform {

struct ProgramResult {
    enum class Outcome { Finished, FailedToStart, Crashed };
    Outcome outcome = Outcome::FailedToStart;
    int exitCode = -1; // meaningful only when Finished
    QString errorText; // the system's reason when the program did not start or did not end normally

    bool finished() const { return outcome == Outcome::Finished; }
};

// Starting other programs: the scale makers' transfer tools, the remote-help program, the word
// processor, the browser. Arguments always travel as a list straight to the program; no shell ever
// sees them, so a product name or a path with spaces, quotes or ";" stays one plain argument.
class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;

    // Runs `program` and returns when it has ended. The user interface keeps painting meanwhile.
    virtual ProgramResult runAndWait(const QString &program, const QStringList &arguments,
                                     const QString &workingDir = QString()) = 0;
    // Starts `program` and returns at once; false (with the reason shown) when it could not start.
    virtual bool startDetached(const QString &program, const QStringList &arguments,
                               const QString &workingDir = QString()) = 0;
    // Opens a web page in the user's browser. Only http and https addresses are opened.
    virtual bool openUrl(const QUrl &url) = 0;
    // The word processor that label sheets are opened in; empty when none is installed.
    virtual QString wordProcessor() const = 0;
    bool isWordInstalled() const { return !wordProcessor().isEmpty(); }
};

} // namespace zelvio::platform
