/*
 * Writes a login name through one short-lived QSettingsLoginNameStore and reads it back through
 * another, then opens the same settings directly to see where they were stored.
 */
#include "platform/login_name_store.h"

#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zelvio::platform {
namespace {

TEST(QSettingsLoginNameStore, RemembersTheNameAcrossInstancesUnderTheProgramsKey)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Must come before the first store is built, since setPath() affects only QSettings objects
    // created later; otherwise the test would touch the user's real settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());

    EXPECT_EQ(QSettingsLoginNameStore().lastLoginName(), QString());

    // Each call uses a fresh temporary, so the name cannot survive in a member.
    QSettingsLoginNameStore().setLastLoginName(QStringLiteral("AYŞE İLKİ"));
    EXPECT_EQ(QSettingsLoginNameStore().lastLoginName(), QStringLiteral("AYŞE İLKİ"));

    QSettingsLoginNameStore().setLastLoginName(QStringLiteral("VELKO"));
    EXPECT_EQ(QSettingsLoginNameStore().lastLoginName(), QStringLiteral("VELKO"));

    const QSettings direct(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velkotek"),
                           QStringLiteral("ZELVIO"));
    EXPECT_TRUE(direct.fileName().startsWith(dir.path())) << direct.fileName().toStdString();
    EXPECT_TRUE(QFile::exists(direct.fileName()));
}

} // namespace
} // namespace zelvio::platform
