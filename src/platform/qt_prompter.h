#pragma once

#include "util/prompter.h"

#include <QMessageBox>

namespace zelvio::platform {

// The program's message boxes. Every box is application-modal, owned by the window that is active
// when it opens and kept above it, so a full-screen counter never hides a question behind itself.
// Button texts are set here rather than taken from Qt's translations, which may not be installed.
class QtPrompter : public Prompter {
public:
    static QString caption();      // "Dikkat!"
    static QString timedCaption(); // "Dikkat"

    void errorMessage(const QString &text) override;
    void normalMessage(const QString &text) override;
    bool question(const QString &text) override;
    bool questionDefaultNo(const QString &text) override;
    void timedMessage(const QString &text, int milliseconds) override;
    std::optional<QString> inputText(const QString &caption, const QString &prompt, const QString &value) override;
    QString openFileName(const QString &caption, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &filter, const QString &suggestedName) override;
};

} // namespace zelvio::platform
