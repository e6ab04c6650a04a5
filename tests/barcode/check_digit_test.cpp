/*
 * Checks the GTIN check digit and the in-store EAN-8 built on it, in both directions. An article
 * code is padded, given a leading 3 and closed with a check digit; reading back returns the six
 * digits in between. Text that is not made of ASCII digits yields no value or an empty string.
 */
#include "barcode/check_digit.h"
#include "barcode/instore_ean8.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

namespace zelvio::barcode {
namespace {

struct CheckCase {
    QString body;
    std::optional<int> check;
};

TEST(GtinCheckDigit, WeightsThreeAndOneFromTheRight)
{
    // For 2345678 the weighted sum from the right is 24+7+18+5+12+3+6 = 75, so 5 completes it to
    // 80. A sum already divisible by ten, as for 0001230, gives 0 and not 10.
    const CheckCase cases[] = {
        {"590123412345", 7},
        {"9638507", 4},
        {"03600029145", 2},
        {"04210000526", 4},
        {"2345678", 5},
        {"0001230", 0},
        {"1", 7},
        {"", 0},
        {"12a", std::nullopt},
        {QStringLiteral("١٢"), std::nullopt},
    };
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        EXPECT_EQ(gtinCheckDigit(c.body), c.check);
    }
}

TEST(GtinCheckDigit, AppendedDigitOrEmptyForNonDigits)
{
    EXPECT_EQ(appendGtinCheckDigit("590123412345"), QStringLiteral("5901234123457"));
    EXPECT_EQ(appendGtinCheckDigit("9638507"), QStringLiteral("96385074"));
    EXPECT_EQ(appendGtinCheckDigit("12 4"), QString());
}

TEST(CodeEan8, BuildsTheInStoreCode)
{
    // Up to six digits become an article code behind the 3. From longer input the last seven
    // digits form the body, so 12345678 gives 2345678 and check digit 5.
    const struct {
        QString article;
        QString ean8;
    } cases[] = {
        {"000123", "30001237"},
        // Template labels pass article codes unpadded; the zeros come in before the "3".
        {"123", "30001237"},
        {"999999", "39999993"},
        {"1", "30000018"},
        {"12345678", "23456785"},
        {"1234567", "12345670"},
        {"12a", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.article.toStdString());
        EXPECT_EQ(Code_EAN8(c.article), c.ean8);
    }
}

TEST(CodeEan8, ArticleCodeReadBackFromScannedInStoreCode)
{
    EXPECT_EQ(articleCodeFromInStoreEan8("30001237"), QStringLiteral("000123"));
    EXPECT_EQ(articleCodeFromInStoreEan8(Code_EAN8("654321")), QStringLiteral("654321"));
    // A code that starts with 2, is too short or holds a letter gives an empty string.
    EXPECT_EQ(articleCodeFromInStoreEan8("20001237"), QString());
    EXPECT_EQ(articleCodeFromInStoreEan8("3000123"), QString());
    EXPECT_EQ(articleCodeFromInStoreEan8("3000123A"), QString());
}

} // namespace
} // namespace zelvio::barcode
