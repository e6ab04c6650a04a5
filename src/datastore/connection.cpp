#include "datastore/connection.h"
#include "datastore/column_type.h"
#include "datastore/database_placement.h"
#include "datastore/embedded_server.h"
#include "datastore/error_translator.h"
#include "datastore/errors.h"
#include "datastore/sql_escape.h"
#include "util/fixed_point.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <mysql.h>

namespace zelvio::datastore {

namespace {

using util::Money;
using util::Quantity;
using util::Rate;

// Lost connections and a deadlock end the whole transaction on the server; the session status says
// so too, but a lost session no longer reports one.
bool endsTransaction(int number)
{
    switch (number) {
    case 1213: // deadlock: InnoDB rolled the transaction back
    case 1927: // connection killed
    case 2006: // server gone away
    case 2013: // lost connection during a query
    case 2055: // lost connection at a reading stage
        return true;
    default:
        return false;
    }
}

template <typename T>
QVariant exactOrDouble(const QByteArray &bytes)
{
    // Beyond the 64-bit range of the fixed-point types (a DECIMAL(65) sum) the value is still shown,
    // as a double, rather than refused.
    if (const auto v = T::tryParseDb(QString::fromLatin1(bytes)))
        return QVariant::fromValue(*v);
    return bytes.toDouble();
}

QVariant convert(int type, const char *data, unsigned long length)
{
    if (!data)
        return QVariant();
    const QByteArray bytes = QByteArray::fromRawData(data, qsizetype(length));
    if (type == qMetaTypeId<Money>())
        return exactOrDouble<Money>(bytes);
    if (type == qMetaTypeId<Quantity>())
        return exactOrDouble<Quantity>(bytes);
    if (type == qMetaTypeId<Rate>())
        return exactOrDouble<Rate>(bytes);
    switch (type) {
    case QMetaType::Int:
        return bytes.toInt();
    case QMetaType::LongLong: {
        bool ok = false;
        const qlonglong n = bytes.toLongLong(&ok);
        return ok ? QVariant(n) : QVariant(bytes.toDouble());
    }
    case QMetaType::Double:
        return bytes.toDouble();
    case QMetaType::QDate: {
        // A date of all zeros is how the server says "no date".
        if (bytes.startsWith("0000-00-00"))
            return QVariant();
        return QDate::fromString(QString::fromLatin1(bytes), Qt::ISODate);
    }
    case QMetaType::QTime:
        return QTime::fromString(QString::fromLatin1(bytes.left(8)), QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        if (bytes.startsWith("0000-00-00"))
            return QVariant();
        return QDateTime::fromString(QString::fromLatin1(bytes.left(19)), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QByteArray:
        return QByteArray(data, qsizetype(length));
    default:
        return QString::fromUtf8(data, qsizetype(length));
    }
}

bool isFixedPoint(int type)
{
    return type == qMetaTypeId<Money>() || type == qMetaTypeId<Quantity>() || type == qMetaTypeId<Rate>();
}

void appendText(MYSQL *m, QByteArray &sql, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    appendQuotedText(m, sql, utf8.constData(), utf8.size());
}

QString escapedLiteral(MYSQL *m, const QString &text)
{
    QByteArray quoted;
    appendText(m, quoted, text);
    return QString::fromUtf8(quoted);
}

// First value of a statement run while the session is being set up, before any error handler may
// see it; an invalid value when it fails or returns nothing.
QVariant quietScalar(MYSQL *m, const QByteArray &sql, bool *found = nullptr)
{
    if (found)
        *found = false;
    if (mysql_real_query(m, sql.constData(), (unsigned long)sql.size()) != 0)
        return QVariant();
    MYSQL_RES *r = mysql_store_result(m);
    if (!r)
        return QVariant();
    QVariant value;
    if (MYSQL_ROW row = mysql_fetch_row(r)) {
        if (found)
            *found = true;
        value = row[0] ? QVariant(QString::fromUtf8(row[0])) : QVariant();
    }
    mysql_free_result(r);
    return value;
}

} // namespace

int ResultSet::fieldIndex(const QString &name) const
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

Connection::Connection()
{
    // Reading DECIMAL columns hands out Money, Quantity and Rate values; their conversions to double
    // and text keep older callers working.
    util::registerFixedPointTypes();
}

Connection::~Connection() { close(); }

bool Connection::open(const ConnectionSettings &settings)
{
    close(); // a new session never continues a transaction of the old one (close() marks it broken)
    m_settings = settings;
    m_openError.clear();
    m_openErrorNumber = 0;
    // An empty name opens a session on the server alone (the installer creates the database).
    if (!settings.database.isEmpty() && !isValidDatabaseName(settings.database)) {
        m_openError = QStringLiteral("Geçersiz veri tabanı adı: ") + settings.database;
        return false;
    }
    if (!startLibrary())
        return false;
    MYSQL *m = connectHandle();
    if (!m)
        return false;
    m_mysql = m;
    return true;
}

bool Connection::startLibrary()
{
    if (m_settings.mode == ConnectionSettings::Mode::Embedded) {
        const QString data = QDir(m_settings.dataDir).absolutePath();
        const bool alreadyThere = EmbeddedServer::servesDataFolder() && EmbeddedServer::dataDir() == data;
        // A missing folder is never made here: an empty one would only hide that the shop's data is
        // not where the program looks for it.
        if (!alreadyThere && !QFileInfo(data).isDir()) {
            m_openError = QStringLiteral("Veri klasörü bulunamadı: %1\nVeri tabanını kurmak için zelvio-setup "
                                         "programını çalıştırın.")
                              .arg(QDir::toNativeSeparators(data));
            return false;
        }
        return EmbeddedServer::start(m_settings.baseDir, m_settings.dataDir, {}, &m_openError);
    }
    // The password lives in the option file; without it the session would quietly try no password.
    if (!m_settings.optionFile.isEmpty() && !QFileInfo(m_settings.optionFile).isReadable()) {
        m_openError = QStringLiteral("Baglanti.ini dosyasında adı geçen seçenek dosyası bulunamadı ya da "
                                     "okunamıyor: %1")
                          .arg(QDir::toNativeSeparators(m_settings.optionFile));
        return false;
    }
    // The client library is the embedded server's and starts an embedded server in any case; for a
    // session with a MariaDB server it runs on a scratch folder of its own, never the program's.
    if (EmbeddedServer::isRunning())
        return true;
    return EmbeddedServer::startForRemoteSessions(&m_openError);
}

MYSQL *Connection::connectHandle()
{
    const ConnectionSettings &settings = m_settings;
    const bool embedded = settings.mode == ConnectionSettings::Mode::Embedded;
    auto failWith = [this](MYSQL *m, int number, const QString &serverMessage) -> MYSQL * {
        m_openErrorNumber = number;
        m_openError = openErrorText(number, serverMessage);
        if (m)
            mysql_close(m);
        return nullptr;
    };

    MYSQL *m = mysql_init(nullptr);
    if (!m)
        return failWith(nullptr, 0, QStringLiteral("Bellek yetersiz."));
    mysql_options(m, embedded ? MYSQL_OPT_USE_EMBEDDED_CONNECTION : MYSQL_OPT_USE_REMOTE_CONNECTION, nullptr);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    QByteArray optionFile, optionGroup;
    if (!embedded) {
        // A server behind a cut cable must not freeze the till for the quarter of an hour TCP takes
        // to give up; the read limit still leaves the longest report minutes to run.
        const unsigned connectTimeout = 10, readTimeout = 120, writeTimeout = 30;
        mysql_options(m, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
        mysql_options(m, MYSQL_OPT_READ_TIMEOUT, &readTimeout);
        mysql_options(m, MYSQL_OPT_WRITE_TIMEOUT, &writeTimeout);
        if (!settings.optionFile.isEmpty()) {
            optionFile = QFile::encodeName(settings.optionFile);
            optionGroup = settings.optionGroup.toUtf8();
            mysql_options(m, MYSQL_READ_DEFAULT_FILE, optionFile.constData());
            mysql_options(m, MYSQL_READ_DEFAULT_GROUP, optionGroup.constData());
        }
    }
    const QByteArray host = settings.host.toUtf8();
    const QByteArray user = settings.user.toUtf8();
    const QByteArray db = settings.database.toUtf8();
    const QString unknownDatabase = QStringLiteral("Unknown database '%1'").arg(settings.database);
    if (!mysql_real_connect(m, embedded ? nullptr : host.constData(),
                            embedded || user.isEmpty() ? nullptr : user.constData(), nullptr,
                            db.isEmpty() ? nullptr : db.constData(),
                            embedded ? 0 : unsigned(settings.port), nullptr, CLIENT_MULTI_STATEMENTS | CLIENT_FOUND_ROWS)) {
        const QString message = QString::fromUtf8(mysql_error(m)).trimmed();
        // The embedded library prints some errors (an unknown database) instead of keeping them on
        // the handle; the user still needs to be told what failed.
        if (message.isEmpty())
            return failWith(m, 1049, unknownDatabase);
        return failWith(m, int(mysql_errno(m)), message);
    }
    // The embedded server accepts a connection to a database that does not exist and only fails at
    // the first statement; selecting it here makes a wrong name fail at opening, with the server's
    // own message.
    if (!db.isEmpty() && mysql_select_db(m, db.constData()) != 0) {
        const QString message = QString::fromUtf8(mysql_error(m)).trimmed();
        return failWith(m, message.isEmpty() ? 1049 : int(mysql_errno(m)), message.isEmpty() ? unknownDatabase : message);
    }
    // The session's rules are the program's, whatever the server was configured with: strict mode
    // refuses a text the tables cannot hold or a number out of range instead of storing it damaged,
    // and the connection speaks utf8mb4 even where the server would pick another character set.
    if (mysql_set_character_set(m, "utf8mb4") != 0)
        return failWith(m, int(mysql_errno(m)), QString::fromUtf8(mysql_error(m)));
    const QByteArray mode =
        bindParameters(QStringLiteral("SET SESSION sql_mode = :MODE"), {{QStringLiteral("MODE"), EmbeddedServer::strictSqlMode()}},
                       [m](const QVariant &v) { return escapedLiteral(m, v.toString()); })
            .toUtf8();
    if (mysql_real_query(m, mode.constData(), (unsigned long)mode.size()) != 0)
        return failWith(m, int(mysql_errno(m)), QString::fromUtf8(mysql_error(m)));
    // The program writes table names in both cases (NONPLU_SETUP, nonplu_setup); a shared server
    // has to treat them alike, as the embedded one is started to.
    if (!embedded) {
        const QVariant caseRule = quietScalar(m, "select @@lower_case_table_names");
        if (caseRule.isValid() && caseRule.toString() == QLatin1String("0"))
            return failWith(m, 0,
                            QStringLiteral("Veri tabanı sunucusu tablo adlarını büyük/küçük harf ayırarak kullanıyor; "
                                           "sunucu lower_case_table_names=1 ayarı ile çalışmalı."));
    }
    // Only a database whose installation was completed is used (see database_placement.h).
    if (!db.isEmpty()) {
        const QByteArray markSql = bindParameters(QStringLiteral("select SCHEMA_COMMENT from information_schema.SCHEMATA "
                                                                 "where SCHEMA_NAME = :DB"),
                                                  {{QStringLiteral("DB"), settings.database}},
                                                  [m](const QVariant &v) { return escapedLiteral(m, v.toString()); })
                                       .toUtf8();
        bool found = false;
        const QVariant comment = quietScalar(m, markSql, &found);
        const DatabaseState state = stateFromSchemaRow(found, comment.toString());
        if (state != DatabaseState::Complete)
            return failWith(m, 0, stateMessage(settings.database, state));
    }
    return m;
}

void Connection::close()
{
    // Scopes still open lose their transaction with the session; they unwind without a word to the
    // server and their commit fails.
    if (m_depth > 0)
        m_broken = true;
    if (m_mysql) {
        mysql_close(m_mysql);
        m_mysql = nullptr;
    }
    m_lost = false;
    m_sessionVariables.clear();
}

void Connection::ensureOpen(const QString &sql)
{
    if (m_mysql)
        return;
    const QString gone = QStringLiteral("MySQL server has gone away");
    if (m_lost) {
        reestablish(2006, gone, sql);
        return;
    }
    failWith(2006, gone, sql);
}

void Connection::fail(const QString &sql)
{
    const int number = int(mysql_errno(m_mysql));
    const QString message = QString::fromUtf8(mysql_error(m_mysql));
    noteTransactionState(number);
    if (isSessionLoss(number) && m_settings.mode == ConnectionSettings::Mode::Server) {
        // The next statement starts a new session.
        mysql_close(m_mysql);
        m_mysql = nullptr;
        m_lost = true;
    }
    reportError(number, message, sql);
}

void Connection::failWith(int number, const QString &message, const QString &sql)
{
    noteTransactionState(number);
    // The server stops a multi-statement execution at its first error, so nothing is left to drain.
    reportError(number, message, sql);
}

void Connection::reportError(int number, const QString &message, const QString &sql)
{
    if (m_errorHandler)
        m_errorHandler(number, message, sql);
    throw DbError(number, message);
}

void Connection::noteTransactionState(int errorNumber)
{
    if (m_depth == 0 || m_broken)
        return;
    // The session status is the server's own word; the error numbers cover a session that is gone
    // and cannot report one.
    const bool serverInTransaction = m_mysql && (m_mysql->server_status & SERVER_STATUS_IN_TRANS) != 0;
    if (endsTransaction(errorNumber) || !serverInTransaction)
        m_broken = true;
}

QString Connection::literal(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    if (isFixedPoint(value.typeId()))
        return value.toString(); // the exact database text, e.g. -0.0001
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float: {
        // "nan" and "inf" would reach the server as column names or be stored as 0; a computation
        // that produced them must not be saved.
        const double d = value.toDouble();
        if (!std::isfinite(d))
            throw DbError(invalidValueError, invalidNumberText());
        return QString::number(d, 'g', 17);
    }
    // A date box left empty gives an invalid date: that is "no date", not the text ''.
    case QMetaType::QDate:
        if (!value.toDate().isValid())
            return QStringLiteral("NULL");
        return QLatin1Char('\'') + value.toDate().toString(Qt::ISODate) + QLatin1Char('\'');
    case QMetaType::QTime:
        if (!value.toTime().isValid())
            return QStringLiteral("NULL");
        return QLatin1Char('\'') + value.toTime().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('\'');
    case QMetaType::QDateTime:
        if (!value.toDateTime().isValid())
            return QStringLiteral("NULL");
        return QLatin1Char('\'') + value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\'');
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        QByteArray hex;
        appendBytesLiteral(hex, b.constData(), b.size());
        return QString::fromLatin1(hex);
    }
    default:
        break;
    }
    return escapedLiteral(m_mysql, value.toString());
}

void Connection::appendLiteral(QByteArray &sql, const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        sql += "NULL";
    else if (value.typeId() == QMetaType::QString)
        appendText(m_mysql, sql, *static_cast<const QString *>(value.constData()));
    else
        sql += literal(value).toUtf8();
}

QString Connection::bind(const QString &sql, const Params &params) const
{
    return bindParameters(sql, params, [this](const QVariant &v) { return literal(v); });
}

QString Connection::bindChecked(const QString &sql, const Params &params)
{
    try {
        return bind(sql, params);
    } catch (const DbError &bad) {
        // Nothing was sent; the caller hears of it like of a server error.
        reportError(bad.number(), bad.message(), sql);
    }
}

void Connection::run(const QString &boundSql) { run(boundSql, boundSql.toUtf8()); }

void Connection::run(const QString &boundSql, const QByteArray &bytes)
{
    ensureOpen(boundSql);
    if (m_broken)
        reportError(transactionEndedError, transactionEndedText(), boundSql);
    if (m_log)
        m_log(boundSql);
    if (mysql_real_query(m_mysql, bytes.constData(), (unsigned long)bytes.size()) == 0) {
        rememberSessionState(boundSql);
        // A statement that commits by itself (DDL, a hand-written COMMIT) ends the open transaction.
        noteTransactionState(0);
        return;
    }
    // The statement is run again only on a new session and only where that cannot do anything twice.
    if (handleLostSession(boundSql) && mysql_real_query(m_mysql, bytes.constData(), (unsigned long)bytes.size()) == 0) {
        rememberSessionState(boundSql);
        // A statement that commits by itself (DDL, a hand-written COMMIT) ends the open transaction.
        noteTransactionState(0);
        return;
    }
    fail(boundSql);
}

ResultSet Connection::query(const QString &sql, const Params &params)
{
    const QString bound = bindChecked(sql, params);
    run(bound);
    ResultSet rs;
    MYSQL_RES *res = mysql_store_result(m_mysql);
    if (!res) {
        if (mysql_field_count(m_mysql) != 0)
            fail(bound);
    } else {
        const unsigned nf = mysql_num_fields(res);
        MYSQL_FIELD *fs = mysql_fetch_fields(res);
        rs.fields.reserve(nf);
        for (unsigned i = 0; i < nf; ++i) {
            FieldInfo fi;
            fi.name = QString::fromUtf8(fs[i].name);
            fi.table = QString::fromUtf8(fs[i].org_table);
            fi.column = QString::fromUtf8(fs[i].org_name);
            fi.type = QMetaType::Type(valueTypeOf(fs[i]));
            fi.decimals = int(fs[i].decimals);
            fi.autoIncrement = (fs[i].flags & AUTO_INCREMENT_FLAG) != 0;
            fi.primaryKey = (fs[i].flags & PRI_KEY_FLAG) != 0;
            fi.notNull = (fs[i].flags & NOT_NULL_FLAG) != 0;
            fi.hasDefault = (fs[i].flags & NO_DEFAULT_VALUE_FLAG) == 0;
            // utf8mb4 reports four bytes per character.
            fi.length = fi.type == QMetaType::QString ? int(fs[i].length / 4) : int(fs[i].length);
            rs.fields.push_back(fi);
        }
        rs.rows.reserve(size_t(mysql_num_rows(res)));
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            const unsigned long *lengths = mysql_fetch_lengths(res);
            Row r(nf);
            for (unsigned i = 0; i < nf; ++i)
                r[i] = convert(rs.fields[i].type, row[i], lengths[i]);
            rs.rows.push_back(std::move(r));
        }
        mysql_free_result(res);
    }
    // A select written as a script (several statements) keeps only the first result.
    while (mysql_more_results(m_mysql)) {
        if (mysql_next_result(m_mysql) > 0)
            fail(bound);
        if (MYSQL_RES *r = mysql_store_result(m_mysql))
            mysql_free_result(r);
    }
    return rs;
}

ExecResult Connection::exec(const QString &sql, const Params &params)
{
    const QString bound = bindChecked(sql, params);
    run(bound);
    return execResult(bound);
}

ExecResult Connection::execLiterals(const QByteArray &utf8Sql)
{
    const QString text = QString::fromUtf8(utf8Sql);
    run(text, utf8Sql);
    return execResult(text);
}

ExecResult Connection::execResult(const QString &bound)
{
    ExecResult er;
    if (MYSQL_RES *r = mysql_store_result(m_mysql))
        mysql_free_result(r);
    er.affectedRows = mysql_affected_rows(m_mysql);
    er.insertId = mysql_insert_id(m_mysql);
    while (mysql_more_results(m_mysql)) {
        if (mysql_next_result(m_mysql) > 0)
            fail(bound);
        if (MYSQL_RES *r = mysql_store_result(m_mysql))
            mysql_free_result(r);
    }
    return er;
}

void Connection::execScript(const QString &sql, const Params &params) { exec(sql, params); }

QVariant Connection::scalar(const QString &sql, const Params &params)
{
    const ResultSet rs = query(sql, params);
    if (rs.rows.empty() || rs.fields.empty())
        return QVariant();
    return rs.rows.front().front();
}

QString Connection::savepointName(int level) const { return QStringLiteral("zelvio_scope_%1").arg(level); }

void Connection::begin()
{
    if (m_depth == 0) {
        m_broken = false;
        exec(QStringLiteral("START TRANSACTION"));
    } else {
        // exec refuses when the transaction is broken: a savepoint outside a transaction means nothing.
        exec(QStringLiteral("SAVEPOINT ") + savepointName(m_depth + 1));
    }
    ++m_depth;
}

void Connection::commit()
{
    if (m_depth <= 0)
        throw UsageError("commit without an open transaction");
    if (m_broken)
        reportError(transactionEndedError, transactionEndedText());
    if (m_depth > 1) {
        exec(QStringLiteral("RELEASE SAVEPOINT ") + savepointName(m_depth));
        --m_depth;
        return;
    }
    exec(QStringLiteral("COMMIT"));
    transactionClosed();
}

bool Connection::commitUnlessAnswerLost()
{
    if (m_depth != 1 || m_broken || !m_mysql || m_settings.mode != ConnectionSettings::Mode::Server) {
        commit();
        return true;
    }
    if (m_log)
        m_log(QStringLiteral("COMMIT"));
    if (mysql_real_query(m_mysql, "COMMIT", 6) == 0) {
        transactionClosed();
        return true;
    }
    if (!isSessionLoss(int(mysql_errno(m_mysql))))
        fail(QStringLiteral("COMMIT")); // the server said no: as any failing commit
    // Whatever the server did, this transaction is over; the next statement opens a new session.
    mysql_close(m_mysql);
    m_mysql = nullptr;
    m_lost = true;
    transactionClosed();
    return false;
}

void Connection::rollback()
{
    if (m_depth <= 0)
        throw UsageError("rollback without an open transaction");
    // The count goes down first: whatever the server answers, this scope is over.
    const int level = m_depth--;
    if (m_broken) {
        // The savepoints went with the transaction. At the outermost scope a plain ROLLBACK makes
        // sure nothing is left open, whatever ended the transaction; its failure (the session is
        // gone) has nothing more to tell.
        if (m_depth == 0) {
            rollbackQuietly();
            transactionClosed();
        }
        return;
    }
    if (level > 1) {
        try {
            exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepointName(level));
        } catch (...) {
            // The inner work could not be undone: the outer scope must not commit it.
            m_broken = true;
            throw;
        }
        return;
    }
    try {
        exec(QStringLiteral("ROLLBACK"));
    } catch (...) {
        transactionClosed();
        throw;
    }
    transactionClosed();
}

void Connection::rollbackQuietly()
{
    if (!m_mysql)
        return;
    if (m_log)
        m_log(QStringLiteral("ROLLBACK"));
    if (mysql_real_query(m_mysql, "ROLLBACK", 8) == 0) {
        if (MYSQL_RES *r = mysql_store_result(m_mysql))
            mysql_free_result(r);
    }
}

void Connection::transactionClosed()
{
    m_depth = 0;
    m_broken = false;
    if (m_transactionEnded)
        m_transactionEnded();
}

Transaction::Transaction(Connection &c) : m_c(c)
{
    m_c.begin();
    m_level = m_c.m_depth;
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        // Normally this scope is the innermost; one left open inside it (only possible with scopes
        // on the heap) is ended first so that the count stays true.
        while (m_c.m_depth >= m_level)
            m_c.rollback();
    } catch (...) {
    }
}

void Transaction::commit() { finish(false); }

bool Transaction::commitUnlessAnswerLost() { return finish(true); }

bool Transaction::finish(bool answerMayBeLost)
{
    if (m_done)
        throw UsageError("transaction scope already ended");
    if (m_c.m_depth != m_level)
        throw UsageError("transaction scope committed while an inner scope is still open");
    bool answered = true;
    if (answerMayBeLost)
        answered = m_c.commitUnlessAnswerLost();
    else
        m_c.commit();
    m_done = true;
    return answered;
}

void Transaction::rollback()
{
    if (m_done)
        return;
    m_done = true;
    while (m_c.m_depth >= m_level)
        m_c.rollback();
}

} // namespace zelvio::datastore
