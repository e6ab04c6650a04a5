#include "users_fixture.h"
#include "users/login_check.h"
#include "users/users_texts.h"

namespace zelvio::users {
namespace {

using test::UsersTest;

struct LoginCase {
    const char *name;
    const char *password;
    bool loggedIn;
};

// The administrator "VELKO" has no letter i in it, so Turkish upper-casing only changes the case of
// its letters: every spelling of velko, in any mix of cases and with blanks around it, is the same
// user. The seeded password is empty.
const LoginCase administratorCases[] = {
    {"velko", "", true}, {"VELKO", "", true}, {"Velko", "", true}, {"vElKo", "", true},
    {"  velko  ", "  ", true}, {"velko", "x", false}, {"velk", "", false},
};

// A name with an i is where Turkish rules matter: "i" upper-cases to the dotted "İ" and "ı" to the
// dotless "I", and those are different letters. The user "Ali" (as typed on the card) is therefore
// reached by "ali", "ALİ", "Ali", but not by "alı" or "ALI", which spell another name. The password
// "şifre" was hashed by the card as "ŞİFRE", so its lower- and upper-case spellings both log in,
// while "sifre" (s without cedilla) does not.
const LoginCase turkishCases[] = {
    {"ali", "şifre", true},   {"ALİ", "ŞİFRE", true},  {"Ali", "Şifre", true}, {"alı", "şifre", false},
    {"ALI", "şifre", false},  {"ali", "sifre", false}, {"ali", "ŞİFRE ", true},
};

class LoginCaseTest : public UsersTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginCaseTest, NameAndPasswordAreComparedInTurkishUpperCase)
{
    addUser(QStringLiteral("Ali"), QStringLiteral("şifre"));
    LoginCheck check(*dm, prompter);
    int exits = 0;
    check.exitRoutine = [&] { ++exits; };

    const LoginCase c = GetParam();
    EXPECT_EQ(check.tryLogin(QString::fromUtf8(c.name), QString::fromUtf8(c.password)), c.loggedIn);
    EXPECT_EQ(check.failures(), c.loggedIn ? 0 : 1);
    EXPECT_EQ(prompter.texts(), c.loggedIn ? QStringList() : QStringList{text::loginFailed()});
    EXPECT_EQ(exits, 0);
    if (c.loggedIn)
        EXPECT_EQ(check.user().name, LoginCheck::normalisedName(QString::fromUtf8(c.name)));
    else
        EXPECT_FALSE(check.user().isLoggedIn());
}

INSTANTIATE_TEST_SUITE_P(Administrator, LoginCaseTest, ::testing::ValuesIn(administratorCases));
INSTANTIATE_TEST_SUITE_P(TurkishLetters, LoginCaseTest, ::testing::ValuesIn(turkishCases));

class LoginCheckTest : public UsersTest {};

TEST_F(LoginCheckTest, SuccessGivesTheUserAsAValueThatBrowsingCannotMove)
{
    addUser(QStringLiteral("ayşe"), QStringLiteral("1"));
    addUser(QStringLiteral("zeki"), QStringLiteral("2"));
    db().exec(QStringLiteral("update kullanici set KULLANICI_ADI = 'Zeki', KULLANICI_SOYADI = ' Işık ' "
                             "where USER_NAME = 'zeki'"));

    LoginCheck check(*dm, prompter);
    ASSERT_TRUE(check.tryLogin(QStringLiteral("zeki"), QStringLiteral("2")));
    const session::LoggedInUser zeki{QStringLiteral("ZEKİ"), QStringLiteral("Zeki"), QStringLiteral("Işık"), false};
    EXPECT_EQ(check.user(), zeki);
    EXPECT_EQ(check.user().displayName(), QStringLiteral("Zeki Işık"));

    // The user list moving its current row is no concern of the logged-in user any more.
    showUser(QStringLiteral("ayşe"));
    EXPECT_EQ(check.user(), zeki);

    // A failed try keeps whoever logged in last; the administrator is recognised in any case.
    EXPECT_FALSE(check.tryLogin(QStringLiteral("zeki"), QStringLiteral("yanlış")));
    EXPECT_EQ(prompter.last(), QStringLiteral("Kullanıcı adı veya parola hatalı girildi."));
    EXPECT_EQ(check.user(), zeki);
    ASSERT_TRUE(check.tryLogin(QStringLiteral("Velko"), QString()));
    EXPECT_EQ(check.user().name, QStringLiteral("VELKO"));
    EXPECT_TRUE(check.user().administrator);
    ASSERT_TRUE(check.tryLogin(QStringLiteral("ayşe"), QStringLiteral("1")));
    EXPECT_FALSE(check.user().administrator);
    EXPECT_EQ(check.user().displayName(), QStringLiteral("AYŞE")); // the card has no names
}

TEST_F(LoginCheckTest, TheThirdFailureOfTheRunEndsTheProgram)
{
    LoginCheck check(*dm, prompter);
    int exits = 0;
    check.exitRoutine = [&] { ++exits; };

    EXPECT_FALSE(check.tryLogin(QStringLiteral("velko"), QStringLiteral("yanlış")));
    EXPECT_FALSE(check.tryLogin(QStringLiteral("kimse"), QString()));
    EXPECT_EQ(exits, 0);
    EXPECT_FALSE(check.exhausted());
    // A success in between does not reset the count: it is per run.
    EXPECT_TRUE(check.tryLogin(QStringLiteral("velko"), QString()));
    EXPECT_EQ(check.failures(), 2);
    EXPECT_EQ(exits, 0);

    EXPECT_FALSE(check.tryLogin(QStringLiteral("velko"), QStringLiteral("yine")));
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(check.exhausted());
    EXPECT_EQ(prompter.texts(), QStringList(3, text::loginFailed()));
}

TEST_F(LoginCheckTest, ValuesThatLookLikeSqlAreOnlyValues)
{
    LoginCheck check(*dm, prompter);
    check.exitRoutine = [] {};
    EXPECT_FALSE(check.tryLogin(QStringLiteral("velko' or '1'='1"), QStringLiteral("') or ('1'='1")));
    EXPECT_FALSE(check.tryLogin(QStringLiteral("x"), QStringLiteral("') or 1=1 -- ")));
    EXPECT_EQ(check.failures(), 2);
    EXPECT_EQ(prompter.texts(), QStringList(2, QStringLiteral("Kullanıcı adı veya parola hatalı girildi.")));
}

} // namespace
} // namespace zelvio::users
