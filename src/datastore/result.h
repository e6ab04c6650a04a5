#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace zelvio::datastore {

struct FieldInfo {
    QString name;      // as the select names it
    QString table;     // original table ("" for computed columns)
    QString column;    // original column name
    // The type of the values: DECIMAL columns give qMetaTypeId<util::Money>() (or Quantity, Rate,
    // LongLong by their places, see Connection), the other kinds their QMetaType.
    QMetaType::Type type = QMetaType::QString;
    int decimals = 0;  // places the server declares for the column
    bool autoIncrement = false;
    bool primaryKey = false;
    bool notNull = false;
    bool hasDefault = false; // the server fills it when an insert leaves it out
    int length = 0;    // characters for texts
};

using Row = std::vector<QVariant>;

// The rows of one select, read fully into memory.
struct ResultSet {
    std::vector<FieldInfo> fields;
    std::vector<Row> rows;

    int fieldIndex(const QString &name) const; // case-insensitive; -1 when absent
};

// What a statement did.
struct ExecResult {
    quint64 affectedRows = 0;
    quint64 insertId = 0;
};

} // namespace zelvio::datastore
