/*
 * Splits an SQL text into stretches of real code in one forward pass. Quotes, comments and
 * parentheses each end the current stretch, and a new one starts behind them; offsets refer to the
 * whole text, so callers can cut and splice with them.
 */
#include "datastore/sql_scan.h"

namespace zelvio::datastore {

void forEachCodeStretch(const QString &sql,
                        const std::function<void(qsizetype, qsizetype, int)> &code)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    qsizetype start = 0;
    int depth = 0;
    auto flush = [&](qsizetype end) {
        // Empty stretches are dropped. This also covers a start that lies beyond the end, after a
        // backslash as the last character inside an open quote.
        if (end > start)
            code(start, end, depth);
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            flush(i);
            const QChar quote = c;
            ++i;
            while (i < n) {
                // A backslash hides the next character in quoted text but is an ordinary character
                // inside backticks.
                if (sql[i] == QLatin1Char('\\') && quote != QLatin1Char('`')) {
                    i += 2;
                    continue;
                }
                if (sql[i] == quote) {
                    if (i + 1 < n && sql[i + 1] == quote) { // doubled quote stays inside
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            start = i;
            continue;
        }
        // Two dashes open a comment only before whitespace or the end of the text, so 5--3 remains
        // code.
        const bool dashComment = c == QLatin1Char('-') && i + 2 < n + 1 && i + 1 < n
            && sql[i + 1] == QLatin1Char('-') && (i + 2 >= n || sql[i + 2].isSpace());
        if (dashComment || c == QLatin1Char('#')) {
            flush(i);
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            start = i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            flush(i);
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed comment swallows the rest of the text.
            i = close < 0 ? n : close + 2;
            start = i;
            continue;
        }
        if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            // Reported with the depth before the change, so a stretch lies at a single depth and
            // contains no parenthesis.
            flush(i);
            depth += c == QLatin1Char('(') ? 1 : -1;
            start = i + 1;
            ++i;
            continue;
        }
        ++i;
    }
    flush(n);
}

} // namespace zelvio::datastore
