/*
 * Converts field data into the tagged value that report expressions compute with, and does
 * arithmetic, comparison and text output on it. Arithmetic reads its operands through toNumber;
 * when both are integers or decimals, it works on wide integers of scaled units. Such a result
 * passes through fromWide, which chooses again between integer, decimal and double. One double
 * operand moves the operation to floating point. Operands that cannot be read as numbers raise
 * EvalError, except that add joins texts.
 */
#include "reportengine/value.h"

#include "util/fixed_point.h"
#include "util/number_text.h"

#include <cmath>
#include <limits>

namespace zelvio::reportengine {

namespace fd = util::fixed_detail;

namespace {

// Has to be asked before a wide value is narrowed to int64_t, since the cast alone would lose high
// bits without notice.
bool fits(fd::Wide w)
{
    return w >= fd::Wide(std::numeric_limits<std::int64_t>::min()) && w <= fd::Wide(std::numeric_limits<std::int64_t>::max());
}

// The value as exact decimal when it is one (integers included), nullopt for doubles.
std::optional<Decimal> exact(const Value &v)
{
    if (const auto *i = std::get_if<std::int64_t>(&v.storage()))
        return Decimal{*i, 0};
    if (const auto *d = std::get_if<Decimal>(&v.storage()))
        return *d;
    return std::nullopt;
}

// Gives up decimals, one rounded digit at a time, until the units fit 64 bits:
// 92233720368547758070 units with 1 decimal become 9223372036854775807 with none. A value still
// too large then turns into an approximate double.
Value fromWide(fd::Wide units, int decimals)
{
    while (!fits(units) && decimals > 0) {
        units = fd::divideRounded(units, 10);
        --decimals;
    }
    if (!fits(units))
        return Value(double(units) / std::pow(10.0, decimals));
    const Decimal d = Decimal{std::int64_t(units), decimals}.normalised();
    if (d.decimals == 0)
        return Value(d.units);
    return Value(d);
}

Value numberOrThrow(const Value &v)
{
    const auto n = v.toNumber();
    if (!n)
        throw EvalError(QStringLiteral("Sayı olmayan bir değerle hesap yapılamaz: \"%1\"").arg(v.toText()));
    return *n;
}

// Needs `decimals` to be at least d.decimals, so callers pass the larger of two scales. 1.5, held
// as 15 units with 1 decimal, becomes 1500 units at 3 decimals.
fd::Wide scaled(const Decimal &d, int decimals) { return fd::Wide(d.units) * fd::pow10(decimals - d.decimals); }

} // namespace

Value Value::fromVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return Value();
    const QMetaType type = v.metaType();
    // These types get their ids at run time, so they cannot be case labels and are tested before
    // the switch.
    if (type == QMetaType::fromType<util::Money>())
        return Value(Decimal::of(v.value<util::Money>()));
    if (type == QMetaType::fromType<util::Quantity>())
        return Value(Decimal::of(v.value<util::Quantity>()));
    if (type == QMetaType::fromType<util::Rate>())
        return Value(Decimal::of(v.value<util::Rate>()));
    switch (type.id()) {
    case QMetaType::Bool:
        return Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
        return Value(std::int64_t(v.toLongLong()));
    case QMetaType::ULongLong: {
        const auto u = v.toULongLong();
        if (u <= quint64(std::numeric_limits<std::int64_t>::max()))
            return Value(std::int64_t(u));
        return Value(double(u));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // A double stays one only when Decimal::fromDouble gives nothing for it.
        if (const auto dec = Decimal::fromDouble(d))
            return dec->decimals == 0 ? Value(dec->units) : Value(*dec);
        return Value(d);
    }
    case QMetaType::QString:
        return Value(v.toString());
    case QMetaType::QByteArray:
        return Value(QString::fromUtf8(v.toByteArray()));
    case QMetaType::QDate:
        return Value(v.toDate());
    case QMetaType::QTime:
        return Value(v.toTime());
    case QMetaType::QDateTime:
        return Value(v.toDateTime());
    default:
        return Value(v.toString());
    }
}

QString Value::toText() const
{
    // The final else stands for QDateTime, so an alternative added to Storage needs a branch of
    // its own before it.
    return std::visit(
        [](const auto &x) -> QString {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return QString();
            else if constexpr (std::is_same_v<T, bool>)
                return x ? QStringLiteral("Evet") : QStringLiteral("Hayır");
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return QString::number(x);
            else if constexpr (std::is_same_v<T, Decimal>)
                return fd::dbText(x.units, x.decimals).replace(u'.', u',');
            else if constexpr (std::is_same_v<T, double>)
                return util::generalForm(x);
            else if constexpr (std::is_same_v<T, QString>)
                return x;
            else if constexpr (std::is_same_v<T, QDate>)
                return x.toString(QStringLiteral("dd.MM.yyyy"));
            else if constexpr (std::is_same_v<T, QTime>)
                return x.toString(QStringLiteral("HH:mm:ss"));
            else
                return x.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        },
        m_v);
}

bool Value::toBool() const
{
    if (const auto *b = std::get_if<bool>(&m_v))
        return *b;
    if (isNull())
        return false;
    if (isNumber())
        return toDouble() != 0;
    // A text is true by having characters, not by its meaning, so "0" is true.
    if (const auto *s = std::get_if<QString>(&m_v))
        return !s->isEmpty();
    return true;
}

std::optional<Value> Value::toNumber() const
{
    if (isNumber())
        return *this;
    if (isNull())
        return Value(std::int64_t(0));
    if (const auto *b = std::get_if<bool>(&m_v))
        return Value(std::int64_t(*b ? 1 : 0));
    if (const auto *s = std::get_if<QString>(&m_v)) {
        if (s->trimmed().isEmpty())
            return Value(std::int64_t(0));
        if (const auto d = Decimal::parse(*s))
            return d->decimals == 0 ? Value(d->units) : Value(*d);
    }
    return std::nullopt;
}

std::optional<Decimal> Value::toDecimal() const
{
    const auto n = toNumber();
    if (!n)
        return std::nullopt;
    if (const auto e = exact(*n))
        return e;
    // toNumber yields only an integer, Decimal or double, and exact has taken the first two, so
    // this get cannot throw.
    return Decimal::fromDouble(std::get<double>(n->storage()));
}

double Value::toDouble() const
{
    const auto n = toNumber();
    if (!n)
        return 0;
    if (const auto e = exact(*n))
        return e->toDouble();
    return std::get<double>(n->storage());
}

Value add(const Value &a, const Value &b)
{
    // Tested before null, so a text plus null gives the text unchanged.
    if (a.isText() || b.isText())
        return Value(a.toText() + b.toText());
    if (a.isNull() && b.isNull())
        return Value();
    const Value x = numberOrThrow(a), y = numberOrThrow(b);
    const auto ex = exact(x), ey = exact(y);
    if (!ex || !ey)
        return Value(x.toDouble() + y.toDouble());
    // 1.5 + 2.25 is computed as 150 + 225 units at 2 decimals, giving 3.75.
    const int d = qMax(ex->decimals, ey->decimals);
    return fromWide(scaled(*ex, d) + scaled(*ey, d), d);
}

// Both sides are made numbers first, so add never takes its text-joining branch and the text "5"
// minus 2 gives 3. Null minus null gives 0, because only the right side is still null when add
// sees it.
Value subtract(const Value &a, const Value &b) { return add(numberOrThrow(a), negate(b)); }

Value negate(const Value &a)
{
    if (a.isNull())
        return Value();
    const Value x = numberOrThrow(a);
    // The units are widened before the sign changes, because the negative of the smallest int64_t
    // does not fit 64 bits.
    if (const auto e = exact(x))
        return fromWide(-fd::Wide(e->units), e->decimals);
    return Value(-x.toDouble());
}

Value multiply(const Value &a, const Value &b)
{
    if (a.isNull() && b.isNull())
        return Value();
    const Value x = numberOrThrow(a), y = numberOrThrow(b);
    const auto ex = exact(x), ey = exact(y);
    if (!ex || !ey)
        return Value(x.toDouble() * y.toDouble());
    fd::Wide product = fd::Wide(ex->units) * ey->units;
    int d = ex->decimals + ey->decimals;
    // Scales add up in a product: 5 and 6 decimals make 11, and dividing by 10^3 brings that back
    // to 8.
    if (d > Decimal::kMaxDecimals) {
        product = fd::divideRounded(product, fd::Wide(fd::pow10(d - Decimal::kMaxDecimals)));
        d = Decimal::kMaxDecimals;
    }
    return fromWide(product, d);
}

Value divide(const Value &a, const Value &b)
{
    const Value x = numberOrThrow(a), y = numberOrThrow(b);
    const auto ex = exact(x), ey = exact(y);
    if (!ex || !ey) {
        const double den = y.toDouble();
        return den == 0 ? Value() : Value(x.toDouble() / den);
    }
    if (ey->units == 0)
        return Value();
    // Eight decimals, rounded once: enough for shares and averages of amounts.
    const int shift = Decimal::kMaxDecimals + ey->decimals - ex->decimals;
    // 1.5 / 0.25 has a shift of 8 + 2 - 1 = 9, so 15 * 10^9 / 25 gives 600000000 units at 8
    // decimals, which is 6.
    const fd::Wide num = fd::Wide(ex->units) * fd::Wide(fd::pow10(shift));
    return fromWide(fd::divideRounded(num, fd::Wide(ey->units)), Decimal::kMaxDecimals);
}

// A null next to a number counts as 0. A bool, or a text next to a number, is compared as printed,
// so the text "10" comes before the number 9.
int compare(const Value &a, const Value &b)
{
    const bool numA = a.isNumber() || (a.isNull() && b.isNumber());
    const bool numB = b.isNumber() || (b.isNull() && a.isNumber());
    if (numA && numB) {
        const Value x = *a.toNumber(), y = *b.toNumber();
        const auto ex = exact(x), ey = exact(y);
        if (ex && ey) {
            const int d = qMax(ex->decimals, ey->decimals);
            const fd::Wide l = scaled(*ex, d), r = scaled(*ey, d);
            return l < r ? -1 : (l > r ? 1 : 0);
        }
        const double l = x.toDouble(), r = y.toDouble();
        return l < r ? -1 : (l > r ? 1 : 0);
    }
    // Both sides must hold the same alternative, or std::get below would throw; a QDate against a
    // QDateTime falls through to the text comparison.
    if (a.storage().index() == b.storage().index() && a.isTemporal()) {
        return std::visit(
            [&](const auto &x) -> int {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, QDate> || std::is_same_v<T, QTime> || std::is_same_v<T, QDateTime>) {
                    const T &y = std::get<T>(b.storage());
                    return x < y ? -1 : (y < x ? 1 : 0);
                } else {
                    return 0;
                }
            },
            a.storage());
    }
    const int c = a.toText().compare(b.toText());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace zelvio::reportengine
