/*
 * Does the arithmetic, text and variant work behind the fixed-point types on plain integer unit
 * counts. Texts are split into digit strings and assembled into units, while doubles go through
 * decimal digits and a display text to the same parser. Results are computed in 128 bits and then
 * checked or rounded back to 64. The parsers report bad input as an empty optional, which the
 * header's throwing wrappers turn into a ConversionError through notANumber.
 */
#include "util/fixed_point.h"

#include "util/decimal_digits.h"
#include "util/errors.h"

#include <stdexcept>

namespace zelvio::util {

namespace fixed_detail {

namespace {

// The range is symmetric: INT64_MIN is refused too, so a value that passed the check can be
// negated without overflow.
constexpr Wide kLimit = Wide(INT64_MAX);

// Digits of a number text, split at its decimal mark, with the sign taken off.
struct Parts {
    bool negative = false;
    QString whole;
    QString fraction;
};

// With 4 decimals, "12" and "34567" build 123456, and the dropped 7 rounds it up to 123457.
// Missing decimals count as 0. Checking the limit after every digit stops a long text before it
// can overflow the 128-bit value.
std::optional<std::int64_t> assemble(const Parts &p, int decimals)
{
    if (p.whole.isEmpty() && p.fraction.isEmpty())
        return std::nullopt;
    Wide value = 0;
    for (QChar c : p.whole) {
        value = value * 10 + (c.unicode() - '0');
        if (value > kLimit)
            return std::nullopt;
    }
    for (int i = 0; i < decimals; ++i) {
        const int digit = i < p.fraction.size() ? p.fraction[i].unicode() - '0' : 0;
        value = value * 10 + digit;
        if (value > kLimit)
            return std::nullopt;
    }
    // Halves away from zero: the first dropped digit decides.
    if (p.fraction.size() > decimals && p.fraction[decimals].unicode() >= '5')
        ++value;
    if (value > kLimit)
        return std::nullopt;
    return std::int64_t(p.negative ? -value : value);
}

bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// sign? digits (with `grouping` allowed and dropped) [mark digits]
std::optional<Parts> split(QStringView text, QChar mark, QChar grouping)
{
    text = text.trimmed();
    Parts p;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        p.negative = text[i] == u'-';
        ++i;
    }
    for (; i < text.size(); ++i) {
        if (isAsciiDigit(text[i]))
            p.whole += text[i];
        else if (!grouping.isNull() && text[i] == grouping)
            continue;
        else
            break;
    }
    if (i < text.size() && text[i] == mark) {
        for (++i; i < text.size() && isAsciiDigit(text[i]); ++i)
            p.fraction += text[i];
    }
    // Both loops stop at the first character they do not accept, so leftovers such as a letter or
    // a second decimal mark reject the whole text.
    if (i != text.size())
        return std::nullopt;
    return p;
}

QString digitsOf(Wide magnitude)
{
    if (magnitude == 0)
        return QStringLiteral("0");
    QString s;
    while (magnitude > 0) {
        s.prepend(QChar(char16_t(u'0' + int(magnitude % 10))));
        magnitude /= 10;
    }
    return s;
}

} // namespace

Wide divideRounded(Wide numerator, Wide denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    // Division cuts toward zero and the remainder takes the numerator's sign. For -25 / 10, q is
    // -2 and r is -5; twice 5 reaches 10, so the result is -3. The step's direction comes from the
    // numerator because q may be 0, as in -7 / 10, which gives -1.
    const Wide q = numerator / denominator;
    const Wide r = numerator % denominator;
    // |r| * 2 >= d means the exact quotient lies at or beyond the half-way point.
    const Wide twice = (r < 0 ? -r : r) * 2;
    if (twice >= denominator)
        return numerator < 0 ? q - 1 : q + 1;
    return q;
}

std::int64_t checkedUnits(Wide value)
{
    if (value > kLimit || value < -kLimit)
        throw std::overflow_error("fixed-point value out of range");
    return std::int64_t(value);
}

QString dbText(std::int64_t units, int decimals)
{
    const bool negative = units < 0;
    const Wide magnitude = negative ? -Wide(units) : Wide(units);
    const Wide s = pow10(decimals);
    QString text = digitsOf(magnitude / s);
    // Padding restores the zeros after the mark: 50 units at 4 places leave "50", which becomes
    // "0050" and then "005", giving "0.005".
    QString fraction = digitsOf(magnitude % s).rightJustified(decimals, u'0');
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (decimals > 0 && !fraction.isEmpty())
        text += u'.' + fraction;
    return negative && magnitude != 0 ? u'-' + text : text;
}

QString displayText(std::int64_t units, int decimals, int shown)
{
    if (shown < 0)
        shown = 0;
    Wide value = units;
    // Rounding comes before the split so that a carry reaches the whole part: 99999 units at 4
    // places, shown with 2, become 1000 and then "10,00". The sign is read afterwards, so -1 unit
    // shows as "0,00" without a minus.
    if (shown < decimals)
        value = divideRounded(value, pow10(decimals - shown));
    else if (shown > decimals)
        value *= pow10(shown - decimals);
    const bool negative = value < 0;
    const Wide magnitude = negative ? -value : value;
    Wide s = 1;
    for (int i = 0; i < shown; ++i)
        s *= 10;
    const QString whole = digitsOf(magnitude / s);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A separator goes wherever a multiple of three digits remains: "1234567" gets one before
        // the 2 and one before the 5.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += u'.';
        grouped += whole[i];
    }
    if (shown > 0)
        grouped += u',' + digitsOf(magnitude % s).rightJustified(shown, u'0');
    return negative ? u'-' + grouped : grouped;
}

std::optional<std::int64_t> parseDb(QStringView text, int decimals)
{
    // No grouping character is passed, so "1.234" is a little over one here, while parseDisplay
    // reads it as 1234.
    const auto p = split(text, u'.', QChar());
    return p ? assemble(*p, decimals) : std::nullopt;
}

std::optional<std::int64_t> parseDisplay(QStringView text, int decimals)
{
    // Only a blank text counts as 0; a lone sign or "," has no digits and is rejected by assemble.
    if (text.trimmed().isEmpty())
        return 0;
    const auto p = split(text, u',', u'.');
    return p ? assemble(*p, decimals) : std::nullopt;
}

std::optional<std::int64_t> fromDouble(double value, int decimals)
{
    try {
        const DecimalDigits d = DecimalDigits::fromDouble(value).rounded(decimals);
        // fixedForm writes the grouped comma form, so it has to be read back with parseDisplay and
        // not parseDb.
        return parseDisplay(d.fixedForm(decimals), decimals);
    } catch (const ConversionError &) {
        return std::nullopt;
    }
}

void notANumber(QStringView text)
{
    throw ConversionError(QStringLiteral("'%1' geçerli bir sayı değil.").arg(text));
}

} // namespace fixed_detail

template <int Decimals>
std::int64_t Fixed<Decimals>::checkDivisor(std::int64_t d)
{
    if (d == 0)
        throw std::domain_error("division by zero");
    return d;
}

template <int Decimals>
Fixed<Decimals> Fixed<Decimals>::fromVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return Fixed();
    // The ids of the three fixed types are assigned at run time and cannot be case labels, hence
    // the comparisons before the switch.
    const int type = v.metaType().id();
    if (type == QMetaType::fromType<Money>().id())
        return from(v.value<Money>());
    if (type == QMetaType::fromType<Quantity>().id())
        return from(v.value<Quantity>());
    if (type == QMetaType::fromType<Rate>().id())
        return from(v.value<Rate>());
    switch (type) {
    case QMetaType::Bool:
        return fromInt(v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
        return fromInt(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        // Checked before the cast, which would turn a larger value negative.
        if (v.toULongLong() > quint64(INT64_MAX))
            throw std::overflow_error("fixed-point value out of range");
        return fromInt(std::int64_t(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    case QMetaType::QString:
    // Texts are read in display form, where "." only groups digits.
    case QMetaType::QByteArray:
        return parseDisplay(v.toString());
    default:
        fixed_detail::notANumber(v.toString());
    }
}

// The header declares these instances extern, and the bodies of checkDivisor and fromVariant exist
// only here, so a further number of places needs its own line.
template class Fixed<3>;
template class Fixed<4>;
template class Fixed<5>;

// Splitting 10,0005 three ways at 2 places gives 1000 steps of 100 units and 5 units below a step.
// Each share gets 333 steps, the first also the spare step and the 5 units: 3,3405, 3,33 and 3,33.
// Working on the magnitude makes a negative total split as the mirror image.
std::vector<Money> spreadEvenly(Money total, int parts, int places)
{
    std::vector<Money> shares;
    if (parts < 1)
        return shares;
    if (places < 0)
        places = 0;
    if (places > Money::decimals)
        places = Money::decimals;
    const std::int64_t step = fixed_detail::pow10(Money::decimals - places);
    const bool negative = total.isNegative();
    const std::int64_t magnitude = negative ? -total.units() : total.units();
    const std::int64_t steps = magnitude / step;
    const std::int64_t below = magnitude % step; // less than one step: goes to the first share
    const std::int64_t each = steps / parts;
    const std::int64_t extra = steps % parts;
    shares.reserve(size_t(parts));
    for (int i = 0; i < parts; ++i) {
        std::int64_t units = (each + (i < extra ? 1 : 0)) * step;
        if (i == 0)
            units += below;
        shares.push_back(Money::fromUnits(negative ? -units : units));
    }
    return shares;
}

void registerFixedPointTypes()
{
    // The static's initializer runs once, even with concurrent callers, so later calls do not
    // register the converters again.
    static const bool done = [] {
        QMetaType::registerConverter<Money, double>(&Money::toDouble);
        QMetaType::registerConverter<Quantity, double>(&Quantity::toDouble);
        QMetaType::registerConverter<Rate, double>(&Rate::toDouble);
        QMetaType::registerConverter<Money, QString>(&Money::toDbText);
        QMetaType::registerConverter<Quantity, QString>(&Quantity::toDbText);
        QMetaType::registerConverter<Rate, QString>(&Rate::toDbText);
        return true;
    }();
    (void)done;
}

} // namespace zelvio::util
