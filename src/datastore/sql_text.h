#pragma once

#include <QString>

namespace zelvio::datastore {

// Editing a select text the way report filters and finders need: a condition joins the top-level
// WHERE with AND (or opens one before GROUP BY / HAVING / ORDER BY / LIMIT), and an order replaces the
// top-level ORDER BY. Sub-selects, literals and comments are left alone.
QString addWhere(const QString &sql, const QString &condition);
QString setOrderBy(const QString &sql, const QString &orderBy);

// `name` as an identifier in backticks, a backtick inside doubled, so that no name can end the quote.
// Names still come from the program's own lists or were checked against the server's; quoting keeps
// reserved words and odd characters working, it does not make user text a safe name.
QString quotedName(const QString &name);

// The one rule of prefix matches: `typed` as the start of a LIKE pattern, its own "%", "_" and escape
// character matching only themselves, for use with likeCondition. The escape character is not the
// backslash, whose meaning inside an SQL literal depends on the server's mode.
QString likePrefix(const QString &typed);
// "`expression` LIKE `marker` ESCAPE '!'": the condition a likePrefix value is bound to.
QString likeCondition(const QString &expression, const QString &marker);

} // namespace zelvio::datastore
