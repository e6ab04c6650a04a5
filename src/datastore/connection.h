#pragma once

#include "datastore/connection_settings.h"
#include "datastore/params.h"
#include "datastore/result.h"

#include <QMap>
#include <QString>
#include <functional>

typedef struct st_mysql MYSQL;

namespace zelvio::datastore {

// One session with the database. Every statement goes through here; values reach SQL only as
// ":NAME" parameters turned into properly escaped literals of this connection's character set.
//
// Errors: when an error handler is set, it is called with the server's number and message and is
// expected to throw (the data module shows the Turkish text and throws SilentAbort); without one, a
// DbError is thrown. Errors that the data layer finds itself (a value that cannot be bound, a row
// changed by another till, a transaction the server ended) take the same path, so callers handle
// every database failure alike.
//
// Values: DECIMAL columns come back exact, by the places the column declares: none as qlonglong, 3 as
// util::Quantity, 5 as util::Rate, 1, 2 or 4 as util::Money, more (computed averages and products) as
// Money rounded by its rule; FLOAT and DOUBLE stay double. Fixed-point values are bound as their
// exact text; a NaN or infinite double is refused rather than sent; an empty date binds as NULL.
//
// Transactions: only through `Transaction` scopes, which nest (see there). The connection counts the
// open scopes so that the innermost one knows whether it is a savepoint, and so that callers can ask
// whether work is in flight (a box must not be shown then; a lost statement may be retried only
// outside one).
//
// Server mode: a lost session is re-established by the next statement (connection_recovery.cpp).

// Errors that mean the server has gone from under the session (restart, network cut, shutdown).
bool isSessionLoss(int number);

class Connection {
public:
    using ErrorHandler = std::function<void(int number, const QString &message, const QString &sql)>;
    using StatementLog = std::function<void(const QString &sql)>;
    using TransactionEnded = std::function<void()>;
    // Told why the server cannot be reached while a lost session is being re-established; answers
    // whether to try again (false abandons the statement).
    using ServerAwayHandler = std::function<bool(const QString &message)>;

    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens the session. On failure returns false and leaves the server's message in lastOpenError().
    bool open(const ConnectionSettings &settings);
    void close();
    bool isOpen() const { return m_mysql != nullptr; }
    // The reason in Turkish (the server's message where it tells more) and the server's number, 0
    // when the program itself refused (a missing folder, an incomplete database…).
    QString lastOpenError() const { return m_openError; }
    int lastOpenErrorNumber() const { return m_openErrorNumber; }
    const ConnectionSettings &settings() const { return m_settings; }

    void setErrorHandler(ErrorHandler handler) { m_errorHandler = std::move(handler); }
    void setStatementLog(StatementLog log) { m_log = std::move(log); }
    // Called each time the outermost transaction scope has ended (committed or rolled back), when no
    // transaction is open any more: the data module shows the messages it held back meanwhile.
    void setTransactionEndedHandler(TransactionEnded handler) { m_transactionEnded = std::move(handler); }
    void setServerAwayHandler(ServerAwayHandler handler) { m_serverAway = std::move(handler); }

    // A select (or anything returning rows); the whole result is read.
    ResultSet query(const QString &sql, const Params &params = {});
    // A statement without rows.
    ExecResult exec(const QString &sql, const Params &params = {});
    // Several statements separated by ";" in one execution; results of selects are discarded.
    void execScript(const QString &sql, const Params &params = {});
    // First column of the first row, or a null value.
    QVariant scalar(const QString &sql, const Params &params = {});

    // The literal SQL text of a value (strings escaped for this connection), and the statement with
    // its markers replaced. A value no statement may carry (NaN, infinity) throws
    // DbError(invalidValueError); query and exec report it through the error handler instead.
    QString literal(const QVariant &value) const;
    QString bind(const QString &sql, const Params &params) const;
    // Appends the literal of `value`, as literal() makes it, to a statement held in UTF-8. Statements
    // built for many rows at once use it: a value then costs no allocation of its own.
    void appendLiteral(QByteArray &sql, const QVariant &value) const;
    // A statement without rows whose values are already literals (appendLiteral): it is sent as it
    // is, nothing in it is read as a ":NAME" marker. Errors take the same path as exec's.
    ExecResult execLiterals(const QByteArray &utf8Sql);

    // Reports a failure the data layer found itself through the same path as a server error (the
    // error handler, else DbError). Numbers are those of errors.h.
    [[noreturn]] void reportError(int number, const QString &message, const QString &sql = {});

    // Open transaction scopes: 0 outside a transaction, 1 inside the outermost, 2 and more inside
    // savepoints.
    int transactionDepth() const { return m_depth; }
    bool inTransaction() const { return m_depth > 0; }
    // True when the server ended the open transaction on its own (a deadlock rolls the whole
    // transaction back, a lost connection takes it with it, a statement that commits implicitly
    // ends it). The scopes still count as open, but every further statement and every commit fails
    // with transactionEndedError until the outermost scope has ended: nothing is committed by
    // accident in autocommit mode and no caller believes its work was saved.
    bool transactionBroken() const { return m_broken; }

    MYSQL *handle() const { return m_mysql; }

private:
    friend class Transaction;
    // The scope operations behind Transaction: the outermost scope is START TRANSACTION / COMMIT /
    // ROLLBACK, an inner one SAVEPOINT / RELEASE SAVEPOINT / ROLLBACK TO SAVEPOINT.
    void begin();
    void commit();
    // False when the answer to the outermost COMMIT was lost with the session (see Transaction).
    bool commitUnlessAnswerLost();
    void rollback();
    void transactionClosed();
    void rollbackQuietly();
    QString savepointName(int level) const;

    bool startLibrary();
    // A new, fully set-up handle for m_settings, or null with the open error set.
    MYSQL *connectHandle();
    void run(const QString &boundSql);
    void run(const QString &boundSql, const QByteArray &bytes);
    ExecResult execResult(const QString &boundSql);
    QString bindChecked(const QString &sql, const Params &params);
    [[noreturn]] void fail(const QString &sql);
    [[noreturn]] void failWith(int number, const QString &message, const QString &sql);
    void ensureOpen(const QString &sql);
    void noteTransactionState(int errorNumber);

    // Losing a MariaDB server (a restart, a network cut) is not the end of the session: see
    // connection_recovery.cpp.
    bool handleLostSession(const QString &boundSql);
    void reestablish(int number, const QString &message, const QString &sql);
    bool reconnect(QString *why);
    void rememberSessionState(const QString &boundSql);

    MYSQL *m_mysql = nullptr;
    ConnectionSettings m_settings;
    QString m_openError;
    int m_openErrorNumber = 0;
    ErrorHandler m_errorHandler;
    StatementLog m_log;
    TransactionEnded m_transactionEnded;
    int m_depth = 0;
    bool m_broken = false;
    ServerAwayHandler m_serverAway;
    bool m_lost = false; // the server went away under an open session; the next statement reconnects
    QMap<QString, QString> m_sessionVariables; // "SET @name = …" statements, replayed on a new session
};

// The one way to make work all or nothing: `Transaction t(db); …; t.commit();` rolls back unless
// committed. Scopes nest, so a helper that opens its own scope composes with its caller: the
// outermost scope is the real transaction, an inner one a savepoint. Committing an inner scope keeps
// its work only as part of the outer one (an outer rollback still removes it); rolling it back, or
// leaving it by an exception, undoes its work alone and leaves the outer scope usable.
//
// Scopes end in the reverse order of their opening (they are stack objects). When the server has
// ended the whole transaction (see Connection::transactionBroken), the outer commit throws instead of
// committing nothing silently.
class Transaction {
public:
    explicit Transaction(Connection &c);
    ~Transaction();
    void commit();
    // Commits like commit(), except when the connection breaks while the outermost COMMIT is under
    // way (server mode: a cable pulled, a server frozen past the read time-out). The server may or
    // may not have committed then, so no error is reported: the scope ends, the next statement opens
    // a new session, and this returns false for the caller to look its work up there.
    bool commitUnlessAnswerLost();
    // Ends the scope now, undoing its work (the destructor does the same when it was not ended).
    void rollback();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    bool finish(bool answerMayBeLost);

    Connection &m_c;
    int m_level;
    bool m_done = false;
};

} // namespace zelvio::datastore
