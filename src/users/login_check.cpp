/*
 * Checks a user name and password against the kullanici table and remembers who logged in.
 * tryLogin() brings both to one form, trimmed and in capitals, before the query; a returned row
 * fills m_user, while a miss is counted and reported, and runs exitRoutine once exhausted() holds.
 */
#include "users/login_check.h"
#include "users/users_texts.h"

#include "datastore/dm.h"
#include "util/prompter.h"
#include "util/turkish_text.h"

#include <QCoreApplication>

namespace zelvio::users {

const QString LoginCheck::loginSql = QStringLiteral(
    "select * from kullanici where USER_NAME = :USER and USER_PASSWORD = PASSWORD(:PASSWORD)");

// Only the given name is converted, so administratorName() must itself be in capitals.
bool isAdministrator(const QString &userName) { return util::UpperCaseEx(userName.trimmed()) == administratorName(); }

LoginCheck::LoginCheck(datastore::TDM &dm, Prompter &prompter) : m_dm(dm), m_prompter(prompter)
{
    // exit() merely asks the event loop to stop, so tryLogin() still returns false to its caller.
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
        const auto text = [&rs](const char *field) {
            const int column = rs.fieldIndex(QString::fromLatin1(field));
            // A column absent from the result gives an empty text instead of a bad index.
            return column >= 0 ? rs.rows.front()[size_t(column)].toString().trimmed() : QString();
        };
        m_user = session::LoggedInUser{upperName, text("KULLANICI_ADI"), text("KULLANICI_SOYADI"),
                                       upperName == administratorName()};
        return true;
    }

    ++m_failures;
    m_prompter.errorMessage(text::loginFailed());
    if (exhausted() && exitRoutine)
        exitRoutine();
    return false;
}

} // namespace zelvio::users
