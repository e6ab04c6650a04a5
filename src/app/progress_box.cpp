/*
 * Turns step counts from long work into a Qt progress dialog and passes the work's messages on to
 * another prompter. The first unfinished step creates the dialog, later steps update it and pump
 * events, and the finishing step removes it. Each message method also removes it before
 * forwarding, so a step reported after a mid-work question builds a new one. Cancellation outlives
 * the dialog: once seen, it makes every later step answer false.
 */
#include "app/progress_box.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>

namespace zelvio::app {

ProgressBox::ProgressBox(QWidget *parent, Prompter &prompter, const QString &caption, const QString &text)
    : m_parent(parent), m_prompter(prompter), m_caption(caption), m_text(text)
{
}

// Defined here because unique_ptr needs the complete QProgressDialog, which the header only
// forward-declares.
ProgressBox::~ProgressBox() = default;

bool ProgressBox::report(qint64 done, qint64 total)
{
    if (m_cancelled)
        return false;
    // A total of zero or less means unknown length, so such work never ends the window here.
    if (total > 0 && done >= total) {
        // The work is done: what follows is its message, never the window.
        end();
        return true;
    }
    if (!m_dialog) {
        m_dialog = std::make_unique<QProgressDialog>(m_text, QStringLiteral("İptal"), 0, 0, m_parent);
        m_dialog->setWindowTitle(m_caption);
        m_dialog->setWindowModality(Qt::WindowModal);
        // Short work finishes without a window flashing up.
        m_dialog->setMinimumDuration(500);
        // With an unknown total, value and maximum are both 0, which auto-reset would take as
        // finished and hide the dialog.
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
    }
    // QProgressDialog counts in int; large totals are scaled to per mille.
    const int max = total > 0 ? 1000 : 0;
    // For example, 250 of 2000 gives 125; a negative count is held at 0.
    const int value = total > 0 ? int(std::clamp<qint64>(done * 1000 / total, 0, 1000)) : 0;
    if (m_dialog->maximum() != max)
        m_dialog->setMaximum(max);
    m_dialog->setValue(value);
    // The dialog is window-modal: only its own "İptal" takes input meanwhile.
    QCoreApplication::processEvents();
    // Handlers run by processEvents may have called end(), so the pointer is tested again.
    m_cancelled = m_dialog && m_dialog->wasCanceled();
    return !m_cancelled;
}

std::function<bool(qint64, qint64)> ProgressBox::callback()
{
    // The function captures this, so the box must outlive it.
    return [this](qint64 done, qint64 total) { return report(done, total); };
}

void ProgressBox::end()
{
    m_dialog.reset();
}

void ProgressBox::errorMessage(const QString &text)
{
    end();
    m_prompter.errorMessage(text);
}

void ProgressBox::normalMessage(const QString &text)
{
    end();
    m_prompter.normalMessage(text);
}

bool ProgressBox::question(const QString &text)
{
    end();
    return m_prompter.question(text);
}

bool ProgressBox::questionDefaultNo(const QString &text)
{
    end();
    return m_prompter.questionDefaultNo(text);
}

void ProgressBox::timedMessage(const QString &text, int milliseconds)
{
    end();
    m_prompter.timedMessage(text, milliseconds);
}

std::optional<QString> ProgressBox::inputText(const QString &caption, const QString &prompt, const QString &value)
{
    end();
    return m_prompter.inputText(caption, prompt, value);
}

QString ProgressBox::openFileName(const QString &caption, const QString &filter)
{
    end();
    return m_prompter.openFileName(caption, filter);
}

QString ProgressBox::saveFileName(const QString &caption, const QString &filter, const QString &suggestedName)
{
    end();
    return m_prompter.saveFileName(caption, filter, suggestedName);
}

} // namespace zelvio::app
