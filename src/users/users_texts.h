#pragma once

#include <QString>

namespace zelvio::users {

// The built-in administrator: every permission, the only one who sees the user list, and never
// deleted or restricted. Compared with the Turkish upper case of the name.
inline QString administratorName() { return QStringLiteral("VELKO"); }
bool isAdministrator(const QString &userName);

namespace text {
inline QString loginFailed() { return QStringLiteral("Kullanıcı adı veya parola hatalı girildi."); }
inline QString invalidPermissionData() { return QStringLiteral("Geçersiz veri algılandı!"); }
inline QString userNameEmpty() { return QStringLiteral("Kullanıcı adı boş bırakılamaz."); }
inline QString passwordEmpty() { return QStringLiteral("Kullanıcı parolası boş bırakılamaz."); }
inline QString administratorNotDeletable() { return QStringLiteral("Velko kullanıcı kaydı silinemez."); }
inline QString administratorNotRestrictable() { return QStringLiteral("Velko kullanıcı yetkileri değiştirilemez."); }
inline QString confirmDelete() { return QStringLiteral("Seçilen kullanıcı kaydı silinecek onaylıyor musunuz?"); }
} // namespace text

} // namespace zelvio::users
