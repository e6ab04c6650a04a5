/*
 * Shows, empties and splits the values of a filter row, treating sort rows (mCombo) apart because
 * their second value pair holds the choices and not an upper bound.
 */
#include "reports/kolon_param.h"

namespace zelvio::reports {

namespace {

// A missing or unreadable value counts as zero too, so for an mFloat row valueText then shows V1
// alone.
bool isZeroAmount(const QVariant &v)
{
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    return !ok || d == 0.0;
}

} // namespace

QString TKolonParam::valueText() const
{
    if (isKind(QStringLiteral("mCombo")))
        return fieldValue1;
    if (isKind(QStringLiteral("mFloat")) && !fieldValue2.isEmpty()
        && (isZeroAmount(fieldDBValue1) || isZeroAmount(fieldDBValue2)))
        return fieldValue1;
    if (!fieldValue1.isEmpty() && !fieldValue2.isEmpty())
        return fieldValue1 + QStringLiteral(" — ") + fieldValue2;
    return fieldValue1;
}

void TKolonParam::clear()
{
    fieldValue1.clear();
    fieldDBValue1 = QVariant();
    if (isKind(QStringLiteral("mCombo")))
        return;
    fieldValue2.clear();
    fieldDBValue2 = QVariant();
}

QStringList TKolonParam::sortColumns() const
{
    QStringList out;
    for (const QString &column : fieldDBValue2.toString().split(u'|', Qt::SkipEmptyParts))
        out << column.trimmed();
    return out;
}

} // namespace zelvio::reports
