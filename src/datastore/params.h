#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QMap>
#include <functional>

namespace zelvio::datastore {

// Values for the ":NAME" markers of a statement. Names compare case-insensitively, as the program's
// SQL texts mix the cases.
class Params {
public:
    Params() = default;
    Params(std::initializer_list<std::pair<QString, QVariant>> values);

    Params &set(const QString &name, const QVariant &value);
    bool contains(const QString &name) const;
    QVariant value(const QString &name) const;
    bool isEmpty() const { return m_values.isEmpty(); }
    QStringList names() const;

private:
    QMap<QString, std::pair<QString, QVariant>> m_values; // upper-cased name → (name, value)
};

// The marker names of `sql` in order of appearance (a name used twice appears twice).
QStringList parameterNames(const QString &sql);

// Replaces every ":NAME" marker outside literals and comments by the literal that `literal` makes of
// its value. A marker without a value is a programming error (UsageError).
QString bindParameters(const QString &sql, const Params &params,
                       const std::function<QString(const QVariant &)> &literal);

} // namespace zelvio::datastore
