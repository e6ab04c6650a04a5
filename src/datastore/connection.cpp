#include "datastore/connection.h"
#include "datastore/embedded_server.h"
#include "datastore/errors.h"
#include "util/fixed_point.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>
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

// The type of the values read from a column. DECIMAL columns are read exactly, by the places the
// column declares: amounts, quantities and rates each have their own type.
int typeOf(const MYSQL_FIELD &f)
{
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_YEAR:
        return QMetaType::Int;
    case MYSQL_TYPE_LONGLONG:
        return QMetaType::LongLong;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        switch (f.decimals) {
        case 0:
            return QMetaType::LongLong;
        case Quantity::decimals:
            return qMetaTypeId<Quantity>();
        case Rate::decimals:
            return qMetaTypeId<Rate>();
        default:
            // 1, 2 and 4 places fit Money exactly; more (an average, a product of two columns) are
            // rounded to Money's places by its rule.
            return qMetaTypeId<Money>();
        }
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return QMetaType::Double;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return QMetaType::QDate;
    case MYSQL_TYPE_TIME:
        return QMetaType::QTime;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return QMetaType::QDateTime;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
        return f.charsetnr == 63 ? QMetaType::QByteArray : QMetaType::QString;
    default:
        return QMetaType::QString;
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
    // An empty name opens a session on the server alone (the installer creates the database).
    if (!settings.database.isEmpty() && !isValidDatabaseName(settings.database)) {
        m_openError = QStringLiteral("Geçersiz veri tabanı adı: ") + settings.database;
        return false;
    }
    const bool embedded = settings.mode == ConnectionSettings::Mode::Embedded;
    // The client library is the embedded server's: it starts in-process even when the session goes
    // to a remote server, so it is always started on the program's own folders.
    if (!EmbeddedServer::start(settings.baseDir, settings.dataDir, {}, &m_openError))
        return false;

    MYSQL *m = mysql_init(nullptr);
    if (!m) {
        m_openError = QStringLiteral("Bellek yetersiz.");
        return false;
    }
    mysql_options(m, embedded ? MYSQL_OPT_USE_EMBEDDED_CONNECTION : MYSQL_OPT_USE_REMOTE_CONNECTION, nullptr);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    QByteArray optionFile, optionGroup;
    if (!embedded && !settings.optionFile.isEmpty()) {
        optionFile = QFile::encodeName(settings.optionFile);
        optionGroup = settings.optionGroup.toUtf8();
        mysql_options(m, MYSQL_READ_DEFAULT_FILE, optionFile.constData());
        mysql_options(m, MYSQL_READ_DEFAULT_GROUP, optionGroup.constData());
    }
    const QByteArray host = settings.host.toUtf8();
    const QByteArray user = settings.user.toUtf8();
    const QByteArray db = settings.database.toUtf8();
    if (!mysql_real_connect(m, embedded ? nullptr : host.constData(),
                            embedded || user.isEmpty() ? nullptr : user.constData(), nullptr,
                            db.isEmpty() ? nullptr : db.constData(),
                            embedded ? 0 : unsigned(settings.port), nullptr, CLIENT_MULTI_STATEMENTS | CLIENT_FOUND_ROWS)) {
        m_openError = QString::fromUtf8(mysql_error(m)).trimmed();
        // The embedded library prints some errors (an unknown database) instead of keeping them on
        // the handle; the user still needs to be told what failed.
        if (m_openError.isEmpty())
            m_openError = QStringLiteral("Unknown database '%1'").arg(settings.database);
        mysql_close(m);
        return false;
    }
    // The embedded server accepts a connection to a database that does not exist and only fails at
    // the first statement; selecting it here makes a wrong name fail at opening, with the server's
    // own message.
    if (!db.isEmpty() && mysql_select_db(m, db.constData()) != 0) {
        m_openError = QString::fromUtf8(mysql_error(m)).trimmed();
        if (m_openError.isEmpty())
            m_openError = QStringLiteral("Unknown database '%1'").arg(settings.database);
        mysql_close(m);
        return false;
    }
    // The program writes table names in both cases (NONPLU_SETUP, nonplu_setup); a shared server
    // has to treat them alike, as the embedded one is started to.
    if (!embedded) {
        if (mysql_query(m, "select @@lower_case_table_names") == 0) {
            MYSQL_RES *r = mysql_store_result(m);
            MYSQL_ROW row = r ? mysql_fetch_row(r) : nullptr;
            const bool caseBlind = row && row[0] && QByteArray(row[0]) != "0";
            if (r)
                mysql_free_result(r);
            if (!caseBlind) {
                m_openError = QStringLiteral("Veri tabanı sunucusu tablo adlarını büyük/küçük harf ayırarak kullanıyor; "
                                             "sunucu lower_case_table_names=1 ayarı ile çalışmalı.");
                mysql_close(m);
                return false;
            }
        }
    }
    m_mysql = m;
    return true;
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
}

void Connection::ensureOpen(const QString &sql)
{
    if (!m_mysql) {
        if (m_errorHandler)
            m_errorHandler(2006, QStringLiteral("MySQL server has gone away"), sql);
        throw DbError(2006, QStringLiteral("MySQL server has gone away"));
    }
}

void Connection::fail(const QString &sql)
{
    const int number = int(mysql_errno(m_mysql));
    const QString message = QString::fromUtf8(mysql_error(m_mysql));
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
        return b.isEmpty() ? QStringLiteral("''") : QStringLiteral("X'") + QString::fromLatin1(b.toHex()) + QLatin1Char('\'');
    }
    default:
        break;
    }
    const QByteArray utf8 = value.toString().toUtf8();
    QByteArray escaped(utf8.size() * 2 + 1, Qt::Uninitialized);
    unsigned long n;
    if (m_mysql) {
        n = mysql_real_escape_string(m_mysql, escaped.data(), utf8.constData(), (unsigned long)utf8.size());
    } else {
        n = mysql_escape_string(escaped.data(), utf8.constData(), (unsigned long)utf8.size());
    }
    escaped.truncate(qsizetype(n));
    return QLatin1Char('\'') + QString::fromUtf8(escaped) + QLatin1Char('\'');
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

void Connection::run(const QString &boundSql)
{
    ensureOpen(boundSql);
    if (m_broken)
        reportError(transactionEndedError, transactionEndedText(), boundSql);
    if (m_log)
        m_log(boundSql);
    const QByteArray bytes = boundSql.toUtf8();
    if (mysql_real_query(m_mysql, bytes.constData(), (unsigned long)bytes.size()) != 0)
        fail(boundSql);
    // A statement that commits by itself (DDL, a hand-written COMMIT) ends the open transaction.
    noteTransactionState(0);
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
            fi.type = QMetaType::Type(typeOf(fs[i]));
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

void Transaction::commit()
{
    if (m_done)
        throw UsageError("transaction scope already ended");
    if (m_c.m_depth != m_level)
        throw UsageError("transaction scope committed while an inner scope is still open");
    m_c.commit();
    m_done = true;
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
