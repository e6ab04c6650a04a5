#pragma once

#include "context_test.h"
#include "users/user_records.h"

#include "datastore/dm.h"
#include "datastore/errors.h"

namespace zelvio::test {

// Users made the way the user card makes them: the name as typed, the password hashed in the form
// the card stores it.
class UsersTest : public ContextTest {
protected:
    void addUser(const QString &name, const QString &password)
    {
        db().exec(QStringLiteral("insert into kullanici (USER_NAME, USER_PASSWORD) values (:N, PASSWORD(:P))"),
                  {{QStringLiteral("N"), name}, {QStringLiteral("P"), users::cardPassword(password)}});
    }
    void grant(const QString &userRef, int yetkiId, int state)
    {
        db().exec(QStringLiteral("insert into kullanici_yetki (USER_REF, YETKI_REF, YETKI_DURUM) values (:U, :I, :S)"),
                  {{QStringLiteral("U"), userRef}, {QStringLiteral("I"), yetkiId}, {QStringLiteral("S"), state}});
    }
    int rowsOf(const QString &userRef)
    {
        return scalar(QStringLiteral("select count(*) from kullanici_yetki where USER_REF = :U"),
                      {{QStringLiteral("U"), userRef}})
            .toInt();
    }
    int nodeCount() { return scalar(QStringLiteral("select count(*) from yetkiler")).toInt(); }
    // Moves mqKullanici onto `name` (opening it), as the user list would.
    void showUser(const QString &name)
    {
        dm->mqKullanici->close();
        dm->mqKullanici->open();
        ASSERT_TRUE(dm->mqKullanici->locate(QStringLiteral("USER_NAME"), name)) << name.toStdString();
    }
};

} // namespace zelvio::test
