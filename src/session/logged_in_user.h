#pragma once

#include <QString>

namespace zelvio::session {

// The user who logged in, as a value: taken once from the login and never read back from a shared
// query's current row, so browsing the user list cannot change whose name the audit columns get.
struct LoggedInUser {
    // The login name in Turkish upper case ("KASİYER"): the status bar, the permission rows and the
    // audit columns SYS_EKLEYEN / SYS_DUZELTEN take it in this form.
    QString name;
    QString firstName; // KULLANICI_ADI
    QString lastName;  // KULLANICI_SOYADI
    // The built-in administrator: every permission, and the only one who sees the user list.
    bool administrator = false;

    bool isLoggedIn() const { return !name.isEmpty(); }
    // "Ayşe Yılmaz", or the login name when the card has no names.
    QString displayName() const;

    bool operator==(const LoggedInUser &) const = default;
};

} // namespace zelvio::session
