/*
 * Keeps the last login name as a single value in the desktop user's native settings. Reader and
 * writer open the store under the same organisation and application names; changing either name,
 * or the key, makes a name saved earlier unfindable.
 */
#include "platform/login_name_store.h"

#include <QSettings>

namespace zelvio::platform {

namespace {
const char *const kKey = "LastUser";
}

QString QSettingsLoginNameStore::organisation()
{
    return QStringLiteral("Velkotek");
}

QString QSettingsLoginNameStore::application()
{
    return QStringLiteral("ZELVIO");
}

QString QSettingsLoginNameStore::lastLoginName() const
{
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organisation(), application());
    // With nothing saved yet the value is invalid and becomes an empty string.
    return settings.value(QLatin1String(kKey)).toString();
}

void QSettingsLoginNameStore::setLastLoginName(const QString &name)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organisation(), application());
    settings.setValue(QLatin1String(kKey), name);
    settings.sync();
}

} // namespace zelvio::platform
