#include "session/transaction_aware_prompter.h"

#include <QTimer>

namespace zelvio::session {

namespace {
// While a handler still holds its transaction in a nested event loop, the held messages wait for it
// without spinning.
constexpr int retryMilliseconds = 50;
} // namespace

TransactionAwarePrompter::TransactionAwarePrompter(Prompter &inner, QObject *parent) : QObject(parent), m_inner(inner)
{
}

void TransactionAwarePrompter::errorMessage(const QString &text)
{
    if (inTransaction()) {
        hold(true, text);
        return;
    }
    showHeld();
    m_inner.errorMessage(text);
}

void TransactionAwarePrompter::normalMessage(const QString &text)
{
    if (inTransaction()) {
        hold(false, text);
        return;
    }
    showHeld();
    m_inner.normalMessage(text);
}

void TransactionAwarePrompter::beforeAsking(const QString &text)
{
    if (inTransaction()) {
        if (m_report)
            m_report(QStringLiteral("Açık bir işlem (transaction) içinde soru soruldu: ") + text);
    } else {
        showHeld();
    }
}

bool TransactionAwarePrompter::question(const QString &text)
{
    beforeAsking(text);
    return m_inner.question(text);
}

bool TransactionAwarePrompter::questionDefaultNo(const QString &text)
{
    beforeAsking(text);
    return m_inner.questionDefaultNo(text);
}

std::optional<QString> TransactionAwarePrompter::inputText(const QString &caption, const QString &prompt,
                                                           const QString &value)
{
    beforeAsking(prompt);
    return m_inner.inputText(caption, prompt, value);
}

QString TransactionAwarePrompter::openFileName(const QString &caption, const QString &filter)
{
    beforeAsking(caption);
    return m_inner.openFileName(caption, filter);
}

QString TransactionAwarePrompter::saveFileName(const QString &caption, const QString &filter,
                                               const QString &suggestedName)
{
    beforeAsking(caption);
    return m_inner.saveFileName(caption, filter, suggestedName);
}

void TransactionAwarePrompter::timedMessage(const QString &text, int milliseconds)
{
    // Only a lost connection brings this box, and the program ends right after it: holding it back
    // would end the program without telling why.
    m_inner.timedMessage(text, milliseconds);
}

void TransactionAwarePrompter::hold(bool error, const QString &text)
{
    m_held.push_back({error, text});
    scheduleShowHeld(0);
}

void TransactionAwarePrompter::scheduleShowHeld(int delay)
{
    if (m_showQueued)
        return;
    m_showQueued = true;
    QTimer::singleShot(delay, this, [this] {
        m_showQueued = false;
        showHeld();
        if (!m_held.empty())
            scheduleShowHeld(retryMilliseconds);
    });
}

void TransactionAwarePrompter::showHeld()
{
    if (m_held.empty() || inTransaction())
        return;
    // Taken out first: a box runs its own event loop, in which the timer may come by.
    std::vector<Held> held;
    held.swap(m_held);
    for (const Held &h : held) {
        if (h.error)
            m_inner.errorMessage(h.text);
        else
            m_inner.normalMessage(h.text);
    }
}

} // namespace zelvio::session
