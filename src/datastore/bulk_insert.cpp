/*
 * Gathers rows into one INSERT text and sends it in batches. Both add() overloads open a row with
 * startRow(), append literals and close with endRow(), which calls flush() once the text reaches
 * the limit. The last, smaller batch goes out only when the caller calls flush().
 */
#include "datastore/bulk_insert.h"
#include "datastore/connection.h"
#include "datastore/errors.h"
#include "datastore/sql_escape.h"
#include "datastore/sql_text.h"

namespace zelvio::datastore {

BulkInsert::BulkInsert(Connection &c, const QString &table, const QStringList &columns, const QString &database,
                       const QString &tail, qsizetype statementBytes)
    : m_c(c), m_limit(statementBytes), m_columns(int(columns.size()))
{
    QStringList quoted;
    for (const QString &column : columns)
        quoted << quotedName(column);
    const QString into = database.isEmpty() ? quotedName(table) : quotedName(database) + QLatin1Char('.') + quotedName(table);
    m_head = (QStringLiteral("INSERT INTO ") + into + QStringLiteral(" (") + quoted.join(QLatin1Char(','))
              + QStringLiteral(") VALUES "))
                 .toUtf8();
    // The leading space separates the tail from the last closing bracket.
    if (!tail.isEmpty())
        m_tail = ' ' + tail.toUtf8();
    // The limit is tested after a row is complete, so a statement can run past it by part of a
    // row. The extra quarter (1,310,720 bytes for a limit of 1,048,576) usually spares a
    // reallocation.
    m_sql.reserve(m_limit + m_limit / 4);
}

void BulkInsert::startRow(size_t values)
{
    // Checked before m_sql is touched, so a refused row leaves the rows already gathered intact.
    if (int(values) != m_columns)
        throw UsageError("bulk insert: " + std::to_string(values) + " values for " + std::to_string(m_columns) + " columns");
    if (m_rows == 0) {
        m_sql.resize(0); // keeps the room reserved for the statement
        m_sql += m_head;
    } else {
        m_sql += ',';
    }
    m_sql += '(';
}

void BulkInsert::endRow()
{
    m_sql += ')';
    ++m_rows;
    // The affected count of a statement sent from here is not passed on; flush() returns the count
    // of its own statement only.
    if (m_sql.size() >= m_limit)
        flush();
}

void BulkInsert::add(const std::vector<QVariant> &values)
{
    startRow(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            m_sql += ',';
        m_c.appendLiteral(m_sql, values[i]);
    }
    endRow();
}

void BulkInsert::add(const std::vector<RawValue> &values)
{
    startRow(values.size());
    MYSQL *m = m_c.handle();
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            m_sql += ',';
        const RawValue &v = values[i];
        // The kind alone picks the literal, so an empty text is not confused with NULL.
        switch (v.kind) {
        case RawValue::Kind::Null:
            m_sql += "NULL";
            break;
        case RawValue::Kind::Text:
            appendQuotedText(m, m_sql, v.bytes.data(), v.bytes.size());
            break;
        case RawValue::Kind::Bytes:
            appendBytesLiteral(m_sql, v.bytes.data(), v.bytes.size());
            break;
        }
    }
    endRow();
}

qint64 BulkInsert::flush()
{
    if (m_rows == 0)
        return 0;
    m_sql += m_tail;
    // Reset before sending: if the call throws, a later flush() does not send the same text again
    // with a second tail.
    m_rows = 0;
    const ExecResult r = m_c.execLiterals(m_sql);
    return qint64(r.affectedRows);
}

} // namespace zelvio::datastore
