/*
 * Runs the database installer against the test server through two connections. One has no database
 * selected and asks for databases to be created; the other opens the new shop database and checks
 * what the installer left in it. A second test checks the error text for a database that does not
 * exist.
 */
#include "db_test.h"
#include "datastore/connection_settings.h"
#include "datastore/installer.h"


using namespace zelvio::datastore;

TEST(Installer, CreatesOnceAndNeverTouchesAnExistingDatabase)
{
    zelvio::test::ensureTestServer();
    ConnectionSettings s = ConnectionSettings::forProgramFolder(zelvio::test::testServerBaseDir());
    // The server connection must not name a database, since kurulum does not exist yet.
    s.database.clear();
    Connection server;
    ASSERT_TRUE(server.open(s));

    QString message;
    ASSERT_EQ(installDatabase(server, QStringLiteral("kurulum"), QStringLiteral("şifre"), &message), InstallOutcome::Created)
        << message.toStdString();

    s.database = QStringLiteral("Kurulum"); // the server folds table and database names to lower case
    Connection shop;
    ASSERT_TRUE(shop.open(s)) << shop.lastOpenError().toStdString();
    // The administrator logs in with the password upper-cased the Turkish way.
    EXPECT_EQ(shop.scalar(QStringLiteral("select count(*) from kullanici where USER_NAME = 'velko' and USER_PASSWORD = PASSWORD(:P)"),
                          {{QStringLiteral("P"), QStringLiteral("ŞİFRE")}})
                  .toInt(),
              1);
    // A marker row that would be gone if the second install call rebuilt the tables.
    shop.exec(QStringLiteral("insert into markalar (MARKA_ADI) values ('Kalsın')"));

    // The empty password must not replace the first one, whose hash is looked up below.
    EXPECT_EQ(installDatabase(server, QStringLiteral("kurulum"), QString(), &message), InstallOutcome::AlreadyThere);
    EXPECT_EQ(shop.scalar(QStringLiteral("select MARKA_ADI from markalar")).toString(), QStringLiteral("Kalsın"));
    EXPECT_EQ(shop.scalar(QStringLiteral("select count(*) from kullanici where USER_PASSWORD = PASSWORD('ŞİFRE')")).toInt(), 1);

    EXPECT_EQ(installDatabase(server, QStringLiteral("bad name; drop"), QString(), &message), InstallOutcome::Failed);
    shop.close();
    // Dropping the database lets the next run get Created again instead of AlreadyThere.
    server.exec(QStringLiteral("DROP DATABASE kurulum"));
}

TEST(Installer, WrongDatabaseNameFailsToOpenWithTheServersMessage)
{
    zelvio::test::ensureTestServer();
    ConnectionSettings s = ConnectionSettings::forProgramFolder(zelvio::test::testServerBaseDir());
    s.database = QStringLiteral("yok_boyle");
    Connection c;
    EXPECT_FALSE(c.open(s));
    EXPECT_TRUE(c.lastOpenError().contains(QStringLiteral("yok_boyle"))) << c.lastOpenError().toStdString();
}
