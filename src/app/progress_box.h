#pragma once

#include "util/prompter.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace zelvio::app {

// A progress window for long work run from a command (a backup, a restore): it shows how far the work
// is and offers "İptal". The work calls report() with its steps; report() keeps the window painting
// and answers false once the user has cancelled.
//
// The work's own boxes go through the progress box (it is the prompter the work is given): the window
// goes before any box of its work comes up, and it is made only by the work's first step. So it never
// stands over a message of its work, nor comes up after the work has ended (its delayed show would
// otherwise fire while the closing message is open, and the two windows lock each other).
class ProgressBox : public Prompter {
public:
    ProgressBox(QWidget *parent, Prompter &prompter, const QString &caption, const QString &text);
    ~ProgressBox() override;
    ProgressBox(const ProgressBox &) = delete;
    ProgressBox &operator=(const ProgressBox &) = delete;

    bool report(qint64 done, qint64 total);
    // report() as the function a backup or restore takes.
    std::function<bool(qint64, qint64)> callback();
    // The window as it is now; null before the first step and after the work ended.
    QProgressDialog *window() const { return m_dialog.get(); }

    void errorMessage(const QString &text) override;
    void normalMessage(const QString &text) override;
    bool question(const QString &text) override;
    bool questionDefaultNo(const QString &text) override;
    void timedMessage(const QString &text, int milliseconds) override;
    std::optional<QString> inputText(const QString &caption, const QString &prompt, const QString &value) override;
    QString openFileName(const QString &caption, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &filter, const QString &suggestedName) override;

private:
    // Closes the window for good: its show timer goes with it.
    void end();

    QPointer<QWidget> m_parent;
    Prompter &m_prompter;
    QString m_caption;
    QString m_text;
    std::unique_ptr<QProgressDialog> m_dialog;
    bool m_cancelled = false;
};

} // namespace zelvio::app
