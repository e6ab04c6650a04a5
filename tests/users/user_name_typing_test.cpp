#include "qt_printers.h"
#include "users/user_name_typing.h"

#include <gtest/gtest.h>

namespace zelvio::users {
namespace {

struct TypingCase {
    const char *typed;
    const char *entered;
};

const TypingCase typingCases[] = {
    {"ı", "I"},         // dotless small i enters the dotless capital
    {"I", "İ"},         // a capital I (Shift+i on a keyboard without Turkish letters) enters the dotted capital
    {"i", "İ"},         // Turkish upper case
    {"İ", "İ"},
    {"ş", "Ş"}, {"ğ", "Ğ"}, {"ü", "Ü"}, {"ö", "Ö"}, {"ç", "Ç"},
    {"a", "A"}, {"7", "7"}, {" ", " "},
    {"velko", "VELKO"},
    {"Iıi", "İIİ"},
};

class TypingTest : public ::testing::TestWithParam<TypingCase> {};

TEST_P(TypingTest, KeysEnterTheTurkishUpperCaseLetters)
{
    EXPECT_EQ(typedUserNameText(QString::fromUtf8(GetParam().typed)), QString::fromUtf8(GetParam().entered));
}

INSTANTIATE_TEST_SUITE_P(Keys, TypingTest, ::testing::ValuesIn(typingCases));

} // namespace
} // namespace zelvio::users
