/*
 * Holds the user, permission test and clock, and passes connection questions on to the data
 * module.
 */
#include "session/session.h"

#include "datastore/dm.h"

namespace zelvio::session {

Session::Session(datastore::TDM &dm, QObject *parent)
    : QObject(parent), m_dm(dm), m_clock(std::make_unique<SystemClock>())
{
}

Session::~Session() = default;

datastore::Connection &Session::connection() const { return m_dm.MyCon; }

int Session::transactionDepth() const { return m_dm.MyCon.transactionDepth(); }

void Session::setUser(const LoggedInUser &user)
{
    if (m_user == user)
        return;
    // Stored before the signals, so directly connected slots already read the new user.
    m_user = user;
    Q_EMIT userChanged();
    Q_EMIT permissionsChanged();
}

void Session::setPermissionTest(PermissionTest test)
{
    m_permission = std::move(test);
    Q_EMIT permissionsChanged();
}

int Session::SetYetki(const QString &path) const
{
    // 0 allows, because isAllowed refuses only 1; the administrator never reaches the test.
    if (m_user.administrator || !m_permission)
        return 0;
    return m_permission(path);
}

void Session::setClock(std::unique_ptr<Clock> clock)
{
    // A null clock is ignored, since now() dereferences it unchecked.
    if (clock)
        m_clock = std::move(clock);
}

} // namespace zelvio::session
