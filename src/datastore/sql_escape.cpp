#include "datastore/sql_escape.h"

#include <mysql.h>

#include <algorithm>

namespace zelvio::datastore {

namespace {

// Makes room for `more` bytes after the end of `sql` and returns where they go; statements grow
// by doubling, not by the size of each value.
char *grow(QByteArray &sql, qsizetype more)
{
    const qsizetype start = sql.size();
    if (sql.capacity() < start + more)
        sql.reserve(std::max(start + more, sql.capacity() * 2));
    sql.resize(start + more);
    return sql.data() + start;
}

} // namespace

void appendQuotedText(MYSQL *m, QByteArray &sql, const char *text, qsizetype size)
{
    // At most two bytes for each byte of the text, and the quotes.
    const qsizetype start = sql.size();
    char *out = grow(sql, size * 2 + 3);
    *out++ = '\'';
    const unsigned long n = m ? mysql_real_escape_string(m, out, text, (unsigned long)size)
                              : mysql_escape_string(out, text, (unsigned long)size);
    out[n] = '\'';
    sql.resize(start + qsizetype(n) + 2);
}

void appendBytesLiteral(QByteArray &sql, const char *bytes, qsizetype size)
{
    if (size == 0) {
        sql += "''";
        return;
    }
    static const char digits[] = "0123456789abcdef";
    char *out = grow(sql, size * 2 + 3);
    *out++ = 'X';
    *out++ = '\'';
    for (qsizetype i = 0; i < size; ++i) {
        *out++ = digits[(unsigned char)bytes[i] >> 4];
        *out++ = digits[(unsigned char)bytes[i] & 15];
    }
    *out = '\'';
}

} // namespace zelvio::datastore
