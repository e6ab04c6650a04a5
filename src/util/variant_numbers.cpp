#include "util/variant_numbers.h"

#include "util/errors.h"
#include "util/fixed_point.h"
#include "util/number_text.h"

#include <cmath>
#include <limits>

namespace zelvio::util {

namespace {

bool isText(const QVariant &v)
{
    const int type = v.metaType().id();
    return type == QMetaType::QString || type == QMetaType::QByteArray || type == QMetaType::QChar;
}

bool isNumber(const QVariant &v)
{
    // Amounts, quantities and rates read from the database.
    const int type = v.metaType().id();
    if (type == qMetaTypeId<Money>() || type == qMetaTypeId<Quantity>() || type == qMetaTypeId<Rate>())
        return true;
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

[[noreturn]] void notAWholeNumber(const QString &text)
{
    throw ConversionError(QStringLiteral("'%1' geçerli bir tam sayı değil.").arg(text));
}

} // namespace

double VarToDouble(const QVariant &AValue)
{
    if (AValue.isNull())
        return 0.0;
    if (isNumber(AValue))
        return AValue.toDouble();
    if (isText(AValue)) {
        const QString text = AValue.toString();
        if (text.trimmed().isEmpty())
            throw ConversionError(QStringLiteral("'%1' geçerli bir sayı değil.").arg(text));
        return StripThousandSep(text);
    }
    throw ConversionError(QStringLiteral("%1 türündeki değer sayıya çevrilemez.")
                              .arg(QString::fromLatin1(AValue.typeName())));
}

int VarToInt(const QVariant &AValue)
{
    if (AValue.isNull())
        return 0;
    if (isText(AValue)) {
        const QString text = AValue.toString();
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (!ok)
            notAWholeNumber(text);
        return value;
    }
    if (!isNumber(AValue))
        throw ConversionError(QStringLiteral("%1 türündeki değer tam sayıya çevrilemez.")
                                  .arg(QString::fromLatin1(AValue.typeName())));
    const double rounded = std::round(AValue.toDouble());
    if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max()))
        notAWholeNumber(AValue.toString());
    return static_cast<int>(rounded);
}

} // namespace zelvio::util
