#pragma once

#include <QString>
#include <QStringList>

namespace zelvio::datastore {
class Connection;
}

namespace zelvio::backoffice {

inline constexpr const char16_t *kPurgeNothingChosenMessage = u"En az bir tane işlem türü seçmelisiniz.";
inline constexpr const char16_t *kPurgeDoneMessage = u"Seçmiş olduğunuz işlem türlerine ait tüm kayıtlar silinmiştir.";

// The kinds of movement, in the order the bulk delete offers and deletes them.
QStringList transactionKinds();

// Deletes every movement of the given kinds (values of transactionKinds()) and leaves every product's
// stock as it is: the stock triggers stand aside while the rows go. All or nothing, in one
// transaction; the triggers are switched back on whatever happens, since a session left with them
// off would sell without moving stock. No kind: util::UserError (kPurgeNothingChosenMessage); a kind
// not in the list: UsageError. Returns the number of rows deleted.
qint64 purgeTransactions(datastore::Connection &c, const QStringList &kinds);

} // namespace zelvio::backoffice
