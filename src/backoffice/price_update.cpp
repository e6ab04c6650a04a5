#include "backoffice/price_update.h"

#include "datastore/connection.h"
#include "util/user_error.h"

namespace zelvio::backoffice {

namespace {

// Signed percentage and amount: a reduction is a raise by their negatives.
int signedPercent(const PriceChange &change)
{
    return change.direction == PriceDirection::Raise ? change.percent : -change.percent;
}

util::Money signedAmount(const PriceChange &change)
{
    return change.direction == PriceDirection::Raise ? change.amount : -change.amount;
}

void checkInput(const PriceChange &change)
{
    if (change.percent < 0 || change.amount.isNegative())
        throw util::UserError(QString::fromUtf16(kPriceNegativeInputMessage));
    if (change.direction == PriceDirection::Reduce && change.percent > 100)
        throw util::UserError(QString::fromUtf16(kPricePercentMessage));
}

// The new price in SQL, the same arithmetic as changedPrice: DECIMAL products are exact on the
// server, so the only rounding is the one ROUND to the column's places (halves away from zero).
QString newPriceSql()
{
    return QStringLiteral("case when URUN_SATISFIYAT = 0 then 0 else "
                          "round(URUN_SATISFIYAT * (100 + :FG_ORAN) * 0.01 + :FG_TUTAR, 4) end");
}

QString whereSql(const ProductFilter &filter)
{
    if (filter.where.isEmpty())
        return {};
    return QStringLiteral(" where (") + filter.where.join(QStringLiteral(") and (")) + QLatin1Char(')');
}

} // namespace

util::Money changedPrice(util::Money price, const PriceChange &change)
{
    if (price.isZero())
        return price;
    // price × (100 + p) and the amount in hundredths are exact; the one division rounds.
    return (price * (100 + signedPercent(change)) + signedAmount(change) * 100).dividedBy(100);
}

PriceUpdateResult applyPriceChange(datastore::Connection &c, const ProductFilter &filter, const PriceChange &change,
                                   int listedRows)
{
    checkInput(change);
    datastore::Params params = filter.params;
    params.set(QStringLiteral("FG_ORAN"), signedPercent(change));
    params.set(QStringLiteral("FG_TUTAR"), QVariant::fromValue(signedAmount(change)));
    const QString where = whereSql(filter);

    PriceUpdateResult result;
    datastore::Transaction transaction(c);
    // A locking read over the filter: the rows counted here are the rows the update writes, and no
    // other till can change their prices in between.
    const datastore::ResultSet counts =
        c.query(QStringLiteral("select count(*), count(case when %1 < 0 then 1 end) from urunler%2 for update").arg(newPriceSql(), where),
                params);
    const qlonglong matched = counts.rows.at(0).at(0).toLongLong();
    const qlonglong belowZero = counts.rows.at(0).at(1).toLongLong();
    if (matched != listedRows) {
        transaction.rollback();
        result.listChanged = true;
        return result;
    }
    if (belowZero > 0)
        throw util::UserError(QString::fromUtf16(kPriceBelowZeroMessage));

    const datastore::ExecResult r =
        c.exec(QStringLiteral("update urunler set URUN_SATISFIYAT = %1%2").arg(newPriceSql(), where), params);
    // The session counts matched rows, so this is the number of products the statement reached.
    if (qlonglong(r.affectedRows) != matched) {
        transaction.rollback();
        result.listChanged = true;
        return result;
    }
    transaction.commit();
    result.written = int(r.affectedRows);
    return result;
}

} // namespace zelvio::backoffice
