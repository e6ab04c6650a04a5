// What the session does when a MariaDB server goes away under it (server mode): a shop's server
// restarts, a cable is pulled. The till must keep what is on its screen and carry on once the server
// is back, without ever recording anything twice.
//
// - The lost handle is dropped; the next statement opens a new session with the same settings and
//   set-up, and replays the user variables the program had set ("SET @disable_trigger = 1" must
//   still hold, or a bulk delete would change stock).
// - The statement that met the loss is run again on the new session only when that is certain not
//   to do anything twice: not inside a transaction (the server threw the transaction away with the
//   session; the caller's scope unwinds and the user repeats the work), and either the statement
//   never reached the server (2006) or running it twice changes nothing (a read, or the START
//   TRANSACTION of a till that stood idle across a restart). A write that may have run (2013) is
//   reported, not repeated.
// - While the server cannot be reached, the server-away handler tells the user and asks whether to
//   try again; declining abandons the statement. The program keeps running either way.
#include "datastore/connection.h"
#include "datastore/embedded_server.h"
#include "datastore/error_translator.h"
#include "datastore/errors.h"
#include "datastore/sql_scan.h"

#include <QRegularExpression>
#include <mysql.h>
#include <errmsg.h>
#include <mysqld_error.h>

#include <utility>
#include <vector>

namespace zelvio::datastore {

namespace {

// The statements of a script: the pieces between top-level semicolons, empty ones left out.
QStringList statementsOf(const QString &sql)
{
    std::vector<qsizetype> ends;
    forEachCodeStretch(sql, [&](qsizetype begin, qsizetype end, int) {
        for (qsizetype i = begin; i < end; ++i) {
            if (sql[i] == QLatin1Char(';'))
                ends.push_back(i);
        }
    });
    QStringList statements;
    qsizetype start = 0;
    ends.push_back(sql.size());
    for (qsizetype end : ends) {
        const QString piece = sql.mid(start, end - start).trimmed();
        if (!piece.isEmpty())
            statements << piece;
        start = end + 1;
    }
    return statements;
}

// A statement that changes nothing when it runs twice: a read, or the start of a transaction (asked
// for outside one, so nothing of the lost session's can be in it).
bool safeToRunAgain(const QString &sql)
{
    static const QRegularExpression harmless(
        QStringLiteral("^\\s*(select|show|describe|desc|explain|start\\s+transaction)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList statements = statementsOf(sql);
    return statements.size() == 1 && harmless.match(statements.front()).hasMatch();
}

} // namespace

bool isSessionLoss(int number)
{
    switch (number) {
    case CR_SERVER_GONE_ERROR: // 2006
    case CR_SERVER_LOST:       // 2013
    case ER_SERVER_SHUTDOWN:   // 1053
    case ER_NORMAL_SHUTDOWN:   // 1077
    case ER_CONNECTION_KILLED: // 1927
        return true;
    default:
        return false;
    }
}

bool Connection::handleLostSession(const QString &boundSql)
{
    const int number = int(mysql_errno(m_mysql));
    if (!isSessionLoss(number) || m_settings.mode != ConnectionSettings::Mode::Server)
        return false;
    const QString message = QString::fromUtf8(mysql_error(m_mysql));
    // Our own scopes count, and so does a transaction the server reports (opened by hand-written SQL).
    const bool wasInTransaction = inTransaction() || (m_mysql->server_status & SERVER_STATUS_IN_TRANS) != 0;
    mysql_close(m_mysql);
    m_mysql = nullptr;
    m_lost = true;
    const bool neverArrived = number == CR_SERVER_GONE_ERROR;
    if (wasInTransaction || !(neverArrived || safeToRunAgain(boundSql)))
        failWith(number, message, boundSql);
    reestablish(number, message, boundSql);
    return true;
}

void Connection::reestablish(int number, const QString &message, const QString &sql)
{
    for (;;) {
        QString why;
        if (reconnect(&why))
            return;
        if (!m_serverAway)
            failWith(number, message, sql);
        if (!m_serverAway(serverAwayText(why))) {
            // The user has just been told; with an error handler the statement is abandoned silently.
            if (m_errorHandler)
                throw SilentAbort();
            throw DbError(number, message);
        }
    }
}

bool Connection::reconnect(QString *why)
{
    MYSQL *m = connectHandle();
    if (!m) {
        *why = m_openError;
        return false;
    }
    for (const QString &set : std::as_const(m_sessionVariables)) {
        const QByteArray bytes = set.toUtf8();
        if (mysql_real_query(m, bytes.constData(), (unsigned long)bytes.size()) != 0) {
            *why = QString::fromUtf8(mysql_error(m));
            mysql_close(m);
            return false;
        }
    }
    m_mysql = m;
    m_lost = false;
    return true;
}

void Connection::rememberSessionState(const QString &boundSql)
{
    if (m_settings.mode != ConnectionSettings::Mode::Server)
        return;
    static const QRegularExpression userVariable(QStringLiteral("^set\\s+@(\\w+)\\s*:?="), QRegularExpression::CaseInsensitiveOption);
    if (!boundSql.contains(QLatin1Char('@')))
        return;
    for (const QString &statement : statementsOf(boundSql)) {
        const QRegularExpressionMatch m = userVariable.match(statement);
        if (m.hasMatch())
            m_sessionVariables.insert(m.captured(1).toLower(), statement);
    }
}

} // namespace zelvio::datastore
