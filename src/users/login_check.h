#pragma once

#include "session/logged_in_user.h"

#include <QString>
#include <functional>

namespace zelvio {
class Prompter;
}
namespace zelvio::datastore {
class TDM;
}

namespace zelvio::users {

// The login itself, without the window: name and password checked against `kullanici`, the failed
// attempts of this run counted, and the user who logged in kept as a value for the session.
//
// One object lives for the whole run, so the count of failures is per run, not per showing of the
// window: closing and reopening the login never buys a fourth try.
class LoginCheck {
public:
    LoginCheck(datastore::TDM &dm, Prompter &prompter);

    // The third failure of the run calls `exitRoutine` after the message.
    static constexpr int allowedFailures = 2;
    static const QString loginSql;

    // Both texts are trimmed and upper-cased with Turkish rules before the check; the password is
    // hashed in that form by the server, which is also how the user card stores it. True when the
    // user is logged in; false after showing the failure message. A database error is shown by the
    // data module and leaves datastore::SilentAbort to the caller, without counting as a failure.
    bool tryLogin(const QString &userName, const QString &password);

    // The user of the last successful login: the name as typed, in upper case, and the card's names.
    const session::LoggedInUser &user() const { return m_user; }

    int failures() const { return m_failures; }
    bool exhausted() const { return m_failures > allowedFailures; }

    // Ends the program after too many failures. By default asks the application to quit.
    std::function<void()> exitRoutine;

    // The login name in the form every comparison uses (trimmed, Turkish upper case).
    static QString normalisedName(const QString &userName);
    static QString normalisedPassword(const QString &password);

private:
    datastore::TDM &m_dm;
    Prompter &m_prompter;
    int m_failures = 0;
    session::LoggedInUser m_user;
};

} // namespace zelvio::users
