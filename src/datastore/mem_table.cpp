/*
 * Stores rows of variants and forces each value into its field's declared type and width on the
 * way in. Both appendRow and setValue end in fit(), the one place where conversion and cutting
 * happen, so value() hands back what is stored without checking it again. Columns are found by
 * name through fieldIndex, a linear search whose position serves both the field list and every
 * row.
 */
#include "datastore/mem_table.h"
#include "datastore/errors.h"
#include "util/fixed_point.h"

#include <cmath>

namespace zelvio::datastore {

MemTable::MemTable(const QString &name, std::vector<MemField> fields) : m_name(name), m_fields(std::move(fields)) {}

int MemTable::fieldIndex(const QString &name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void MemTable::clear() { m_rows.clear(); }

QVariant MemTable::fit(const MemField &f, const QVariant &v) const
{
    // Null is kept before any conversion, so an unset amount stays distinguishable from 0 and an
    // unset text from an empty one.
    if (v.isNull())
        return QVariant();
    // Amounts stay exact: a fixed-point field converts to its own places, and a double field keeps a
    // fixed-point value as it came rather than passing it through a double.
    if (f.type == qMetaTypeId<util::Money>())
        return QVariant::fromValue(util::Money::fromVariant(v));
    if (f.type == qMetaTypeId<util::Quantity>())
        return QVariant::fromValue(util::Quantity::fromVariant(v));
    if (f.type == qMetaTypeId<util::Rate>())
        return QVariant::fromValue(util::Rate::fromVariant(v));
    const int given = v.typeId();
    const bool givenFixed = given == qMetaTypeId<util::Money>() || given == qMetaTypeId<util::Quantity>()
                            || given == qMetaTypeId<util::Rate>();
    switch (f.type) {
    case QMetaType::Int:
        // A fixed-point value is rounded to the nearest whole number, halves away from zero: 2.5
        // is stored as 3 and -2.5 as -3.
        return givenFixed ? int(std::lround(v.toDouble())) : v.toInt();
    case QMetaType::LongLong:
        return givenFixed ? qlonglong(std::llround(v.toDouble())) : v.toLongLong();
    case QMetaType::Double:
        return givenFixed ? v : QVariant(v.toDouble());
    default: {
        const QString s = v.toString();
        // With width 5, "ABCDEFG" is stored as "ABCDE"; shorter texts are not padded.
        return f.width > 0 && s.size() > f.width ? s.left(f.width) : s;
    }
    }
}

int MemTable::appendRow(const std::vector<std::pair<QString, QVariant>> &values)
{
    // The row starts with one null per field, which keeps its size equal to m_fields and makes
    // indexing by field position valid.
    m_rows.emplace_back(m_fields.size());
    const int row = int(m_rows.size()) - 1;
    for (const auto &[field, v] : values)
        setValue(row, field, v);
    return row;
}

void MemTable::setValue(int row, const QString &field, const QVariant &value)
{
    const int i = fieldIndex(field);
    if (i < 0 || row < 0 || row >= recordCount())
        throw UsageError("memory table " + m_name.toStdString() + ": no field " + field.toStdString() + " or row");
    m_rows[size_t(row)][size_t(i)] = fit(m_fields[size_t(i)], value);
}

QVariant MemTable::value(int row, const QString &field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        throw UsageError("memory table " + m_name.toStdString() + ": no field " + field.toStdString());
    // Reading outside the rows gives null, whereas setValue throws for the same row number; an
    // unknown field throws in both.
    if (row < 0 || row >= recordCount())
        return QVariant();
    return m_rows[size_t(row)][size_t(i)];
}

void MemTable::removeRow(int row)
{
    // Later rows move down by one, so a loop that removes while walking should run from the last
    // row backwards.
    if (row >= 0 && row < recordCount())
        m_rows.erase(m_rows.begin() + row);
}

} // namespace zelvio::datastore
