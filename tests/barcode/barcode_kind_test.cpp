/*
 * Checks how a barcode's kind is derived from its characters and length, along with the two
 * character tests Sayi_Kontrol and CODE128_harfKontrol. BarcodeDNA changes both of its arguments
 * in place, so the cases give a barcode and kind going in and the pair expected afterwards. The
 * kind going in matters, because some texts leave it as it was.
 */
#include "barcode/barcode_kind.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

namespace zelvio::barcode {
namespace {

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct DnaCase {
    const char *name;
    QString barcodeIn;
    QString kindIn;
    QString barcodeOut;
    QString kindOut;
};

// Lets GoogleTest show a failing case by its name. It is found through the namespace of DnaCase
// and must stay there.
void PrintTo(const DnaCase &c, std::ostream *os) { *os << c.name; }

class BarcodeDNATest : public ::testing::TestWithParam<DnaCase> {};

TEST_P(BarcodeDNATest, DetectsKindAndPadsArticleCodes)
{
    const DnaCase &c = GetParam();
    QString barcode = c.barcodeIn;
    QString kind = c.kindIn;
    BarcodeDNA(barcode, kind);
    EXPECT_EQ(barcode, c.barcodeOut);
    EXPECT_EQ(kind, c.kindOut);
}

// No case below derives this kind from a barcode, so finding it in the result means the given kind
// was kept.
const QString handChosen = QStringLiteral("CODE-39");

// Digit texts are sorted by length: up to six are padded to an article code, so 123 becomes
// 000123, while seven, ten or sixteen digits fall to CODE-128. Eight digits are UPC-E with a
// leading zero and otherwise EAN-8. Text with a character outside the Code 128 list keeps the
// given kind, but an empty barcode clears it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BarcodeDNATest,
    ::testing::Values(
        DnaCase{"short_digits_become_padded_article", "123", "", "000123", QStringLiteral("ARTİKEL")},
        DnaCase{"one_digit_article_overrides_kind", "7", handChosen, "000007", QStringLiteral("ARTİKEL")},
        DnaCase{"six_digit_article_unchanged", "999999", "", "999999", QStringLiteral("ARTİKEL")},
        DnaCase{"seven_digits_fall_to_code128", "1234567", "", "1234567", "CODE-128"},
        DnaCase{"eight_digits_leading_zero_upce", "01234565", "", "01234565", "UPC-E"},
        DnaCase{"eight_digits_ean8", "96385074", "", "96385074", "EAN-8"},
        DnaCase{"thirteen_digits_ean13", "5901234123457", "", "5901234123457", "EAN-13"},
        DnaCase{"twelve_digits_upca", "036000291452", "", "036000291452", "UPC-A"},
        DnaCase{"fourteen_digits_codabar", "12345678901234", "", "12345678901234", "CODABAR"},
        DnaCase{"fifteen_digits_imei", "356938035643809", "", "356938035643809", "IMEI"},
        DnaCase{"ten_digits_code128", "1234567890", "", "1234567890", "CODE-128"},
        DnaCase{"sixteen_digits_code128", "1234567890123456", "", "1234567890123456", "CODE-128"},
        DnaCase{"letters_and_dash_code128", "ABC-123", "", "ABC-123", "CODE-128"},
        DnaCase{"digits_with_letter_code128", "12a4", "", "12a4", "CODE-128"},
        DnaCase{"blank_keeps_given_kind", "ABC 123", handChosen, "ABC 123", handChosen},
        DnaCase{"turkish_letter_keeps_given_kind", QStringLiteral("ŞEKER"), handChosen, QStringLiteral("ŞEKER"), handChosen},
        DnaCase{"non_ascii_digits_are_not_an_article", QStringLiteral("١٢٣"), handChosen, QStringLiteral("١٢٣"), handChosen},
        DnaCase{"empty_clears_kind", "", "EAN-13", "", ""}),
    [](const ::testing::TestParamInfo<DnaCase> &info) { return std::string(info.param.name); });

// A check of characters, not of numeric value: leading zeros pass, while a sign or a blank fails.
TEST(SayiKontrol, AcceptsOnlyNonEmptyAsciiDigitTexts)
{
    EXPECT_TRUE(Sayi_Kontrol(u"0012"));
    EXPECT_TRUE(Sayi_Kontrol(u"9"));
    EXPECT_FALSE(Sayi_Kontrol(u"12a4"));
    EXPECT_FALSE(Sayi_Kontrol(u" 12"));
    EXPECT_FALSE(Sayi_Kontrol(u"-12"));
    EXPECT_FALSE(Sayi_Kontrol(u"١٢"));
    EXPECT_FALSE(Sayi_Kontrol(u""));
}

TEST(Code128HarfKontrol, AcceptsExactlyTheNinetyFourListedCharacters)
{
    const QString listed = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                          "!\"#$%&()*+,-./:;<=>?@[\\]^_`{|}~'");
    // Guards the list itself: 52 letters, 10 digits and 32 signs, which is printable ASCII without
    // the space.
    ASSERT_EQ(listed.size(), 94);
    EXPECT_TRUE(CODE128_harfKontrol(listed));
    // Tries one character at a time up to U+017F, a range that includes Turkish letters such as Ş
    // and ı.
    for (char16_t u = 0; u < 0x180; ++u) {
        const QChar c(u);
        EXPECT_EQ(CODE128_harfKontrol(QString(c)), listed.contains(c)) << "U+" << std::hex << int(u);
    }
    EXPECT_FALSE(CODE128_harfKontrol(u"İ"));
    EXPECT_FALSE(CODE128_harfKontrol(u"ABC 123"));
    EXPECT_FALSE(CODE128_harfKontrol(u""));
}

} // namespace
} // namespace zelvio::barcode
