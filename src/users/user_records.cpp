/*
 * Writes user rows together with the permission rows in kullanici_yetki, which refer to a user by
 * the trimmed, upper-case name. Both functions change the two inside one transaction and commit
 * last.
 */
#include "users/user_records.h"

#include "datastore/dm.h"
#include "util/turkish_text.h"

namespace zelvio::users {

namespace {
const QString userNameField = QStringLiteral("USER_NAME");

QString upperName(const QVariant &name) { return util::UpperCaseEx(name.toString().trimmed()); }
} // namespace

QString cardPassword(const QString &typed) { return util::UpperCaseEx(typed.trimmed()); }

void saveUserRow(datastore::TDM &dm, datastore::Dataset &users, const QString &typedPassword)
{
    // Without a row in insert or edit state there is nothing to save.
    if (!users.isEditing())
        return;
    users.setValue(QStringLiteral("USER_PASSWORD"), cardPassword(typedPassword));

    datastore::Transaction t(dm.MyCon);
    if (users.state() == datastore::Dataset::State::Edit) {
        const QString before = upperName(users.oldValue(userNameField));
        const QString after = upperName(users.value(userNameField));
        // Names are compared in their stored reference form, so a change of case or outer blanks
        // leaves the permission rows alone.
        if (before != after) {
            dm.MyCon.exec(QStringLiteral("update kullanici_yetki set USER_REF = :NEW where USER_REF = :OLD"),
                          {{QStringLiteral("NEW"), after}, {QStringLiteral("OLD"), before}});
        }
    }
    users.post();
    t.commit();
}

void deleteUserRow(datastore::TDM &dm, datastore::Dataset &users)
{
    if (!users.isOpen() || users.recNo() < 0)
        return;
    // The name is read from the current row, so the permission rows must go before remove() takes
    // that row away.
    datastore::Transaction t(dm.MyCon);
    dm.MyCon.exec(QStringLiteral("delete from kullanici_yetki where USER_REF = :USER"),
                  {{QStringLiteral("USER"), upperName(users.value(userNameField))}});
    users.remove();
    t.commit();
}

} // namespace zelvio::users
