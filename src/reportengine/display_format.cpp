/*
 * Turns a value into printed text according to a number or date pattern. formatValue() picks the
 * route by format kind; numbers go through parsePattern(), which splits the pattern into
 * surrounding text, grouping and decimal limits. Null gives an empty string before a pattern is
 * looked at.
 */
#include "reportengine/display_format.h"

#include "util/fixed_point.h"

namespace zelvio::reportengine {

namespace fd = util::fixed_detail;

namespace {

struct NumberPattern {
    QString prefix;
    QString suffix;
    bool grouped = false;
    int minDecimals = 0;
    int maxDecimals = 0;
};

bool isPatternChar(QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; }

NumberPattern parsePattern(const QString &pattern)
{
    NumberPattern p;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (isPatternChar(pattern[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // With no digit marks the whole pattern becomes the prefix and no decimals are shown: "TL"
    // prints 5 as "TL5".
    if (first < 0) {
        p.prefix = pattern;
        return p;
    }
    // The number part runs from the first mark to the last: "#,##0.00 TL" leaves " TL" as suffix,
    // with grouping on and both limits at 2.
    p.prefix = pattern.left(first);
    p.suffix = pattern.mid(last + 1);
    const QString core = pattern.mid(first, last - first + 1);
    const qsizetype point = core.indexOf(u'.');
    p.grouped = core.left(point < 0 ? core.size() : point).contains(u',');
    if (point >= 0) {
        for (const QChar c : core.mid(point + 1)) {
            if (c == u'0')
                ++p.minDecimals;
            if (c == u'0' || c == u'#')
                ++p.maxDecimals;
        }
    }
    p.maxDecimals = qMin(p.maxDecimals, Decimal::kMaxDecimals);
    // Clamped after maxDecimals, so minDecimals cannot exceed it.
    p.minDecimals = qMin(p.minDecimals, p.maxDecimals);
    return p;
}

QString formatNumber(const Value &value, const QString &pattern)
{
    if (value.isTemporal() || (value.isText() && !value.toNumber()))
        return value.toText();
    const auto d = value.toDecimal();
    if (!d)
        return value.toText();
    const NumberPattern p = parsePattern(pattern);
    QString digits = fd::displayText(d->units, d->decimals, p.maxDecimals);
    // Only the optional decimals may go: under "0.##", "12,50" loses one zero and becomes "12,5",
    // while "12,00" loses two and then its bare comma.
    if (p.maxDecimals > p.minDecimals) {
        qsizetype drop = 0;
        while (drop < p.maxDecimals - p.minDecimals && digits.at(digits.size() - 1 - drop) == u'0')
            ++drop;
        digits.chop(drop);
        if (digits.endsWith(u','))
            digits.chop(1);
    }
    if (!p.grouped)
        digits.remove(u'.');
    if (digits == u"-0")
        digits = QStringLiteral("0");
    return p.prefix + digits + p.suffix;
}

QString formatTemporal(const Value &value, const QString &pattern)
{
    return std::visit(
        [&](const auto &x) -> QString {
            using T = std::decay_t<decltype(x)>;
            // Only date and time types take the pattern; other types print as plain text.
            if constexpr (std::is_same_v<T, QDate> || std::is_same_v<T, QTime> || std::is_same_v<T, QDateTime>)
                return x.toString(pattern);
            else
                return value.toText();
        },
        value.storage());
}

} // namespace

QString formatValue(const Value &value, const DisplayFormat &format)
{
    if (value.isNull())
        return QString();
    switch (format.kind) {
    case FormatKind::Number:
        return formatNumber(value, format.pattern);
    case FormatKind::Date:
        return formatTemporal(value, format.pattern);
    case FormatKind::None:
        break;
    }
    return value.toText();
}

} // namespace zelvio::reportengine
