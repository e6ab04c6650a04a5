#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace zelvio::datastore {

struct MemField {
    QString name;
    // QMetaType::Int, LongLong, Double, QString, or qMetaTypeId<util::Money/Quantity/Rate>() for exact
    // numbers (values are converted to the field's places; a text must be a display text).
    QMetaType::Type type = QMetaType::QString;
    int width = 0; // characters a text field holds; 0 = no limit
};

// A small table that lives only in memory (the receipt lines being printed, an inventory count).
// Texts longer than their field are cut, as the printed forms expect fixed widths. A value that does
// not fit a number field's type throws util::ConversionError.
class MemTable {
public:
    MemTable(const QString &name, std::vector<MemField> fields);

    QString name() const { return m_name; }
    const std::vector<MemField> &fields() const { return m_fields; }
    int fieldIndex(const QString &name) const;

    void clear();
    // Adds a row; fields not named stay null. Unknown names are a programming error (UsageError).
    int appendRow(const std::vector<std::pair<QString, QVariant>> &values);
    void setValue(int row, const QString &field, const QVariant &value);
    QVariant value(int row, const QString &field) const;
    int recordCount() const { return int(m_rows.size()); }
    void removeRow(int row);

private:
    QVariant fit(const MemField &f, const QVariant &v) const;

    QString m_name;
    std::vector<MemField> m_fields;
    std::vector<std::vector<QVariant>> m_rows;
};

} // namespace zelvio::datastore
