#pragma once

#include "session/clock.h"
#include "session/logged_in_user.h"

#include <QObject>
#include <functional>
#include <memory>

namespace zelvio::datastore {
class Connection;
class TDM;
} // namespace zelvio::datastore

namespace zelvio::session {

// The permission test of the logged-in user: a path such as "TANIMLAR\KDV TANIMLARI" in, the node's
// check state out; exactly 1 means "denied", anything else allows.
using PermissionTest = std::function<int(const QString &path)>;

// The one working session of the program: the data module with its connection, who is logged in,
// what that user may do, and the clock.
class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(datastore::TDM &dm, QObject *parent = nullptr);
    ~Session() override;

    datastore::TDM &dm() const { return m_dm; }
    datastore::Connection &connection() const;
    // Open transaction scopes on the connection; 0 when none is open.
    int transactionDepth() const;

    const LoggedInUser &user() const { return m_user; }
    // Set once by the login.
    void setUser(const LoggedInUser &user);

    // The permission test (the permission editor's store after login). Until one is set every path
    // is allowed, as it is for the administrator.
    void setPermissionTest(PermissionTest test);
    int SetYetki(const QString &path) const;
    bool isAllowed(const QString &path) const { return SetYetki(path) != 1; }

    Clock &clock() const { return *m_clock; }
    QDateTime now() const { return m_clock->now(); }
    // Tests stand the program at a date of their choosing; the session keeps the clock.
    void setClock(std::unique_ptr<Clock> clock);

Q_SIGNALS:
    void userChanged();
    // Another user logged in or the rights were read again: what the user may do may differ.
    void permissionsChanged();

private:
    datastore::TDM &m_dm;
    LoggedInUser m_user;
    PermissionTest m_permission;
    std::unique_ptr<Clock> m_clock;
};

} // namespace zelvio::session
