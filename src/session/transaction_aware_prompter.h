#pragma once

#include "util/prompter.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace zelvio::session {

// The program's prompter, in front of the real one: it never lets a message box stand while a
// transaction is open on the connection. A box waits for the user, and meanwhile the transaction
// would hold its row locks against every other till.
//
// Error and information messages raised inside a transaction (the data module reports a server error
// the moment it happens) are held back and shown once the transaction scopes have unwound: by the
// command boundary (runCommand), by the next box asked for outside a transaction, or from the event
// loop right after the handler returns. A question cannot wait for its answer, and the self-closing
// box only comes before the program ends, so these two pass at once; a question inside a
// transaction is a programming error and is reported as one.
class TransactionAwarePrompter : public QObject, public Prompter {
    Q_OBJECT
public:
    explicit TransactionAwarePrompter(Prompter &inner, QObject *parent = nullptr);

    // Where the depth of open transaction scopes is read from; without it nothing is ever held.
    void setTransactionDepth(std::function<int()> depth) { m_depth = std::move(depth); }
    // Told about boxes that came while a transaction was open.
    void setProgrammingErrorReporter(std::function<void(const QString &)> report) { m_report = std::move(report); }

    void errorMessage(const QString &text) override;
    void normalMessage(const QString &text) override;
    bool question(const QString &text) override;
    bool questionDefaultNo(const QString &text) override;
    void timedMessage(const QString &text, int milliseconds) override;
    // Input and file boxes wait for the user like a question, and are treated alike.
    std::optional<QString> inputText(const QString &caption, const QString &prompt, const QString &value) override;
    QString openFileName(const QString &caption, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &filter, const QString &suggestedName) override;

    // Shows what was held back, in order, if no transaction is open any more.
    void showHeld();
    bool hasHeld() const { return !m_held.empty(); }

    Prompter &inner() const { return m_inner; }

private:
    struct Held {
        bool error;
        QString text;
    };

    bool inTransaction() const { return m_depth && m_depth() > 0; }
    // What every box that waits for an answer does first: report one asked inside a transaction,
    // otherwise show what was held back, so the messages come in order.
    void beforeAsking(const QString &text);
    void hold(bool error, const QString &text);
    // The event loop's turn after the handler: the safety net for code that has no boundary of its own.
    void scheduleShowHeld(int delay);

    Prompter &m_inner;
    std::function<int()> m_depth;
    std::function<void(const QString &)> m_report;
    std::vector<Held> m_held;
    bool m_showQueued = false;
};

} // namespace zelvio::session
