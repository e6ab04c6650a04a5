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
    if (c.loggedIn) {
        ASSERT_TRUE(dm->mqKullanici->isOpen());
        EXPECT_EQ(LoginCheck::normalisedName(dm->mqKullanici->value(QStringLiteral("USER_NAME")).toString()),
                  LoginCheck::normalisedName(QString::fromUtf8(c.name)));
    }
}

INSTANTIATE_TEST_SUITE_P(Administrator, LoginCaseTest, ::testing::ValuesIn(administratorCases));
INSTANTIATE_TEST_SUITE_P(TurkishLetters, LoginCaseTest, ::testing::ValuesIn(turkishCases));

class LoginCheckTest : public UsersTest {};

TEST_F(LoginCheckTest, SuccessLeavesTheUsersQueryOnTheLoggedInRow)
{
    addUser(QStringLiteral("ayşe"), QStringLiteral("1"));
    addUser(QStringLiteral("zeki"), QStringLiteral("2"));
    addUser(QStringLiteral("bora"), QStringLiteral("3"));
    dm->mqKullanici->open(); // opened before the users existed: the login must read it again
    db().exec(QStringLiteral("insert into kullanici (USER_NAME) values ('later')"));

    LoginCheck check(*dm, prompter);
    ASSERT_TRUE(check.tryLogin(QStringLiteral("ZEKİ"), QStringLiteral("2")));
    EXPECT_EQ(dm->mqKullanici->value(QStringLiteral("USER_NAME")).toString(), QStringLiteral("zeki"));
    EXPECT_EQ(dm->mqKullanici->recordCount(), 5);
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
