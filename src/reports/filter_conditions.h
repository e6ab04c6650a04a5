#pragma once

#include "datastore/params.h"
#include "reports/kolon_param.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zelvio::reports {

// The conditions the filled rows make: each a piece of SQL whose values are ":RP_n" markers bound in
// `params`, joined by AND when applied; `orderBy` replaces the query's sort when set.
struct FilterConditions {
    QStringList where;
    datastore::Params params;
    QString orderBy;
};

// The conditions of `rows` in their order. A row whose caption is in `caseExceptionList` (letter case
// ignored) is skipped; a sort row is ignored for the sub-report query, whose order belongs to its
// report. Markers are numbered from `firstParam` (":RP_1", ":RP_2" …). A value the row holds that
// does not fit its kind (a date that is none) throws util::ConversionError.
FilterConditions buildConditions(const QList<TKolonParam> &rows, const QStringList &caseExceptionList,
                                 bool isSubReportQuery, int firstParam = 1);

// `sql` with the conditions in its WHERE clause (created, or the existing one kept in parentheses and
// extended with AND) and with its ORDER BY replaced when `orderBy` is set. Only the outer query is
// touched: keywords inside literals, comments and parentheses (sub-queries) are passed over, and the
// WHERE always stands before GROUP BY, HAVING, ORDER BY and LIMIT. A compound query (UNION …) is a
// programming error (datastore::UsageError): the caller applies the conditions to each part.
QString applyConditions(const QString &sql, const FilterConditions &conditions);

// The first marker number ("RP_n") that `sql` does not already use.
int firstFreeParam(const QString &sql);

} // namespace zelvio::reports
