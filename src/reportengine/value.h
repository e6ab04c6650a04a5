#pragma once

#include "util/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <variant>

namespace zelvio::reportengine {

// Amounts (Money, Quantity, Rate), database numbers and literals become exact decimals, so a column
// of prices adds up exactly and rounds as the rest of the program does; a double only appears where a
// result would not fit.
using util::Decimal;

// What an expression yields. Texts are not numbers: "+" joins a text with anything.
class Value {
public:
    using Storage = std::variant<std::monostate, bool, std::int64_t, Decimal, double, QString, QDate, QTime, QDateTime>;

    Value() = default;
    Value(bool b) : m_v(b) {}
    Value(std::int64_t i) : m_v(i) {}
    Value(int i) : m_v(std::int64_t(i)) {}
    Value(Decimal d) : m_v(d) {}
    Value(double d) : m_v(d) {}
    Value(QString s) : m_v(std::move(s)) {}
    Value(QDate d) : m_v(d) {}
    Value(QTime t) : m_v(t) {}
    Value(QDateTime t) : m_v(std::move(t)) {}

    // A field's value: Money, Quantity and Rate and doubles (database numbers) become exact decimals.
    static Value fromVariant(const QVariant &v);

    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }
    bool isText() const { return std::holds_alternative<QString>(m_v); }
    bool isNumber() const
    {
        return std::holds_alternative<std::int64_t>(m_v) || std::holds_alternative<Decimal>(m_v) || std::holds_alternative<double>(m_v);
    }
    bool isTemporal() const
    {
        return std::holds_alternative<QDate>(m_v) || std::holds_alternative<QTime>(m_v) || std::holds_alternative<QDateTime>(m_v);
    }
    const Storage &storage() const { return m_v; }

    // The value as printed without a display format: numbers in the Turkish general form ("1234,5"),
    // dates "dd.MM.yyyy", times "HH:mm:ss", yes/no as "Evet"/"Hayır".
    QString toText() const;
    bool toBool() const;
    // A number for arithmetic: numbers as they are, null as 0, a text read as a Turkish number;
    // nullopt for a text that is not one, or a date.
    std::optional<Value> toNumber() const;
    std::optional<Decimal> toDecimal() const;
    double toDouble() const; // 0 where there is no number

private:
    Storage m_v;
};

// Arithmetic on numbers, exact on integers and decimals. Dividing by zero gives null (an empty cell
// in the report rather than a stopped report). Non-numbers throw EvalError.
Value add(const Value &a, const Value &b); // joins texts when either side is a text
Value subtract(const Value &a, const Value &b);
Value multiply(const Value &a, const Value &b);
Value divide(const Value &a, const Value &b);
Value negate(const Value &a);
// -1, 0 or 1. Numbers by value, dates by time, everything else as texts.
int compare(const Value &a, const Value &b);

// Raised while evaluating; the layout adds the object's name.
class EvalError : public std::runtime_error {
public:
    explicit EvalError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace zelvio::reportengine
