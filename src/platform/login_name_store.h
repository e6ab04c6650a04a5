#pragma once

#include <QString>

namespace zelvio::platform {

// The login window remembers the last user name typed, per desktop user, so the cashier usually
// types only the password.
class LoginNameStore {
public:
    virtual ~LoginNameStore() = default;
    virtual QString lastLoginName() const = 0;
    virtual void setLastLoginName(const QString &name) = 0;
};

// Kept in the user's settings under organisation "Velkotek", application "ZELVIO".
class QSettingsLoginNameStore : public LoginNameStore {
public:
    QString lastLoginName() const override;
    void setLastLoginName(const QString &name) override;

    static QString organisation(); // "Velkotek"
    static QString application();  // "ZELVIO"
};

// For tests of the login window.
class MemoryLoginNameStore : public LoginNameStore {
public:
    QString lastLoginName() const override { return m_name; }
    void setLastLoginName(const QString &name) override { m_name = name; }

private:
    QString m_name;
};

} // namespace zelvio::platform
