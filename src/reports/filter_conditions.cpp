/*
 * Turns the filled rows of a filter dialog into SQL conditions and splices them into a query.
 * buildConditions passes each row not excluded by its caption to addRow, which picks a condition
 * by kind and column type and adds it through a Builder that numbers the markers. applyConditions
 * then locates the outer query's clause keywords and edits WHERE and ORDER BY by text position. If
 * the query already holds RP_ markers, firstFreeParam has to run first and supply `firstParam`, or
 * names would clash. Values are bound as parameters, while field names and the sort order enter
 * the SQL as text.
 */
#include "reports/filter_conditions.h"

#include "datastore/errors.h"
#include "datastore/sql_scan.h"
#include "datastore/sql_text.h"
#include "reports/rapor_services.h"
#include "util/errors.h"
#include "util/fixed_point.h"
#include "util/turkish_text.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace zelvio::reports {

namespace {

// firstFreeParam repeats this prefix in its pattern, so the two have to change together.
const QString kParamPrefix = QStringLiteral("RP_");

// Writes into the caller's FilterConditions by reference, so that object has to outlive the
// Builder.
class Builder {
public:
    Builder(FilterConditions &out, int first) : m_out(out), m_next(first) {}

    // Stores the name without the colon and returns it with one for the SQL text. Every call takes
    // a new number, so equal values never share a marker.
    QString bind(const QVariant &value)
    {
        const QString name = kParamPrefix + QString::number(m_next++);
        m_out.params.set(name, value);
        return QLatin1Char(':') + name;
    }
    void add(const QString &condition) { m_out.where << condition; }

private:
    FilterConditions &m_out;
    int m_next;
};

[[noreturn]] void badValue(const TKolonParam &row, const QString &value, const QString &what)
{
    throw util::ConversionError(QStringLiteral("\"%1\" süzgecinin değeri \"%2\" geçerli bir %3 değil.")
                                    .arg(row.fieldCaption, value, what));
}

// D as the query uses it: the D value when there is one, else the display text.
QVariant dbValue(const QVariant &d, const QString &v) { return d.isNull() || !d.isValid() || d.toString().isEmpty() ? QVariant(v) : d; }

// Tries the forms in turn: integer variants, a Money as it is, then a text as a whole number, in
// database form and last in Turkish form. For the last, "1.234,56" loses its dot and trades the
// comma for one, giving "1234.56".
QVariant number(const TKolonParam &row, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    default:
        break;
    }
    if (value.typeId() == qMetaTypeId<util::Money>())
        return value;
    const QString text = value.toString().trimmed();
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    if (const auto amount = util::Money::tryParseDb(text))
        return QVariant::fromValue(*amount);
    if (const auto amount = util::Money::tryParseDb(QString(text).remove(u'.').replace(u',', u'.')))
        return QVariant::fromValue(*amount);
    badValue(row, value.toString(), QStringLiteral("sayı"));
}

QString date(const TKolonParam &row, const QVariant &value)
{
    const QString d = TarihRotate(value);
    if (d.isEmpty())
        badValue(row, value.toString(), QStringLiteral("tarih"));
    return d;
}

QDateTime dateTime(const TKolonParam &row, const QVariant &value)
{
    const auto dt = readDateTime(value);
    if (!dt)
        badValue(row, value.toString(), QStringLiteral("tarih"));
    return *dt;
}

// The elements of a list value: a list variant as it is; a text as the editor writes it, either
// "'A','B'" (captions in quotes, a quote doubled inside) or "1,2".
QVariantList elements(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList)
        return value.toList();
    const QString text = value.toString();
    QVariantList out;
    if (text.trimmed().startsWith(u'\'')) {
        QString current;
        bool inQuote = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (inQuote) {
                // The doubled quote has to be tested before the closing one: 'O''B','C' gives O'B
                // and C. Characters outside quotes, such as the commas, are passed over, and an
                // element is added only at its closing quote.
                if (c == u'\'' && i + 1 < text.size() && text[i + 1] == u'\'') {
                    current += c;
                    ++i;
                } else if (c == u'\'') {
                    inQuote = false;
                    out << current;
                    current.clear();
                } else {
                    current += c;
                }
            } else if (c == u'\'') {
                inQuote = true;
            }
        }
        return out;
    }
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts))
        out << part.trimmed();
    return out;
}

// No values means no condition, because IN () with nothing inside is not standard SQL. With
// `numbers` set, one element that is not a number ends the whole build with a ConversionError.
void inList(Builder &b, const TKolonParam &row, const QVariantList &values, bool numbers)
{
    if (values.isEmpty())
        return;
    QStringList markers;
    for (const QVariant &v : values)
        markers << b.bind(numbers ? number(row, v) : QVariant(v.toString()));
    b.add(row.fieldName + QStringLiteral(" IN (") + markers.join(QStringLiteral(", ")) + u')');
}

// BETWEEN includes both ends. The language does not fix which bind runs first, but each marker
// carries its own value, so either numbering gives the same condition.
void between(Builder &b, const TKolonParam &row, const QVariant &from, const QVariant &to)
{
    b.add(row.fieldName + QStringLiteral(" BETWEEN ") + b.bind(from) + QStringLiteral(" AND ") + b.bind(to));
}

void equals(Builder &b, const TKolonParam &row, const QVariant &value)
{
    b.add(row.fieldName + QStringLiteral(" = ") + b.bind(value));
}

// Whole days over a column of Unix times: from the first moment of the first day to before the day
// after the last one, in the shop's own time zone (the times were written by its clock).
void unixDays(Builder &b, const TKolonParam &row, const QVariant &from, const QVariant &to)
{
    const QDate first = dateTime(row, from).date();
    const QDate last = to.isValid() && !to.toString().isEmpty() ? dateTime(row, to).date() : first;
    const qint64 begin = first.startOfDay().toSecsSinceEpoch();
    // Going to the start of the next day, rather than adding 86400 seconds, stays right on days of
    // 23 or 25 hours when clocks change. For 1 to 3 March the range ends just before 4 March
    // begins.
    const qint64 end = last.addDays(1).startOfDay().toSecsSinceEpoch();
    b.add(row.fieldName + QStringLiteral(" >= ") + b.bind(begin) + QStringLiteral(" AND ") + row.fieldName
          + QStringLiteral(" < ") + b.bind(end));
}

// The row's kind selects the branch and its column type the conversion; a pair without a branch
// adds nothing. V1 and V2 decide whether a value is set, while d1 and d2 usually carry what is
// bound.
void addRow(Builder &b, FilterConditions &out, const TKolonParam &row, bool isSubReportQuery)
{
    const bool v1 = !row.fieldValue1.isEmpty();
    const bool v2 = !row.fieldValue2.isEmpty();
    const QVariant d1 = dbValue(row.fieldDBValue1, row.fieldValue1);
    const QVariant d2 = dbValue(row.fieldDBValue2, row.fieldValue2);
    const bool integer = row.isDBType(QStringLiteral("integer"));
    const bool string = row.isDBType(QStringLiteral("string"));

    if (row.isKind(QStringLiteral("mCombo"))) {
        const QString order = row.fieldDBValue1.toString();
        if (!string || !v1 || isSubReportQuery || order.isEmpty())
            return;
        // The order is spliced into the query as text, so it must be one of the row's own columns,
        // whatever put it into the row.
        if (!row.sortColumns().contains(order))
            throw datastore::UsageError("sort row \"" + row.fieldCaption.toStdString() + "\": \"" + order.toStdString()
                                        + "\" is not one of its columns");
        // A later sort row overwrites the order of an earlier one.
        out.orderBy = order;
        return;
    }
    if (row.isKind(QStringLiteral("mListLink"))) {
        if (!v1)
            return;
        // Integer lists are read from the display text, the other two through dbValue, which
        // prefers D1.
        if (integer)
            inList(b, row, elements(row.fieldValue1), true);
        else if (string)
            inList(b, row, elements(d1), false);
        else if (row.isDBType(QStringLiteral("referans")))
            inList(b, row, elements(d1), true);
        return;
    }
    if (!v1)
        return;

    if (row.isKind(QStringLiteral("mString"))) {
        if (integer) {
            if (v2)
                between(b, row, number(row, d1), number(row, d2));
            else
                equals(b, row, number(row, d1));
        } else if (v2) {
            between(b, row, d1.toString(), d2.toString());
        } else if (row.valModified) {
            // A modified value is matched with LIKE on a prefix pattern; an unmodified one has to
            // be equal.
            b.add(datastore::likeCondition(row.fieldName, b.bind(datastore::likePrefix(d1.toString()))));
        } else {
            equals(b, row, d1.toString());
        }
    } else if (row.isKind(QStringLiteral("mDate"))) {
        if (string) {
            if (v2)
                between(b, row, date(row, d1), date(row, d2));
            else
                equals(b, row, date(row, d1));
        } else if (integer) {
            // The invalid QVariant tells unixDays that there is no last day.
            unixDays(b, row, d1, v2 ? d2 : QVariant());
        }
    } else if (row.isKind(QStringLiteral("mDateTime"))) {
        if (string) {
            if (v2) {
                // Date and time sit in two columns, so they are joined with a space and compared
                // with values joined the same way. Limiting the time column on its own would also
                // cut hours from the days in between.
                const QString moment = QStringLiteral("CONCAT(%1, ' ', ISLEM_SAAT)").arg(row.fieldName);
                b.add(moment + QStringLiteral(" >= ") + b.bind(date(row, row.fieldValue1) + u' ' + SaatRotate(row.fieldValue1)));
                b.add(moment + QStringLiteral(" <= ") + b.bind(date(row, row.fieldValue2) + u' ' + SaatRotate(row.fieldValue2)));
            } else {
                equals(b, row, date(row, row.fieldValue1));
                b.add(QStringLiteral("ISLEM_SAAT = ") + b.bind(SaatRotate(row.fieldValue1)));
            }
        } else if (integer) {
            // The moment the user gave, date and time, in the shop's time zone.
            const qint64 from = dateTime(row, d1).toSecsSinceEpoch();
            // Both ends belong to the range here, to the second, unlike the half-open day range of
            // unixDays.
            if (v2)
                between(b, row, from, dateTime(row, d2).toSecsSinceEpoch());
            else
                equals(b, row, from);
        }
    } else if (row.isKind(QStringLiteral("mInteger")) || row.isKind(QStringLiteral("mFloat"))) {
        if (string) {
            if (v2)
                between(b, row, d1.toString(), d2.toString());
            else
                equals(b, row, d1.toString());
        } else if (integer) {
            if (v2)
                between(b, row, number(row, d1), number(row, d2));
            else
                equals(b, row, number(row, d1));
        }
    }
}

// Decides where a word ends, so that ORDER_NO is read as one name and not as the keyword ORDER.
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// `word` is in upper case and `pos` is its index in the unedited SQL text.
struct Keyword {
    QString word;
    qsizetype pos;
};

// The keywords of the outer query (depth 0, outside literals and comments) that shape the clauses.
std::vector<Keyword> outerKeywords(const QString &sql)
{
    static const QStringList words{QStringLiteral("WHERE"), QStringLiteral("GROUP"), QStringLiteral("HAVING"),
                                   QStringLiteral("ORDER"), QStringLiteral("LIMIT"), QStringLiteral("WINDOW"),
                                   QStringLiteral("FOR"), QStringLiteral("LOCK"), QStringLiteral("INTO"),
                                   QStringLiteral("UNION"), QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT")};
    std::vector<Keyword> out;
    datastore::forEachCodeStretch(sql, [&](qsizetype begin, qsizetype end, int depth) {
        if (depth != 0)
            return;
        qsizetype i = begin;
        while (i < end) {
            if (!isNameChar(sql[i])) {
                // An outer semicolon is recorded like a keyword, so that applyConditions can find
                // the end of the statement.
                if (sql[i] == u';')
                    out.push_back({QStringLiteral(";"), i});
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < end && isNameChar(sql[j]))
                ++j;
            const QString word = sql.mid(i, j - i).toUpper();
            // A name glued to a quote or dot (`t`.where) is no keyword.
            const bool qualified = (i > 0 && sql[i - 1] == u'.') || (j < sql.size() && sql[j] == u'.');
            if (!qualified && words.contains(word))
                out.push_back({word, i});
            i = j;
        }
    });
    return out;
}

// One past the last character of the statement that is SQL: trailing space and comments (where a
// clause appended would be lost) are left out, and so is everything from an outer ";" on.
qsizetype endOfStatement(const QString &sql, qsizetype semicolon)
{
    const qsizetype limit = semicolon < 0 ? sql.size() : semicolon;
    qsizetype last = 0;
    // End of the last code stretch seen; the text from here to the next stretch is handed to gap.
    qsizetype covered = 0;
    auto meaningful = [&](qsizetype begin, qsizetype end) {
        end = std::min(end, limit);
        while (end > begin && sql[end - 1].isSpace())
            --end;
        if (end > begin)
            last = std::max(last, end);
    };
    auto gap = [&](qsizetype begin, qsizetype end) {
        // A gap between code stretches is a literal, a parenthesis or a comment.
        if (begin < end && begin < limit && sql[begin] != u'-' && sql[begin] != u'#' && sql[begin] != u'/')
            meaningful(begin, end);
    };
    datastore::forEachCodeStretch(sql, [&](qsizetype begin, qsizetype end, int) {
        gap(covered, begin);
        meaningful(begin, end);
        covered = end;
    });
    // Covers what follows the last code stretch, for instance a closing literal; without it a
    // clause would land in front of that literal.
    gap(covered, sql.size());
    return last;
}

} // namespace

FilterConditions buildConditions(const QList<TKolonParam> &rows, const QStringList &caseExceptionList,
                                 bool isSubReportQuery, int firstParam)
{
    // An exception from one row ends the build, so the caller never gets a partial set of
    // conditions.
    FilterConditions out;
    Builder b(out, firstParam);
    for (const TKolonParam &row : rows) {
        if (StringToCaseSelect(row.fieldCaption, caseExceptionList) >= 0)
            continue;
        addRow(b, out, row, isSubReportQuery);
    }
    return out;
}

QString applyConditions(const QString &sql, const FilterConditions &conditions)
{
    if (conditions.where.isEmpty() && conditions.orderBy.isEmpty())
        return sql;
    // Positions used below come from the unedited `sql`, even after `out` has changed.
    const std::vector<Keyword> keys = outerKeywords(sql);
    for (const Keyword &k : keys) {
        // Which of the selects would the conditions belong to? Only the caller knows; a guess would
        // filter one part and leave the others whole.
        if (k.word == u"UNION" || k.word == u"INTERSECT" || k.word == u"EXCEPT")
            throw datastore::UsageError("filter conditions cannot be applied to a compound query: " + sql.toStdString());
    }
    auto find = [&](const QString &word) -> qsizetype {
        for (const Keyword &k : keys) {
            if (k.word == word)
                return k.pos;
        }
        return -1;
    };
    const qsizetype statementEnd = endOfStatement(sql, find(QStringLiteral(";")));
    auto firstOf = [&](const QStringList &words) -> qsizetype {
        // With none of the words present, the clause goes to the end of the statement. Keywords
        // behind a semicolon lie past this start value and are ignored.
        qsizetype best = statementEnd;
        for (const Keyword &k : keys) {
            if (words.contains(k.word) && k.pos < best)
                best = k.pos;
        }
        return best;
    };
    const QStringList afterWhere{QStringLiteral("GROUP"), QStringLiteral("HAVING"), QStringLiteral("WINDOW"),
                                 QStringLiteral("ORDER"), QStringLiteral("LIMIT"), QStringLiteral("FOR"),
                                 QStringLiteral("LOCK"), QStringLiteral("INTO")};
    const QStringList afterOrder{QStringLiteral("LIMIT"), QStringLiteral("FOR"), QStringLiteral("LOCK"),
                                 QStringLiteral("INTO")};

    // Edits run from the back of the text to the front so earlier positions stay valid.
    QString out = sql;
    if (!conditions.orderBy.isEmpty()) {
        const qsizetype order = find(QStringLiteral("ORDER"));
        const qsizetype tail = firstOf(afterOrder);
        const QString clause = QStringLiteral("ORDER BY ") + conditions.orderBy;
        if (order >= 0 && order < tail) {
            qsizetype end = tail;
            // The space before the next clause is kept: in "ORDER BY a LIMIT 5" only "ORDER BY a"
            // is replaced.
            while (end > order && out[end - 1].isSpace())
                --end;
            out.replace(order, end - order, clause);
        } else {
            out.insert(tail, (tail > 0 && !out[tail - 1].isSpace() ? QStringLiteral(" ") : QString()) + clause
                                 + (tail < statementEnd ? QStringLiteral(" ") : QString()));
        }
    }
    if (!conditions.where.isEmpty()) {
        // Each condition gets its own parentheses, so x and y become (x) AND (y).
        const QString joined = u'(' + conditions.where.join(QStringLiteral(") AND (")) + u')';
        const qsizetype where = find(QStringLiteral("WHERE"));
        const qsizetype tail = firstOf(afterWhere);
        if (where >= 0 && where < tail) {
            // The existing condition stays whole, whatever ORs it holds.
            qsizetype end = tail;
            while (end > where && out[end - 1].isSpace())
                --end;
            // The closing part goes in first, since inserting after WHERE would shift `end`.
            // "WHERE a=1 OR b=2" becomes "WHERE ( a=1 OR b=2) AND (c = :RP_1)"; without the added
            // pair, AND would bind tighter than OR and rows with a=1 would pass unfiltered.
            out.insert(end, QStringLiteral(") AND ") + joined);
            out.insert(where + 5, QStringLiteral(" ("));
        } else {
            // If an ORDER BY was just inserted at this same position, WHERE lands in front of it,
            // as the clause order requires.
            out.insert(tail, (tail > 0 && !out[tail - 1].isSpace() ? QStringLiteral(" ") : QString()) + QStringLiteral("WHERE ")
                                 + joined + (tail < statementEnd ? QStringLiteral(" ") : QString()));
        }
    }
    return out;
}

// Goes one past the highest number in use and does not fill gaps: RP_1 and RP_4 give 5, and a
// query without such markers gives 1.
int firstFreeParam(const QString &sql)
{
    // Anchored at both ends, so a name like RP_1X does not count.
    static const QRegularExpression pattern(QStringLiteral("^RP_(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    int next = 1;
    for (const QString &name : datastore::parameterNames(sql)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (m.hasMatch())
            next = std::max(next, m.captured(1).toInt() + 1);
    }
    return next;
}

} // namespace zelvio::reports
