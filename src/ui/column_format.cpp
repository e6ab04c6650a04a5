#include "ui/column_format.h"

#include "util/fixed_point.h"
#include "util/number_text.h"
#include "util/regional_format.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace zelvio::ui {

namespace {

QString quantityText(double value) { return util::RoundToNearestStrTrimmed(value, 3); }

} // namespace

ColumnFormat resolveFormat(ColumnFormat format, QMetaType::Type type)
{
    if (format != ColumnFormat::Auto)
        return format;
    // DECIMAL columns: shown as they were when they were read as doubles.
    if (type == qMetaTypeId<util::Money>() || type == qMetaTypeId<util::Quantity>() || type == qMetaTypeId<util::Rate>())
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
    if (!value.isValid() || value.isNull())
        return QString();
    const util::RegionalFormat &regional = util::RegionalFormat::program();
    format = resolveFormat(format, QMetaType::Type(value.typeId()));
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
        return value.toString();
    case ColumnFormat::DateTime:
        if (value.typeId() == QMetaType::QDateTime)
            return regional.formatDateTime(value.toDateTime());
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
