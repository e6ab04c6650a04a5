#pragma once

#include "datastore/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace zelvio::datastore {

class Connection;

// A value already in bytes: NULL, UTF-8 text, or bytes of a binary column. The view must stay valid
// until add() returns.
struct RawValue {
    enum class Kind { Null, Text, Bytes };
    Kind kind = Kind::Null;
    QByteArrayView bytes;
};

// Many rows of one table sent as multi-row INSERT statements. The values are written once, as
// literals of the connection, straight into the statement text: no ":NAME" markers to look up per
// value, which for a restore or a large sheet cost more than the server's own work.
//
// A statement goes out when it reaches about `statementBytes` (well under the server's packet
// limit) and on flush(). Rows added but not flushed are dropped with the object: callers flush
// inside their transaction, so a failure leaves nothing half-written either way.
class BulkInsert {
public:
    // `table` is quoted here; `database` (optional) qualifies it. `tail` follows the values of every
    // statement, e.g. "on duplicate key update …" (program text, never outside input).
    BulkInsert(Connection &c, const QString &table, const QStringList &columns, const QString &database = {},
               const QString &tail = {}, qsizetype statementBytes = 1 << 20);

    // One row, its values in the order of `columns` (a wrong count is a programming error: UsageError).
    void add(const std::vector<QVariant> &values);
    // The same for values read as bytes (a backup file): no conversion to text and back.
    void add(const std::vector<RawValue> &values);
    // Sends the rows added since the last statement. Returns the rows the server reported affected.
    qint64 flush();
    bool pending() const { return m_rows > 0; }

private:
    void startRow(size_t values);
    void endRow();

    Connection &m_c;
    QByteArray m_head;
    QByteArray m_tail;
    QByteArray m_sql;
    qsizetype m_limit;
    int m_columns;
    int m_rows = 0;
};

} // namespace zelvio::datastore
