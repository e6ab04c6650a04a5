#include "datastore/dataset.h"
#include "datastore/errors.h"
#include "datastore/sql_text.h"
#include "util/errors.h"
#include "util/fixed_point.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <stdexcept>

namespace zelvio::datastore {

namespace {

using util::Money;
using util::Quantity;
using util::Rate;

const QString oldPrefix = QStringLiteral("OLD_");

bool isFixedPoint(int type)
{
    return type == qMetaTypeId<Money>() || type == qMetaTypeId<Quantity>() || type == qMetaTypeId<Rate>();
}

// NULL, or a date box left empty: both are stored as NULL.
bool isNoValue(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    default:
        return false;
    }
}

// `v` as a value of the fixed-point type `type`, or nothing when it is not a number of that range.
template <typename T>
std::optional<QVariant> asFixed(const QVariant &v)
{
    try {
        return QVariant::fromValue(T::fromVariant(v));
    } catch (const util::ConversionError &) {
    } catch (const std::overflow_error &) {
    }
    return std::nullopt;
}

std::optional<QVariant> asFixed(int type, const QVariant &v)
{
    if (type == qMetaTypeId<Money>())
        return asFixed<Money>(v);
    if (type == qMetaTypeId<Quantity>())
        return asFixed<Quantity>(v);
    if (type == qMetaTypeId<Rate>())
        return asFixed<Rate>(v);
    return std::nullopt;
}

// Whether two values of one column are the same value, whatever types the caller handed in: the
// edit buffer may hold a double or an int where the column reads Money, or an empty date for NULL.
bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool aNone = isNoValue(a);
    const bool bNone = isNoValue(b);
    if (aNone || bNone)
        return aNone == bNone;
    if (a.typeId() == b.typeId())
        return a == b;
    const QVariant &fixed = isFixedPoint(a.typeId()) ? a : b;
    const QVariant &other = &fixed == &a ? b : a;
    if (isFixedPoint(fixed.typeId())) {
        // Compared at the column's own places; texts are left to the server, so never equal here.
        if (other.typeId() == QMetaType::QString)
            return false;
        const auto converted = asFixed(fixed.typeId(), other);
        return converted && converted->toString() == fixed.toString();
    }
    return QVariant::compare(a, b) == QPartialOrdering::Equivalent;
}

} // namespace

Dataset::Dataset(Connection &connection, const QString &name, const QString &sql, QObject *parent)
    : QObject(parent), m_c(connection), m_sql(sql)
{
    setObjectName(name);
}

void Dataset::setSql(const QString &sql)
{
    close();
    m_sql = sql;
}

void Dataset::setTable(const QString &table, const QStringList &keyFields, const QStringList &excludedColumns)
{
    m_table = table;
    m_keys = keyFields;
    m_excluded = excludedColumns;
}

void Dataset::setState(State s)
{
    if (m_state != s) {
        m_state = s;
        Q_EMIT stateChanged();
    }
}

void Dataset::requireOpen(const char *what) const
{
    if (m_state == State::Inactive)
        throw UsageError(std::string(what) + ": dataset " + objectName().toStdString() + " is not open");
}

void Dataset::open()
{
    if (isOpen())
        return;
    m_rs = m_c.query(m_sql, m_params);
    setState(State::Browse);
    m_cur = -1;
    setCurrent(m_rs.rows.empty() ? -1 : 0);
    Q_EMIT rowsReset();
}

void Dataset::close()
{
    if (m_state == State::Inactive)
        return;
    m_rs = ResultSet();
    m_buffer.clear();
    m_old.clear();
    m_cur = -1;
    m_eof = m_bof = true;
    setState(State::Inactive);
    Q_EMIT rowsReset();
}

void Dataset::refresh()
{
    if (!isOpen()) {
        open();
        return;
    }
    if (isEditing())
        cancel();
    std::vector<QVariant> key;
    if (const Row *r = currentRow()) {
        for (const QString &k : m_keys) {
            const int i = fieldIndex(k);
            key.push_back(i >= 0 ? (*r)[size_t(i)] : QVariant());
        }
    }
    const int oldRow = m_cur;
    m_rs = m_c.query(m_sql, m_params);
    int target = m_rs.rows.empty() ? -1 : qBound(0, oldRow, int(m_rs.rows.size()) - 1);
    if (!key.empty()) {
        for (size_t row = 0; row < m_rs.rows.size(); ++row) {
            bool same = true;
            for (qsizetype k = 0; k < m_keys.size() && same; ++k) {
                const int i = fieldIndex(m_keys[k]);
                same = i >= 0 && m_rs.rows[row][size_t(i)] == key[size_t(k)];
            }
            if (same) {
                target = int(row);
                break;
            }
        }
    }
    m_cur = -1;
    setCurrent(target);
    Q_EMIT rowsReset();
}

ExecResult Dataset::execSql() { return m_c.exec(m_sql, m_params); }

void Dataset::setCurrent(int row)
{
    const int n = recordCount();
    if (n == 0) {
        m_cur = -1;
        m_eof = m_bof = true;
        Q_EMIT currentChanged(-1);
        return;
    }
    row = qBound(0, row, n - 1);
    const bool changed = row != m_cur;
    m_cur = row;
    m_bof = m_eof = false;
    if (changed)
        Q_EMIT currentChanged(row);
}

void Dataset::first()
{
    requireOpen("first");
    setCurrent(0);
    m_bof = true;
}

void Dataset::last()
{
    requireOpen("last");
    setCurrent(recordCount() - 1);
    m_eof = true;
}

void Dataset::next()
{
    requireOpen("next");
    if (isEditing())
        post();
    if (m_cur + 1 >= recordCount()) {
        m_eof = true;
        return;
    }
    setCurrent(m_cur + 1);
}

void Dataset::prior()
{
    requireOpen("prior");
    if (isEditing())
        post();
    if (m_cur <= 0) {
        m_bof = true;
        return;
    }
    setCurrent(m_cur - 1);
}

bool Dataset::moveTo(int row)
{
    requireOpen("moveTo");
    if (row < 0 || row >= recordCount())
        return false;
    if (isEditing())
        post();
    setCurrent(row);
    return true;
}

bool Dataset::locate(const QString &field, const QVariant &value, Qt::CaseSensitivity cs)
{
    requireOpen("locate");
    const int i = fieldIndex(field);
    if (i < 0)
        throw UsageError("locate: no field " + field.toStdString() + " in " + objectName().toStdString());
    const bool text = value.typeId() == QMetaType::QString;
    for (int row = 0; row < recordCount(); ++row) {
        const QVariant &v = m_rs.rows[size_t(row)][size_t(i)];
        const bool hit = text ? v.toString().compare(value.toString(), cs) == 0 : sameValue(v, value);
        if (hit) {
            if (isEditing())
                post();
            setCurrent(row);
            return true;
        }
    }
    return false;
}

const Row *Dataset::currentRow() const
{
    if (isEditing())
        return &m_buffer;
    if (m_cur < 0 || m_cur >= recordCount())
        return nullptr;
    return &m_rs.rows[size_t(m_cur)];
}

QVariant Dataset::value(const QString &field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        throw UsageError("no field " + field.toStdString() + " in " + objectName().toStdString());
    const Row *r = currentRow();
    return r ? (*r)[size_t(i)] : QVariant();
}

QVariant Dataset::value(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= int(fields().size()))
        return QVariant();
    return m_rs.rows[size_t(row)][size_t(column)];
}

QVariant Dataset::oldValue(const QString &field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        throw UsageError("no field " + field.toStdString() + " in " + objectName().toStdString());
    if (isEditing())
        return m_old.empty() ? QVariant() : m_old[size_t(i)];
    const Row *r = currentRow();
    return r ? (*r)[size_t(i)] : QVariant();
}

void Dataset::setValue(const QString &field, const QVariant &value)
{
    if (!isEditing())
        throw UsageError("setValue: dataset " + objectName().toStdString() + " is not in insert or edit state");
    const int i = fieldIndex(field);
    if (i < 0)
        throw UsageError("no field " + field.toStdString() + " in " + objectName().toStdString());
    const FieldInfo &f = m_rs.fields[size_t(i)];
    QVariant v = value;
    // An empty text in a number or date field means "no value".
    if (f.type != QMetaType::QString && v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
        v = QVariant();
    // A number handed to an amount, quantity or rate column is kept exactly as the column holds it
    // (a double through its 15 digits), so the buffer compares and binds like the values read.
    // Texts are left for the server to read.
    if (isFixedPoint(f.type) && !v.isNull() && v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray) {
        if (const auto exact = asFixed(f.type, v))
            v = *exact;
    }
    m_buffer[size_t(i)] = v;
}

void Dataset::append()
{
    requireOpen("append");
    if (isEditing())
        post();
    m_buffer.assign(m_rs.fields.size(), QVariant());
    m_old.assign(m_rs.fields.size(), QVariant());
    setState(State::Insert);
}

void Dataset::edit()
{
    requireOpen("edit");
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (m_cur < 0)
        throw UsageError("edit: dataset " + objectName().toStdString() + " has no current row");
    m_buffer = m_rs.rows[size_t(m_cur)];
    m_old = m_buffer;
    setState(State::Edit);
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    m_buffer.clear();
    m_old.clear();
    setState(State::Browse);
    Q_EMIT currentChanged(m_cur);
}

QStringList Dataset::tableColumns() const
{
    QStringList cols;
    for (const FieldInfo &f : m_rs.fields) {
        if (f.table.compare(m_table, Qt::CaseInsensitive) != 0 || f.column.isEmpty())
            continue;
        if (m_excluded.contains(f.column, Qt::CaseInsensitive))
            continue;
        cols << f.column;
    }
    return cols;
}

QString Dataset::derivedInsert(const Row &values) const
{
    QStringList cols, markers;
    for (const QString &col : tableColumns()) {
        const int i = fieldIndex(col);
        // An auto-numbered key left empty gets its number from the server, and a required column
        // left empty gets its default; a required column without one is still sent, so the server
        // names it in its "cannot be null" answer.
        const FieldInfo &f = m_rs.fields[size_t(i)];
        if (values[size_t(i)].isNull() && (f.autoIncrement || (f.notNull && f.hasDefault)))
            continue;
        cols << quotedName(col);
        markers << QLatin1Char(':') + col;
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quotedName(m_table), cols.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
}

QStringList Dataset::changedColumns() const
{
    QStringList changed;
    for (const QString &col : tableColumns()) {
        const size_t i = size_t(fieldIndex(col));
        if (!sameValue(m_buffer[i], m_old[i]))
            changed << col;
    }
    return changed;
}

QString Dataset::derivedUpdate(const QStringList &changed) const
{
    // Only what the user changed is written, so columns kept by others meanwhile (the stock the
    // triggers move on every sale) are left as they are now. Each written column must still hold
    // the value it was read with: otherwise another till changed it and the row is not touched.
    QStringList sets, where;
    for (const QString &col : changed)
        sets << quotedName(col) + QStringLiteral(" = :") + col;
    for (const QString &k : m_keys)
        where << quotedName(k) + QStringLiteral(" = :") + oldPrefix + k;
    for (const QString &col : changed) {
        // A FLOAT column does not give back the double it was compared with; it is written unguarded.
        const QMetaType::Type type = m_rs.fields[size_t(fieldIndex(col))].type;
        if (!m_keys.contains(col, Qt::CaseInsensitive) && type != QMetaType::Double)
            where << quotedName(col) + QStringLiteral(" <=> :") + oldPrefix + col;
    }
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
        .arg(quotedName(m_table), sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
}

QString Dataset::derivedDelete() const
{
    QStringList where;
    for (const QString &k : m_keys)
        where << quotedName(k) + QStringLiteral(" = :") + oldPrefix + k;
    return QStringLiteral("DELETE FROM %1 WHERE %2").arg(quotedName(m_table), where.join(QStringLiteral(" AND ")));
}

Params Dataset::rowParams(const Row &values, const Row &old) const
{
    Params p = m_params;
    for (size_t i = 0; i < m_rs.fields.size(); ++i) {
        p.set(m_rs.fields[i].name, values[i]);
        p.set(oldPrefix + m_rs.fields[i].name, old.empty() ? QVariant() : old[i]);
    }
    return p;
}

void Dataset::readBack(int row, quint64 insertId)
{
    Row &r = m_rs.rows[size_t(row)];
    if (m_keys.isEmpty())
        return;
    Params p = m_params;
    QStringList conds;
    for (const QString &k : m_keys) {
        const int i = fieldIndex(k);
        if (i < 0)
            return;
        // The server numbered the new row: that number is its key.
        if (r[size_t(i)].isNull() && insertId != 0) {
            r[size_t(i)] = m_rs.fields[size_t(i)].type == QMetaType::Int ? QVariant(int(insertId))
                                                                         : QVariant(qlonglong(insertId));
        }
        const QString marker = QStringLiteral("ZELVIO_KEY_") + k;
        const QString qualified = m_table.isEmpty() ? quotedName(k) : quotedName(m_table) + QLatin1Char('.') + quotedName(k);
        conds << qualified + QStringLiteral(" = :") + marker;
        p.set(marker, r[size_t(i)]);
    }
    const ResultSet fresh = m_c.query(addWhere(m_sql, conds.join(QStringLiteral(" AND "))), p);
    if (fresh.rows.size() == 1 && fresh.fields.size() == m_rs.fields.size())
        r = fresh.rows.front();
}

void Dataset::expectOneRow(const ExecResult &result, const char *what)
{
    // The session counts the rows a statement found, not only those it changed, so a row saved with
    // the values it already had still counts as one.
    if (result.affectedRows == 1)
        return;
    if (result.affectedRows > 1)
        throw UsageError(std::string(what) + " of dataset " + objectName().toStdString() + " reached "
                         + std::to_string(result.affectedRows) + " rows: its key is not unique");
    // Nothing was written. The user's edit is dropped and the list shows what the database holds now;
    // then the message goes the way of every database error.
    cancel();
    refresh();
    m_c.reportError(rowChangedError, rowChangedText());
}

void Dataset::post()
{
    if (!isEditing())
        return;
    for (const auto &hook : beforePost)
        hook(*this);

    if (m_state == State::Insert) {
        const QString sql = m_insertSql.isEmpty() ? derivedInsert(m_buffer) : m_insertSql;
        if (sql.isEmpty() || (m_insertSql.isEmpty() && m_table.isEmpty()))
            throw UsageError("dataset " + objectName().toStdString() + " cannot insert");
        const ExecResult er = m_c.exec(sql, rowParams(m_buffer, {}));
        m_rs.rows.push_back(m_buffer);
        const int row = recordCount() - 1;
        m_buffer.clear();
        m_old.clear();
        setState(State::Browse);
        readBack(row, er.insertId);
        Q_EMIT rowInserted(row);
        m_cur = -1;
        setCurrent(row);
        return;
    }

    if (m_updateSql.isEmpty() && m_table.isEmpty())
        throw UsageError("dataset " + objectName().toStdString() + " cannot update");
    if (m_updateSql.isEmpty()) {
        const QStringList changed = changedColumns();
        if (!changed.isEmpty())
            expectOneRow(m_c.exec(derivedUpdate(changed), rowParams(m_buffer, m_old)), "update");
    } else {
        expectOneRow(m_c.exec(m_updateSql, rowParams(m_buffer, m_old)), "update");
    }
    m_rs.rows[size_t(m_cur)] = m_buffer;
    m_buffer.clear();
    m_old.clear();
    setState(State::Browse);
    readBack(m_cur, 0);
    Q_EMIT rowChanged(m_cur);
    Q_EMIT currentChanged(m_cur);
}

void Dataset::remove()
{
    requireOpen("remove");
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_cur < 0)
        return;
    if (m_deleteSql.isEmpty() && m_table.isEmpty())
        throw UsageError("dataset " + objectName().toStdString() + " cannot delete");
    const Row &r = m_rs.rows[size_t(m_cur)];
    expectOneRow(m_c.exec(m_deleteSql.isEmpty() ? derivedDelete() : m_deleteSql, rowParams(r, r)), "delete");
    const int removed = m_cur;
    m_rs.rows.erase(m_rs.rows.begin() + removed);
    Q_EMIT rowRemoved(removed);
    m_cur = -1;
    setCurrent(qMin(removed, recordCount() - 1));
}

} // namespace zelvio::datastore
