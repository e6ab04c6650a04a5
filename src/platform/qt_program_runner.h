#pragma once

#include "platform/program_runner.h"

namespace zelvio {
class Prompter;
}

namespace zelvio::platform {

// The real runner on QProcess. A program that cannot be started is reported through the prompter
// (when one is given) with the system's reason, and the caller goes on.
class QtProgramRunner : public ProgramRunner {
public:
    explicit QtProgramRunner(Prompter *prompter = nullptr);

    ProgramResult runAndWait(const QString &program, const QStringList &arguments,
                             const QString &workingDir = QString()) override;
    bool startDetached(const QString &program, const QStringList &arguments,
                       const QString &workingDir = QString()) override;
    bool openUrl(const QUrl &url) override;
    QString wordProcessor() const override;

    // The executables we accept as the word processor, searched on PATH (or in `folders`).
    static QString findWordProcessor(const QStringList &folders = QStringList());
    static bool isWebAddress(const QUrl &url);
    // The address as a settings file holds it ("www.example.com" or a full address); empty when it
    // is not an http or https address.
    static QUrl webAddress(const QString &setting);

private:
    void report(const QString &text);

    Prompter *m_prompter;
};

} // namespace zelvio::platform
