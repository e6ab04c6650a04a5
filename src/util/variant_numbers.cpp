/*
 * Turns the value of a QVariant into a double or an int, choosing the way by the type it holds.
 * Null is settled first and gives 0; a type that is neither text nor number throws. The two
 * conversions read text differently: VarToDouble takes it as a display text, so "1.234" is 1234,
 * while VarToInt wants plain digits and refuses it.
 */
#include "util/variant_numbers.h"

#include "util/errors.h"
#include "util/fixed_point.h"
#include "util/number_text.h"

#include <cmath>
#include <limits>
#include <optional>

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
    // The types are listed because QVariant's own canConvert is wider: it would let a string pass
    // as a number.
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

// Amounts, quantities and rates as the data layer reads DECIMAL columns.
std::optional<double> fixedPointValue(const QVariant &v)
{
    const int type = v.metaType().id();
    if (type == QMetaType::fromType<Money>().id())
        return v.value<Money>().toDouble();
    if (type == QMetaType::fromType<Quantity>().id())
        return v.value<Quantity>().toDouble();
    if (type == QMetaType::fromType<Rate>().id())
        return v.value<Rate>().toDouble();
    // No value, as opposed to 0.0, tells the caller that the type is another one and not that the
    // amount is zero.
    return std::nullopt;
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
    if (const auto fixed = fixedPointValue(AValue))
        return *fixed;
    if (isText(AValue)) {
        const QString text = AValue.toString();
        // StripThousandSep would read an empty text as 0, so it has to be refused before the call.
        // A null gives 0, "" throws.
        if (text.trimmed().isEmpty())
            throw ConversionError(QStringLiteral("'%1' geçerli bir sayı değil.").arg(text));
        return StripThousandSep(text);
    }
    throw ConversionError(QStringLiteral("%1 türündeki değer sayıya çevrilemez.")
                              .arg(QString::fromLatin1(AValue.typeName())));
}

bool isFixedPointType(int typeId)
{
    return typeId == QMetaType::fromType<Money>().id() || typeId == QMetaType::fromType<Quantity>().id() ||
           typeId == QMetaType::fromType<Rate>().id();
}

int VarToInt(const QVariant &AValue)
{
    if (AValue.isNull())
        return 0;
    if (isText(AValue)) {
        const QString text = AValue.toString();
        bool ok = false;
        // toInt reads plain digits with an optional sign, so "1.234" and "12,5" fail, as does a
        // number too large for an int.
        const int value = text.trimmed().toInt(&ok);
        if (!ok)
            notAWholeNumber(text);
        return value;
    }
    const std::optional<double> fixed = fixedPointValue(AValue);
    if (!isNumber(AValue) && !fixed)
        throw ConversionError(QStringLiteral("%1 türündeki değer tam sayıya çevrilemez.")
                                  .arg(QString::fromLatin1(AValue.typeName())));
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    const double rounded = std::round(fixed ? *fixed : AValue.toDouble());
    // Written as "not inside the range" so that NaN, for which both comparisons are false, is
    // refused too. It must come before the cast, which is undefined for a double that does not fit
    // an int.
    if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max()))
        notAWholeNumber(AValue.toString());
    return static_cast<int>(rounded);
}

} // namespace zelvio::util
