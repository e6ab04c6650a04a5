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
// DbError is thrown.
// Errors that mean the server has gone from under the session (restart, network cut, shutdown).
bool isSessionLoss(int number);

class Connection {
public:
    using ErrorHandler = std::function<void(int number, const QString &message, const QString &sql)>;
    using StatementLog = std::function<void(const QString &sql)>;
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
    void setServerAwayHandler(ServerAwayHandler handler) { m_serverAway = std::move(handler); }

    // Whether the server last reported an open transaction on this session.
    bool inTransaction() const;

    // A select (or anything returning rows); the whole result is read.
    ResultSet query(const QString &sql, const Params &params = {});
    // A statement without rows.
    ExecResult exec(const QString &sql, const Params &params = {});
    // Several statements separated by ";" in one execution; results of selects are discarded.
    void execScript(const QString &sql, const Params &params = {});
    // First column of the first row, or a null value.
    QVariant scalar(const QString &sql, const Params &params = {});

    // The literal SQL text of a value (strings escaped for this connection).
    QString literal(const QVariant &value) const;
    QString bind(const QString &sql, const Params &params) const;

    void begin();
    void commit();
    void rollback();

    MYSQL *handle() const { return m_mysql; }

private:
    bool startLibrary();
    // A new, fully set-up handle for m_settings, or null with the open error set.
    MYSQL *connectHandle();
    void run(const QString &boundSql);
    [[noreturn]] void fail(const QString &sql);
    [[noreturn]] void failWith(int number, const QString &message, const QString &sql);
    void ensureOpen(const QString &sql);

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
    ServerAwayHandler m_serverAway;
    bool m_lost = false; // the server went away under an open session; the next statement reconnects
    QMap<QString, QString> m_sessionVariables; // "SET @name = …" statements, replayed on a new session
};

// Rolls back unless committed: `Transaction t(db); …; t.commit();`
class Transaction {
public:
    explicit Transaction(Connection &c) : m_c(c) { m_c.begin(); }
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_c.rollback();
            } catch (...) {
            }
        }
    }
    void commit()
    {
        m_c.commit();
        m_done = true;
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Connection &m_c;
    bool m_done = false;
};

} // namespace zelvio::datastore
