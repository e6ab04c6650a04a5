#include "backoffice/transaction_purge.h"

#include "datastore/connection.h"
#include "datastore/errors.h"
#include "util/user_error.h"

namespace zelvio::backoffice {

QStringList transactionKinds()
{
    return {QStringLiteral("Satış"), QStringLiteral("Satış İade"), QStringLiteral("Alım"), QStringLiteral("Alım İade")};
}

namespace {

// The stock triggers read this session variable; NULL is their normal state.
void switchStockTriggers(datastore::Connection &c, bool on)
{
    c.exec(on ? QStringLiteral("SET @disable_trigger = NULL") : QStringLiteral("SET @disable_trigger = 1"));
}

} // namespace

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
    switchStockTriggers(c, false);
    try {
        datastore::Transaction transaction(c);
        // In the offered order, whatever order the kinds came in.
        for (const QString &kind : known) {
            if (kinds.contains(kind))
                deleted += qint64(
                    c.exec(QStringLiteral("delete from islem where ISLEM_TURU = :TUR"), {{QStringLiteral("TUR"), kind}})
                        .affectedRows);
        }
        transaction.commit();
    } catch (...) {
        // The delete's own error is the one the user must see; the triggers come back on all the same
        // (a failure here is not hidden: the next statement meets the same session).
        try {
            switchStockTriggers(c, true);
        } catch (...) {
        }
        throw;
    }
    switchStockTriggers(c, true);
    return deleted;
}

} // namespace zelvio::backoffice
