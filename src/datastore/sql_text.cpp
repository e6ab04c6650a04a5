/*
 * Edits finished SELECT texts by position instead of parsing them. findClauses locates the
 * outermost keywords, and addWhere and setOrderBy cut the text at those offsets and put it
 * together again. Separate helpers quote an identifier and build prefix searches, where likePrefix
 * and likeCondition must be used together because they share one escape character.
 */
#include "datastore/sql_text.h"
#include "datastore/sql_scan.h"

#include <QRegularExpression>

namespace zelvio::datastore {

namespace {

constexpr char16_t kLikeEscape = u'!';

struct Clauses {
    qsizetype where = -1;   // start of the WHERE keyword
    qsizetype tail = -1;    // first of GROUP BY / HAVING / ORDER BY / LIMIT after it, or -1
    qsizetype orderBy = -1; // ORDER BY
    qsizetype afterOrder = -1; // LIMIT / PROCEDURE / FOR UPDATE after ORDER BY
};

// Offsets are valid only for the exact string passed in, so callers strip the semicolon first and
// then cut that same stripped text.
Clauses findClauses(const QString &sql)
{
    static const QRegularExpression keyword(
        QStringLiteral("\\b(WHERE|GROUP\\s+BY|HAVING|ORDER\\s+BY|LIMIT|FOR\\s+UPDATE|LOCK\\s+IN)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    Clauses c;
    forEachCodeStretch(sql, [&](qsizetype begin, qsizetype end, int depth) {
        // Keywords inside parentheses belong to subqueries or function calls and must not be taken
        // for those of the outer statement.
        if (depth != 0)
            return;
        auto it = keyword.globalMatch(sql.mid(begin, end - begin));
        while (it.hasNext()) {
            const auto m = it.next();
            const qsizetype at = begin + m.capturedStart();
            const QString word = m.captured(1).toUpper();
            if (word == QLatin1String("WHERE")) {
                if (c.where < 0)
                    c.where = at;
            } else {
                if (c.tail < 0)
                    c.tail = at;
                if (word.startsWith(QLatin1String("ORDER"))) {
                    c.orderBy = at;
                } else if (c.orderBy >= 0 && c.afterOrder < 0 && !word.startsWith(QLatin1String("GROUP"))
                           && word != QLatin1String("HAVING")) {
                    // Only the first LIMIT or locking clause behind ORDER BY counts; it marks
                    // where the sort list ends.
                    c.afterOrder = at;
                }
            }
        }
    });
    return c;
}

QString joinAt(const QString &sql, qsizetype at, const QString &piece)
{
    QString head = sql.left(at);
    // Whitespace before the cut is dropped so that the piece is set off by exactly one space.
    while (head.endsWith(QLatin1Char(' ')) || head.endsWith(QLatin1Char('\n')) || head.endsWith(QLatin1Char('\r'))
           || head.endsWith(QLatin1Char('\t')))
        head.chop(1);
    QString tail = sql.mid(at);
    return head + QLatin1Char(' ') + piece + (tail.isEmpty() ? QString() : QLatin1Char(' ') + tail);
}

QString stripTrailingSemicolon(QString sql)
{
    // Anything appended behind a semicolon would fall outside the statement.
    sql = sql.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    return sql;
}

} // namespace

QString addWhere(const QString &sqlIn, const QString &condition)
{
    if (condition.trimmed().isEmpty())
        return sqlIn;
    const QString sql = stripTrailingSemicolon(sqlIn);
    const Clauses c = findClauses(sql);
    const QString cond = QLatin1Char('(') + condition.trimmed() + QLatin1Char(')');
    if (c.where >= 0) {
        // Put the existing condition in parentheses too, so that an OR in it cannot swallow ours.
        const qsizetype condStart = c.where + 5;
        const qsizetype condEnd = c.tail > c.where ? c.tail : sql.size();
        const QString existing = sql.mid(condStart, condEnd - condStart).trimmed();
        // With condition d=3, "select * from t where a=1 or b=2 order by c" becomes "select * from
        // t WHERE (a=1 or b=2) AND (d=3) order by c".
        QString out = sql.left(c.where) + QStringLiteral("WHERE (") + existing + QStringLiteral(") AND ") + cond;
        if (condEnd < sql.size())
            out += QLatin1Char(' ') + sql.mid(condEnd);
        return out;
    }
    // Without a WHERE, the new one has to precede the first grouping, sorting or limiting clause.
    if (c.tail >= 0)
        return joinAt(sql, c.tail, QStringLiteral("WHERE ") + cond);
    return sql + QStringLiteral(" WHERE ") + cond;
}

QString setOrderBy(const QString &sqlIn, const QString &orderBy)
{
    const QString sql = stripTrailingSemicolon(sqlIn);
    const Clauses c = findClauses(sql);
    const QString order = orderBy.trimmed();
    const QString clause = order.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + order;
    if (c.orderBy >= 0) {
        // An existing sort list is replaced whole: "select a from t order by a limit 5" with "b
        // desc" gives "select a from t ORDER BY b desc limit 5". An empty order removes the clause
        // and keeps the limit.
        const QString rest = c.afterOrder >= 0 ? sql.mid(c.afterOrder) : QString();
        QString head = sql.left(c.orderBy).trimmed();
        QString out = head;
        if (!clause.isEmpty())
            out += QLatin1Char(' ') + clause;
        if (!rest.isEmpty())
            out += QLatin1Char(' ') + rest;
        return out;
    }
    if (clause.isEmpty())
        return sql;
    // Before LIMIT / FOR UPDATE, after everything else.
    static const QRegularExpression limitLike(QStringLiteral("\\b(LIMIT|FOR\\s+UPDATE|LOCK\\s+IN)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    // The tail found by findClauses will not do here, since it may point at GROUP BY or HAVING,
    // and the sort clause belongs behind those.
    qsizetype at = -1;
    forEachCodeStretch(sql, [&](qsizetype begin, qsizetype end, int depth) {
        if (depth != 0 || at >= 0)
            return;
        const auto m = limitLike.match(sql.mid(begin, end - begin));
        if (m.hasMatch())
            at = begin + m.capturedStart();
    });
    return at >= 0 ? joinAt(sql, at, clause) : sql + QLatin1Char(' ') + clause;
}

QString quotedName(const QString &name)
{
    QString escaped = name;
    // Doubling a backtick keeps it part of the name instead of ending it. The whole text becomes
    // one identifier, so a dotted table.column must be quoted in two calls.
    escaped.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + escaped + QLatin1Char('`');
}

QString likePrefix(const QString &typed)
{
    QString out;
    out.reserve(typed.size() + 1);
    for (const QChar c : typed) {
        // Typed wildcards are to match themselves, and so is the escape character: "10%" becomes
        // "10!%%", where only the last percent sign is a wildcard. Empty input yields a lone "%",
        // which matches any text that is not null.
        if (c == u'%' || c == u'_' || c == kLikeEscape)
            out += kLikeEscape;
        out += c;
    }
    return out + u'%';
}

QString likeCondition(const QString &expression, const QString &marker)
{
    // Both arguments go in verbatim, so the expression must already be valid SQL. Without the
    // ESCAPE part the server would look for the added exclamation marks literally.
    return expression + QStringLiteral(" LIKE ") + marker + QStringLiteral(" ESCAPE '") + QChar(kLikeEscape) + u'\'';
}

} // namespace zelvio::datastore
