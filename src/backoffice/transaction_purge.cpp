/*
 * Deletes all movements of the chosen kinds while the stock triggers stand aside. The request is
 * checked in full first, so a bad kind is refused before anything is touched. Then one transaction
 * holds a delete per kind, and the affected rows are summed.
 */
#include "backoffice/transaction_purge.h"

#include "datastore/connection.h"
#include "datastore/errors.h"
#include "datastore/stock_triggers.h"
#include "util/user_error.h"

namespace zelvio::backoffice {

QStringList transactionKinds()
{
    return {QStringLiteral("Satış"), QStringLiteral("Satış İade"), QStringLiteral("Alım"), QStringLiteral("Alım İade")};
}

qint64 purgeTransactions(datastore::Connection &c, const QStringList &kinds)
{
    if (kinds.isEmpty())
        throw util::UserError(QString::fromUtf16(kPurgeNothingChosenMessage));
    const QStringList known = transactionKinds();
    for (const QString &kind : kinds) {
        if (!known.contains(kind))
            throw datastore::UsageError((QStringLiteral("bilinmeyen işlem türü: ") + kind).toStdString());
    }

    qint64 deleted = 0;
    // Declared outside the transaction's block so that, on an exception, the transaction is
    // destroyed first and this guard after it.
    datastore::StockTriggersAside triggersAside(c);
    {
        datastore::Transaction transaction(c);
        // In the offered order, whatever order the kinds came in.
        for (const QString &kind : known) {
            if (kinds.contains(kind))
                deleted += qint64(
                    c.exec(QStringLiteral("delete from islem where ISLEM_TURU = :TUR"), {{QStringLiteral("TUR"), kind}})
                        .affectedRows);
        }
        transaction.commit();
    }
    triggersAside.restore();
    return deleted;
}

} // namespace zelvio::backoffice
