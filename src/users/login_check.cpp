#include "users/login_check.h"
#include "users/users_texts.h"

#include "datastore/dm.h"
#include "util/prompter.h"
#include "util/turkish_text.h"

#include <QCoreApplication>

namespace zelvio::users {

const QString LoginCheck::loginSql = QStringLiteral(
    "select * from kullanici where USER_NAME = :USER and USER_PASSWORD = PASSWORD(:PASSWORD)");

bool isAdministrator(const QString &userName) { return util::UpperCaseEx(userName.trimmed()) == administratorName(); }

LoginCheck::LoginCheck(datastore::TDM &dm, Prompter &prompter) : m_dm(dm), m_prompter(prompter)
{
    exitRoutine = [] { QCoreApplication::exit(1); };
}

QString LoginCheck::normalisedName(const QString &userName) { return util::UpperCaseEx(userName.trimmed()); }

QString LoginCheck::normalisedPassword(const QString &password) { return util::UpperCaseEx(password.trimmed()); }

bool LoginCheck::tryLogin(const QString &userName, const QString &password)
{
    const QString upperName = normalisedName(userName);
    const datastore::ResultSet rs = m_dm.MyCon.query(
        loginSql, {{QStringLiteral("USER"), upperName}, {QStringLiteral("PASSWORD"), normalisedPassword(password)}});
    if (!rs.rows.empty()) {
        positionOnUser(upperName);
        return true;
    }

    ++m_failures;
    m_prompter.errorMessage(text::loginFailed());
    if (exhausted() && exitRoutine)
        exitRoutine();
    return false;
}

void LoginCheck::positionOnUser(const QString &upperName)
{
    datastore::Dataset &users = *m_dm.mqKullanici;
    // Reopened rather than reused: the list may have been read before this user existed.
    users.close();
    users.open();
    // The stored name is as typed on the user card; the server matched it case-insensitively, so the
    // row is found the same way here, with Turkish rules for the dotted and dotless i.
    for (int row = 0; row < users.recordCount(); ++row) {
        if (util::UpperCaseEx(users.value(row, users.fieldIndex(QStringLiteral("USER_NAME"))).toString().trimmed())
            == upperName) {
            users.moveTo(row);
            return;
        }
    }
}

} // namespace zelvio::users
