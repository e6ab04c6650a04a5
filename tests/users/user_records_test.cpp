/*
 * Saves, renames and deletes users through the dataset the user card edits, then looks at the rows
 * left in the database. saveUserRow() and deleteUserRow() work on the current record, so a test
 * first appends one or moves to it with showUser(). Names are stored as typed, but permission rows
 * carry the upper-case form, which is why renaming or deleting a user has to take those rows
 * along.
 */
#include "users_fixture.h"
#include "users/login_check.h"
#include "users/user_records.h"

namespace zelvio::users {
namespace {

class UserRecordsTest : public test::UsersTest {};

TEST_F(UserRecordsTest, WhatIsTypedOnTheCardLogsIn)
{
    datastore::Dataset &users = *dm->mqKullanici;
    users.open();
    users.append();
    users.setValue(QStringLiteral("USER_NAME"), QStringLiteral("Hülya"));
    saveUserRow(*dm, users, QStringLiteral(" gizli şifre "));

    EXPECT_EQ(scalar(QStringLiteral("select USER_PASSWORD = PASSWORD('GİZLİ ŞİFRE') from kullanici where USER_NAME = 'Hülya'"))
                  .toInt(),
              1);
    LoginCheck check(*dm, prompter);
    check.exitRoutine = [] {};
    EXPECT_TRUE(check.tryLogin(QStringLiteral("hülya"), QStringLiteral("gizli şifre")));
    EXPECT_TRUE(check.tryLogin(QStringLiteral("HÜLYA"), QStringLiteral("GİZLİ ŞİFRE")));
    EXPECT_FALSE(check.tryLogin(QStringLiteral("hülya"), QStringLiteral("GIZLI ŞIFRE")));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Kullanıcı adı veya parola hatalı girildi.")});
}

TEST_F(UserRecordsTest, DeletingAUserRemovesItsPermissionRowsFirstAndOnlyItsOwn)
{
    addUser(QStringLiteral("ali"), QStringLiteral("1"));
    addUser(QStringLiteral("veli"), QStringLiteral("1"));
    grant(QStringLiteral("ALİ"), 1, 2);
    grant(QStringLiteral("ALİ"), 2, 1);
    grant(QStringLiteral("VELİ"), 1, 2);
    showUser(QStringLiteral("ali"));

    deleteUserRow(*dm, *dm->mqKullanici);
    EXPECT_EQ(rowsOf(QStringLiteral("ALİ")), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("VELİ")), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from kullanici where USER_NAME = 'ali'")).toInt(), 0);
}

TEST_F(UserRecordsTest, RenamingAUserCarriesItsPermissionRows)
{
    addUser(QStringLiteral("ali"), QStringLiteral("1"));
    grant(QStringLiteral("ALİ"), 1, 2);
    showUser(QStringLiteral("ali"));
    datastore::Dataset &users = *dm->mqKullanici;
    users.edit();
    users.setValue(QStringLiteral("USER_NAME"), QStringLiteral("alican"));
    saveUserRow(*dm, users, QStringLiteral("1"));

    // ali has become alican, so the row granted to ALİ is now found under ALİCAN.
    EXPECT_EQ(rowsOf(QStringLiteral("ALİ")), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("ALİCAN")), 1);
}

TEST_F(UserRecordsTest, AFailedSaveChangesNothing)
{
    addUser(QStringLiteral("ali"), QStringLiteral("1"));
    addUser(QStringLiteral("veli"), QStringLiteral("1"));
    grant(QStringLiteral("ALİ"), 1, 2);
    showUser(QStringLiteral("ali"));
    datastore::Dataset &users = *dm->mqKullanici;
    users.edit();
    users.setValue(QStringLiteral("USER_NAME"), QStringLiteral("veli")); // taken
    EXPECT_THROW(saveUserRow(*dm, users, QStringLiteral("1")), datastore::SilentAbort);

    // The record is still being edited, so the typed name is not lost, and the grant made above is
    // still ALİ's, as neither the user nor its permission rows were renamed.
    EXPECT_TRUE(users.isEditing());
    EXPECT_EQ(dm->lastErrorNumber(), 1062);
    // Shown once the save's transaction was rolled back.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_FALSE(prompter.shown[0].inTransaction);
    EXPECT_EQ(rowsOf(QStringLiteral("ALİ")), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("VELİ")), 0);
}

} // namespace
} // namespace zelvio::users
