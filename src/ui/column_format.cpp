/*
 * Settles which format a grid column gets and turns its values into display text. formatCell
 * resolves Auto first, then sends exact fixed-point values in a numeric format through
 * fixedPointText and leaves the rest to QVariant's conversions. A value that does not convert to
 * the chosen format falls back to QVariant's own text.
 */
#include "ui/column_format.h"

#include "util/fixed_point.h"
#include "util/number_text.h"
#include "util/regional_format.h"
#include "util/variant_numbers.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace zelvio::ui {

namespace {

QString quantityText(double value) { return util::RoundToNearestStrTrimmed(value, 3); }

template <int Decimals>
QString fixedPointText(util::Fixed<Decimals> exact, ColumnFormat format)
{
    switch (format) {
    case ColumnFormat::Integer:
        // Rounding comes first because the integer division would just cut the fraction off. At a
        // scale of 100, 12.70 is 1270 units and 1270 / 100 gives 12; rounded to 1300 units it
        // gives 13.
        return QString::number(exact.rounded(0).units() / exact.scale);
    case ColumnFormat::Money:
        return exact.toDisplay(2);
    // formatCell comes here with a numeric format, so this case stands for Quantity.
    default:
        return util::RoundToNearestStrTrimmed(exact, 3);
    }
}

// An exact amount, quantity or rate as a number column shows it (Money holds every place of a
// Quantity exactly).
QString fixedPointText(const QVariant &value, ColumnFormat format)
{
    if (value.metaType() == QMetaType::fromType<util::Rate>())
        return fixedPointText(value.value<util::Rate>(), format);
    return fixedPointText(util::Money::fromVariant(value), format);
}

} // namespace

ColumnFormat resolveFormat(ColumnFormat format, QMetaType::Type type)
{
    if (format != ColumnFormat::Auto)
        return format;
    // DECIMAL columns: shown like the doubles they used to be read as; a price column asks for Money.
    if (util::isFixedPointType(type))
        return ColumnFormat::Quantity;
    switch (type) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return ColumnFormat::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return ColumnFormat::Quantity;
    case QMetaType::QDate:
        return ColumnFormat::Date;
    case QMetaType::QDateTime:
        return ColumnFormat::DateTime;
    case QMetaType::QTime:
        return ColumnFormat::Time;
    // Types not listed, such as bool and strings, are shown as text and do not count as numeric.
    default:
        return ColumnFormat::Text;
    }
}

bool isNumericFormat(ColumnFormat format)
{
    return format == ColumnFormat::Integer || format == ColumnFormat::Money || format == ColumnFormat::Quantity;
}

QString formatCell(const QVariant &value, ColumnFormat format)
{
    // Must come before the conversions: a null of an integer type would convert to 0 and look like
    // a real figure.
    if (!value.isValid() || value.isNull())
        return QString();
    const util::RegionalFormat &regional = util::RegionalFormat::program();
    // Auto is settled value by value: in one Auto column an int 3 is formatted as Integer and a
    // double 3.5 as Quantity.
    format = resolveFormat(format, QMetaType::Type(value.typeId()));
    if (util::isFixedPoint(value) && isNumericFormat(format))
        return fixedPointText(value, format);
    bool ok = false;
    switch (format) {
    case ColumnFormat::Integer: {
        const qlonglong n = value.toLongLong(&ok);
        return ok ? QString::number(n) : value.toString();
    }
    case ColumnFormat::Money: {
        const double d = value.toDouble(&ok);
        return ok ? util::RoundToNearestStr(d, 2) : value.toString();
    }
    case ColumnFormat::Quantity: {
        const double d = value.toDouble(&ok);
        return ok ? quantityText(d) : value.toString();
    }
    case ColumnFormat::Date:
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
            return regional.formatDate(value.toDate());
        // A date that arrives as text is shown as it came, without parsing.
        return value.toString();
    case ColumnFormat::DateTime:
        if (value.typeId() == QMetaType::QDateTime)
            return regional.formatDateTime(value.toDateTime());
        // A plain date has no time of day, so it is shown without a midnight that was not in the
        // data.
        if (value.typeId() == QMetaType::QDate)
            return regional.formatDate(value.toDate());
        return value.toString();
    case ColumnFormat::Time:
        if (value.typeId() == QMetaType::QTime)
            return value.toTime().toString(regional.longTimeFormat);
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().time().toString(regional.longTimeFormat);
        return value.toString();
    case ColumnFormat::Auto:
    case ColumnFormat::Text:
        break;
    }
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

} // namespace zelvio::ui
