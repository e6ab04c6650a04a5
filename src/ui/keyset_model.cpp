#include "ui/keyset_model.h"
#include "ui/grid_column_roles.h"

#include "datastore/connection.h"
#include "datastore/sql_text.h"
#include "ui/column_format.h"

#include <QMap>
#include <QTimer>
#include <algorithm>

namespace zelvio::ui {

using datastore::likeCondition;
using datastore::likePrefix;
using datastore::Params;
using datastore::quotedName;
using datastore::Row;

namespace {

QString marker(int n) { return QStringLiteral("PGK%1").arg(n); }

} // namespace

KeysetModel::KeysetModel(datastore::Connection &connection, const QString &table, const QString &keyField,
                         GridColumns columns, QObject *parent)
    : QAbstractTableModel(parent), m_c(connection), m_table(table), m_key(keyField), m_columns(std::move(columns))
{
}

void KeysetModel::setConditions(const QStringList &where, const Params &params)
{
    m_where = where;
    m_params = params;
}

int KeysetModel::columnOf(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void KeysetModel::setSort(const QList<SortKey> &sort)
{
    m_sort.clear();
    for (const SortKey &k : sort) {
        // Only the model's own columns (or its key) ever reach the ORDER BY, named as the model
        // names them, never as the caller spelled them.
        const int c = columnOf(k.field);
        const QString field = c >= 0 ? m_columns[c].field
                                     : (k.field.compare(m_key, Qt::CaseInsensitive) == 0 ? m_key : QString());
        if (field.isEmpty())
            continue;
        const bool seen = std::any_of(m_sort.begin(), m_sort.end(), [&](const SortKey &s) { return s.field == field; });
        if (!seen)
            m_sort.append({field, k.descending});
    }
}

QList<KeysetModel::SortKey> KeysetModel::parseOrder(const QString &orderBy)
{
    QList<SortKey> keys;
    for (const QString &part : orderBy.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        if (words.isEmpty() || words.size() > 2)
            continue;
        SortKey k{words[0], false};
        if (words.size() == 2) {
            if (words[1].compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0)
                k.descending = true;
            else if (words[1].compare(QStringLiteral("ASC"), Qt::CaseInsensitive) != 0)
                continue;
        }
        keys.append(k);
    }
    return keys;
}

QString KeysetModel::orderText() const
{
    QStringList parts;
    for (const SortKey &k : m_sort)
        parts << k.field + (k.descending ? QStringLiteral(" DESC") : QString());
    return parts.join(QStringLiteral(", "));
}

QList<KeysetModel::SortKey> KeysetModel::fullOrder() const
{
    QList<SortKey> order = m_sort;
    // A column that is unique and never NULL already makes the order total. Adding the key after it
    // would even cost the index: the server extends only non-unique indexes with the primary key, so
    // "URUN_BARKOD, URUN_ID" is sorted in full while "URUN_BARKOD" is read straight off its index.
    const bool total = std::any_of(order.begin(), order.end(), [&](const SortKey &s) {
        return s.field == m_key || m_uniqueColumns.contains(s.field, Qt::CaseInsensitive);
    });
    if (!total) {
        // The key breaks ties the way the first column runs, so one index can be read straight through.
        order.append({m_key, !order.isEmpty() && order.first().descending});
    }
    return order;
}

QString KeysetModel::whereText(const QStringList &extra) const
{
    QStringList all;
    for (const QString &w : m_where)
        all << QLatin1Char('(') + w + QLatin1Char(')');
    for (const QString &w : extra) {
        if (!w.isEmpty())
            all << QLatin1Char('(') + w + QLatin1Char(')');
    }
    return all.isEmpty() ? QString() : QStringLiteral(" where ") + all.join(QStringLiteral(" and "));
}

QString KeysetModel::orderByText(bool reversed) const
{
    QStringList parts;
    for (const SortKey &k : fullOrder())
        parts << quotedName(k.field) + ((k.descending != reversed) ? QStringLiteral(" desc") : QString());
    return QStringLiteral(" order by ") + parts.join(QStringLiteral(", "));
}

QString KeysetModel::seekCondition(const Row &anchor, Direction direction, bool inclusive, Params &params) const
{
    // MariaDB sorts NULL below every value; a column may hold NULL (a product without a brand), so
    // "after" is spelled out per column instead of a row comparison, which NULL would defeat.
    const QList<SortKey> order = fullOrder();
    QStringList equalSoFar;
    QStringList alternatives;
    QString leading;
    for (int i = 0; i < order.size(); ++i) {
        const int f = fieldIndex(order[i].field);
        const QVariant v = f >= 0 ? anchor[size_t(f)] : QVariant();
        const QString col = quotedName(order[i].field);
        const QString p = QLatin1Char(':') + marker(i);
        params.set(marker(i), v);
        const bool ascending = order[i].descending == (direction == Direction::Backward);
        QString after;
        if (ascending)
            after = v.isNull() ? col + QStringLiteral(" is not null") : col + QStringLiteral(" > ") + p;
        else
            after = v.isNull() ? QStringLiteral("0 = 1")
                               : QStringLiteral("(") + col + QStringLiteral(" < ") + p + QStringLiteral(" or ") + col
                                     + QStringLiteral(" is null)");
        if (i == 0) {
            // The same bound on the first column alone lets the server read an index range.
            if (ascending)
                leading = v.isNull() ? QString() : col + QStringLiteral(" >= ") + p;
            else
                leading = v.isNull() ? col + QStringLiteral(" is null")
                                     : QStringLiteral("(") + col + QStringLiteral(" <= ") + p + QStringLiteral(" or ")
                                           + col + QStringLiteral(" is null)");
        }
        QStringList alt = equalSoFar;
        alt << after;
        alternatives << QLatin1Char('(') + alt.join(QStringLiteral(" and ")) + QLatin1Char(')');
        equalSoFar << col + QStringLiteral(" <=> ") + p;
    }
    if (inclusive)
        alternatives << QLatin1Char('(') + equalSoFar.join(QStringLiteral(" and ")) + QLatin1Char(')');
    const QString any = QLatin1Char('(') + alternatives.join(QStringLiteral(" or ")) + QLatin1Char(')');
    return leading.isEmpty() ? any : leading + QStringLiteral(" and ") + any;
}

std::vector<Row> KeysetModel::readPage(const QString &seek, const Params &seekParams, bool reversed, int limit)
{
    Params p = m_params;
    for (const QString &n : seekParams.names())
        p.set(n, seekParams.value(n));
    p.set(QStringLiteral("PGLIMIT"), limit);
    const QString sql = QStringLiteral("select * from ") + quotedName(m_table) + whereText({seek}) + orderByText(reversed)
                        + QStringLiteral(" limit :PGLIMIT");
    ++m_queries;
    datastore::ResultSet rs = m_c.query(sql, p);
    if (m_fields.empty())
        m_fields = rs.fields;
    if (reversed)
        std::reverse(rs.rows.begin(), rs.rows.end());
    return std::move(rs.rows);
}

qint64 KeysetModel::countWhere(const QString &extra, const Params &extraParams)
{
    Params p = m_params;
    for (const QString &n : extraParams.names())
        p.set(n, extraParams.value(n));
    ++m_queries;
    return m_c.scalar(QStringLiteral("select count(*) from ") + quotedName(m_table) + whereText({extra}), p).toLongLong();
}

void KeysetModel::readFields()
{
    ++m_queries;
    m_fields = m_c.query(QStringLiteral("select * from ") + quotedName(m_table) + QStringLiteral(" where 0 = 1")).fields;
    m_columnField.clear();
    for (const GridColumn &c : m_columns)
        m_columnField << fieldIndex(c.field);
    // Single-column unique indexes over columns that cannot be NULL.
    ++m_queries;
    const datastore::ResultSet indexes = m_c.query(
        QStringLiteral("select INDEX_NAME, COLUMN_NAME from information_schema.STATISTICS where TABLE_SCHEMA = database() "
                       "and TABLE_NAME = :T and NON_UNIQUE = 0 order by INDEX_NAME, SEQ_IN_INDEX"),
        {{QStringLiteral("T"), m_table}});
    QMap<QString, QStringList> columnsOf;
    for (const Row &r : indexes.rows)
        columnsOf[r[0].toString()] << r[1].toString();
    m_uniqueColumns.clear();
    for (const QStringList &cols : std::as_const(columnsOf)) {
        const int f = cols.size() == 1 ? fieldIndex(cols.first()) : -1;
        if (f >= 0 && m_fields[size_t(f)].notNull)
            m_uniqueColumns << m_fields[size_t(f)].name;
    }
}

int KeysetModel::fieldIndex(const QString &field) const
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void KeysetModel::reload()
{
    beginResetModel();
    clearPages();
    m_pending = -1;
    m_readFailed = false;
    try {
        readFirstPage();
    } catch (...) {
        // A reset begun must end, or every view on the model is left waiting on it: a list that could
        // not be read shows no rows until it is read again.
        clearPages();
        m_count = 0;
        m_exact = true;
        endResetModel();
        throw;
    }
    endResetModel();
}

void KeysetModel::readFirstPage()
{
    if (m_fields.empty())
        readFields();
    m_exact = true;
    if (m_where.isEmpty()) {
        ++m_queries;
        const qint64 estimate =
            m_estimator ? m_estimator()
                        : m_c.scalar(QStringLiteral("select TABLE_ROWS from information_schema.TABLES where "
                                                    "TABLE_SCHEMA = database() and TABLE_NAME = :T"),
                                     {{QStringLiteral("T"), m_table}})
                              .toLongLong();
        if (estimate > m_exactCountLimit) {
            m_count = estimate;
            m_exact = false;
        }
    }
    if (m_exact)
        m_count = countWhere({}, {});
    if (m_count > 0) {
        Page first;
        first.rows = readPage({}, {}, false, m_pageSize);
        if (int(first.rows.size()) < m_pageSize) {
            m_count = qint64(first.rows.size());
            m_exact = true;
        }
        addPage(std::move(first));
    }
}

void KeysetModel::setCount(qint64 count, bool exact)
{
    m_exact = exact;
    if (count == m_count)
        return;
    if (count > m_count) {
        beginInsertRows({}, int(m_count), int(count - 1));
        m_count = count;
        endInsertRows();
    } else {
        beginRemoveRows({}, int(count), int(m_count - 1));
        m_count = count;
        for (auto it = m_pages.begin(); it != m_pages.end();) {
            if (it->start >= count) {
                it = m_pages.erase(it);
            } else {
                if (it->end() > count)
                    it->rows.resize(size_t(count - it->start));
                ++it;
            }
        }
        endRemoveRows();
    }
}

void KeysetModel::refineCount()
{
    if (m_pending >= 0) {
        applyPendingCount();
        return;
    }
    if (m_exact)
        return;
    setCount(countWhere({}, {}), true);
    Q_EMIT countRefined();
}

void KeysetModel::learnCount(qint64 count)
{
    // Learnt while the views are asking for rows (in the middle of painting): the rows beyond it
    // read as empty at once, the views are told once they have finished.
    const bool scheduled = m_pending >= 0;
    m_pending = count;
    if (!scheduled)
        QTimer::singleShot(0, this, [this] { applyPendingCount(); });
}

void KeysetModel::applyPendingCount()
{
    if (m_pending < 0)
        return;
    const qint64 count = m_pending;
    m_pending = -1;
    const bool wasExact = m_exact;
    setCount(count, true);
    if (!wasExact)
        Q_EMIT countRefined();
}

qint64 KeysetModel::knownCount() const { return m_pending >= 0 ? m_pending : m_count; }

void KeysetModel::clearPages() { m_pages.clear(); }

void KeysetModel::addPage(Page page)
{
    if (page.rows.empty())
        return;
    m_pages.push_front(std::move(page));
    while (int(m_pages.size()) > m_maxPages)
        m_pages.pop_back();
}

KeysetModel::Page *KeysetModel::cachedPage(int r)
{
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        if (r >= it->start && r < it->end()) {
            if (it != m_pages.begin())
                m_pages.splice(m_pages.begin(), m_pages, it);
            return &m_pages.front();
        }
    }
    return nullptr;
}

void KeysetModel::fetchFor(int r)
{
    // The nearest page that a keyset step from its edge reaches `r` from.
    const Page *before = nullptr;
    const Page *after = nullptr;
    for (const Page &p : m_pages) {
        if (p.end() <= r && r < p.end() + m_pageSize && (!before || p.end() > before->end()))
            before = &p;
        if (p.start > r && p.start - r <= m_pageSize && (!after || p.start < after->start))
            after = &p;
    }
    if (before) {
        Params seekParams;
        const QString seek = seekCondition(before->rows.back(), Direction::Forward, false, seekParams);
        Page page;
        page.start = before->end();
        page.rows = readPage(seek, seekParams, false, m_pageSize);
        // The end came earlier than counted (rows deleted by another till).
        if (int(page.rows.size()) < m_pageSize && page.end() != knownCount())
            learnCount(page.end());
        addPage(std::move(page));
        return;
    }
    if (after) {
        Params seekParams;
        const QString seek = seekCondition(after->rows.front(), Direction::Backward, false, seekParams);
        const int start = after->start;
        Page page;
        page.rows = readPage(seek, seekParams, true, std::min(m_pageSize, start));
        page.start = start - int(page.rows.size());
        addPage(std::move(page));
        return;
    }
    if (!m_exact && m_pending < 0) {
        // Far from the first rows with only an estimate: the true end is needed now (once), or a
        // jump to the end would look for rows that are not there.
        learnCount(countWhere({}, {}));
        if (r >= knownCount())
            return;
    }
    const qint64 end = knownCount();
    if (r >= end - m_pageSize) {
        // The last rows come from the reversed order: no offset to walk.
        Page page;
        page.rows = readPage({}, {}, true, int(std::min<qint64>(m_pageSize, end)));
        page.start = int(end) - int(page.rows.size());
        addPage(std::move(page));
        return;
    }
    // A far jump: the key at that position is found on the ordered columns alone, then the page is
    // read by key from there.
    const QList<SortKey> order = fullOrder();
    QStringList cols;
    for (const SortKey &k : order)
        cols << quotedName(k.field);
    Params p = m_params;
    p.set(QStringLiteral("PGOFFSET"), r);
    ++m_queries;
    const datastore::ResultSet anchor =
        m_c.query(QStringLiteral("select ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" from ") + quotedName(m_table)
                      + whereText({}) + orderByText(false) + QStringLiteral(" limit 1 offset :PGOFFSET"),
                  p);
    if (anchor.rows.empty()) {
        // Fewer rows than counted (deleted by another till): count again rather than ask each time.
        learnCount(countWhere({}, {}));
        return;
    }
    Row full(m_fields.size());
    for (int i = 0; i < order.size(); ++i) {
        const int f = fieldIndex(order[i].field);
        if (f >= 0)
            full[size_t(f)] = anchor.rows.front()[size_t(i)];
    }
    Params seekParams;
    const QString seek = seekCondition(full, Direction::Forward, true, seekParams);
    Page page;
    page.start = r;
    page.rows = readPage(seek, seekParams, false, m_pageSize);
    addPage(std::move(page));
}

const Row *KeysetModel::row(int r)
{
    if (r < 0 || r >= knownCount())
        return nullptr;
    Page *p = cachedPage(r);
    if (!p) {
        fetchFor(r);
        p = cachedPage(r);
    }
    return p ? &p->rows[size_t(r - p->start)] : nullptr;
}

const Row *KeysetModel::paintedRow(int r)
{
    // The views ask while they paint: no error may leave through Qt's event dispatch, and a server
    // that has gone away must not be asked (and reported) once per cell. The error goes to the view's
    // command boundary after the paint; the rows not read stay empty until the list is read again.
    if (m_readFailed)
        return cachedPage(r) ? row(r) : nullptr;
    try {
        return row(r);
    } catch (...) {
        m_readFailed = true;
        Q_EMIT readFailed(std::current_exception());
        return nullptr;
    }
}

int KeysetModel::rowOfKey(const QVariant &key)
{
    if (key.isNull())
        return -1;
    if (m_fields.empty())
        readFields();
    Params p = m_params;
    p.set(QStringLiteral("PGKEY"), key);
    ++m_queries;
    const datastore::ResultSet found =
        m_c.query(QStringLiteral("select * from ") + quotedName(m_table)
                      + whereText({quotedName(m_key) + QStringLiteral(" = :PGKEY")}),
                  p);
    if (found.rows.empty())
        return -1;
    Params seekParams;
    const QString before = seekCondition(found.rows.front(), Direction::Backward, false, seekParams);
    return int(countWhere(before, seekParams));
}

int KeysetModel::findAtOrAfter(const QString &field, const QString &text)
{
    const int column = columnOf(field);
    if (column < 0 || text.isEmpty())
        return -1;
    Params p = m_params;
    p.set(QStringLiteral("PGFIND"), likePrefix(text));
    ++m_queries;
    const datastore::ResultSet found = m_c.query(
        QStringLiteral("select * from ") + quotedName(m_table)
            + whereText({likeCondition(quotedName(m_columns[column].field), QStringLiteral(":PGFIND"))}) + orderByText(false)
            + QStringLiteral(" limit 1"),
        p);
    if (found.rows.empty())
        return -1;
    Params seekParams;
    const QString before = seekCondition(found.rows.front(), Direction::Backward, false, seekParams);
    const int position = int(countWhere(before, seekParams));
    if (!cachedPage(position)) {
        Params fromParams;
        const QString from = seekCondition(found.rows.front(), Direction::Forward, true, fromParams);
        Page page;
        page.start = position;
        page.rows = readPage(from, fromParams, false, m_pageSize);
        addPage(std::move(page));
    }
    return position;
}

QVariant KeysetModel::value(int r, const QString &field)
{
    const int f = fieldIndex(field);
    const Row *values = row(r);
    return values && f >= 0 ? (*values)[size_t(f)] : QVariant();
}

int KeysetModel::cachedRows() const
{
    int n = 0;
    for (const Page &p : m_pages)
        n += int(p.rows.size());
    return n;
}

int KeysetModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_count); }

int KeysetModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant KeysetModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int field = index.column() < m_columnField.size() ? m_columnField[index.column()] : -1;
    const ColumnFormat format =
        field >= 0 ? resolveFormat(m_columns[index.column()].format, m_fields[size_t(field)].type) : ColumnFormat::Text;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // Reading a row may fetch its page: the cache is the model's own business, not its state.
        const Row *values = const_cast<KeysetModel *>(this)->paintedRow(index.row());
        return values && field >= 0 ? formatCell((*values)[size_t(field)], format) : QString();
    }
    case Qt::ForegroundRole: {
        if (!m_rowColor)
            return {};
        const Row *values = const_cast<KeysetModel *>(this)->paintedRow(index.row());
        if (!values)
            return {};
        const QColor color = m_rowColor(*this, *values);
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return cellAlignment(format);
    default:
        return {};
    }
}

QVariant KeysetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return columnHeaderData(m_columns[section], role);
}

Qt::ItemFlags KeysetModel::flags(const QModelIndex &index) const { return readOnlyCellFlags(index); }

} // namespace zelvio::ui
