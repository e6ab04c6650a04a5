#pragma once

#include <QString>

namespace zelvio::datastore {

// Editing a select text the way report filters and finders need: a condition joins the top-level
// WHERE with AND (or opens one before GROUP BY / HAVING / ORDER BY / LIMIT), and an order replaces the
// top-level ORDER BY. Sub-selects, literals and comments are left alone.
QString addWhere(const QString &sql, const QString &condition);
QString setOrderBy(const QString &sql, const QString &orderBy);

} // namespace zelvio::datastore
