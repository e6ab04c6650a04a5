#pragma once

#include <QByteArray>

typedef struct st_mysql MYSQL;

namespace zelvio::datastore {

// Appends `size` bytes of UTF-8 text to `sql` as a quoted literal, escaped for the session `m` (or
// plainly escaped without one), in place: one allocation at most, however long the statement.
void appendQuotedText(MYSQL *m, QByteArray &sql, const char *text, qsizetype size);

// Appends bytes as a hexadecimal literal (X'…'; '' for none), which needs no escaping.
void appendBytesLiteral(QByteArray &sql, const char *bytes, qsizetype size);

} // namespace zelvio::datastore
