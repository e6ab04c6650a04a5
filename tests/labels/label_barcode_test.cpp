/*
 * Checks how a stored barcode and its kind become the symbology and text drawn on a label.
 * labelBarcode takes the kind, the stored code and a flag that switches in-store codes off. One
 * table lists codes with the exact text they must give, a second one codes that must be refused in
 * both states of the flag, and the last test follows article codes, whose symbology changes with
 * the flag.
 */
#include "labels/label_barcode.h"

#include "barcode/barcode_kind.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

namespace zelvio::labels {
namespace {

using reportengine::Symbology;
namespace kind = barcode::kind;

// The three inputs of labelBarcode, then the expected symbology and text. The rows fill the
// members by position, so a member added in the middle would shift them.
struct Drawn {
    const char *name;
    QString kind;
    QString stored;
    bool noInStore;
    Symbology symbology;
    QString text;
};

// GoogleTest finds this overload through the namespace of Drawn and names the row in a failure;
// without it the bytes of the struct would be printed.
void PrintTo(const Drawn &c, std::ostream *os) { *os << c.name; }

class LabelBarcodeDrawn : public ::testing::TestWithParam<Drawn> {};

TEST_P(LabelBarcodeDrawn, GivesTheSymbologyAndTheExactText)
{
    const Drawn &c = GetParam();
    const LabelBarcode b = labelBarcode(c.kind, c.stored, c.noInStore);
    ASSERT_TRUE(b.ok()) << b.error.toStdString();
    EXPECT_EQ(symbologyName(b.symbology), symbologyName(c.symbology));
    EXPECT_EQ(b.text, c.text);
}

// An article is padded to six digits and gets a 3 in front and a check digit: 3000123 weighs 3*3 +
// 1*3 + 2 + 3*3 = 23, and 7 more reach 30, hence 30001237. Codabar gets A at both ends only if it
// has no guards of its own. Scanned GS1 digits are split by identifier, 14 digits after 01 and 6
// after 17.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LabelBarcodeDrawn,
    ::testing::Values(
        Drawn{"ArticleAsInStoreEan8", kind::Article, "000123", false, Symbology::Ean8, "30001237"},
        // Unpadded as some old rows hold it: the in-store EAN-8 pads it the same way.
        Drawn{"UnpaddedArticle", kind::Article, "123", false, Symbology::Ean8, "30001237"},
        // With in-store codes off the counter would take "30001237" as it is and never find the
        // product: the stored code goes on the label instead.
        Drawn{"ArticleWithInStoreCodesOff", kind::Article, "000123", true, Symbology::Code128, "000123"},
        Drawn{"Ean8", kind::Ean8, "96385074", false, Symbology::Ean8, "96385074"},
        Drawn{"Ean13", kind::Ean13, "5901234123457", true, Symbology::Ean13, "5901234123457"},
        Drawn{"UpcA", kind::UpcA, "036000291452", false, Symbology::UpcA, "036000291452"},
        Drawn{"UpcE", kind::UpcE, "01234565", false, Symbology::UpcE, "01234565"},
        Drawn{"CodabarGetsStartAndStop", kind::Codabar, "12345678901234", false, Symbology::Codabar, "A12345678901234A"},
        Drawn{"CodabarKeepsItsOwnGuards", kind::Codabar, "B40156D", false, Symbology::Codabar, "B40156D"},
        Drawn{"Code39", kind::Code39, "ZEL-39 $", false, Symbology::Code39, "ZEL-39 $"},
        Drawn{"Code39WithoutItsStars", kind::Code39, "*ABC*", false, Symbology::Code39, "ABC"},
        Drawn{"Gs1InParentheses", kind::UccEan128, "(01)09501101530003", false, Symbology::Gs1_128, "(01)09501101530003"},
        Drawn{"Gs1FromScannedDigits", kind::UccEan128, "010950110153000317261231", false, Symbology::Gs1_128,
              "[01]09501101530003[17]261231"},
        Drawn{"Gs1WithLotLast", kind::UccEan128, "010950110153000310AB12", false, Symbology::Gs1_128,
              "[01]09501101530003[10]AB12"},
        Drawn{"Code128", kind::Code128, "AB-12\"x'", false, Symbology::Code128, "AB-12\"x'"},
        Drawn{"Imei", kind::Imei, "356938035643809", false, Symbology::Code128, "356938035643809"},
        Drawn{"NonPlu", kind::NonPlu, "2712345", false, Symbology::Code128, "2712345"},
        Drawn{"UnknownKind", QStringLiteral("ESKİ"), "X1", false, Symbology::Code128, "X1"}));

// The flag is no member here because the test runs each row with both values.
struct Refused {
    const char *name;
    QString kind;
    QString stored;
};

void PrintTo(const Refused &c, std::ostream *os) { *os << c.name; }

class LabelBarcodeRefused : public ::testing::TestWithParam<Refused> {};

// A code that cannot be drawn as stored is refused with its own text in the message, never printed
// with a computed check digit (that would be another product's number) nor blank.
TEST_P(LabelBarcodeRefused, NamesTheBarcodeAndDrawsNothing)
{
    const Refused &c = GetParam();
    for (const bool noInStore : {false, true}) {
        const LabelBarcode b = labelBarcode(c.kind, c.stored, noInStore);
        EXPECT_FALSE(b.ok());
        // The code is quoted in trimmed form, so the two blanks of EmptyCode must appear as a pair
        // of quotes with nothing between them.
        EXPECT_TRUE(b.error.contains(u'"' + c.stored.trimmed() + u'"')) << b.error.toStdString();
    }
}

// Several rows are one step away from a valid code. 590123412345 only lacks its check digit and is
// not completed. 0036000291452 is a valid UPC-A with a zero in front, but has 13 digits where the
// kind takes 12. Gs1ShortGtin has 12 digits after 01 instead of 14.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LabelBarcodeRefused,
    ::testing::Values(Refused{"Ean13WrongCheckDigit", kind::Ean13, "5901234123458"},
                      Refused{"Ean13WithoutCheckDigit", kind::Ean13, "590123412345"},
                      Refused{"Ean13WithALetter", kind::Ean13, "590123412345A"},
                      Refused{"Ean8WrongCheckDigit", kind::Ean8, "96385075"},
                      Refused{"Ean8TooLong", kind::Ean8, "963850741"},
                      Refused{"UpcAWrongCheckDigit", kind::UpcA, "036000291453"},
                      Refused{"UpcAAsThirteen", kind::UpcA, "0036000291452"},
                      Refused{"UpcEWrongCheckDigit", kind::UpcE, "01234566"},
                      Refused{"UpcENumberSystemTwo", kind::UpcE, "21234565"},
                      Refused{"UpcESixDigits", kind::UpcE, "123456"},
                      // Right check digit, but the UPC-A 08230-00006 is spelt "082364" as UPC-E.
                      Refused{"UpcENotItsOwnSpelling", kind::UpcE, "00823067"},
                      Refused{"CodabarWithLetters", kind::Codabar, "12AB34"},
                      Refused{"Code39LowerCase", kind::Code39, "abc"},
                      Refused{"Gs1UnknownIdentifier", kind::UccEan128, "0509501101530003"},
                      Refused{"Gs1ShortGtin", kind::UccEan128, "01095011015300"},
                      Refused{"EmptyCode", kind::Code128, "  "}));

TEST(LabelBarcode, ArticleInStoreEan8FollowsTheFlagForEveryCode)
{
    for (const char *code : {"000001", "999999", "042000"}) {
        const LabelBarcode off = labelBarcode(kind::Article, QString::fromLatin1(code), false);
        // The last digit is taken from the result itself, so this proves the leading 3, the six
        // digits with their zeros and the length of eight, but not the check digit; the
        // ArticleAsInStoreEan8 row fixes that one.
        EXPECT_EQ(off.text, QStringLiteral("3") + code + off.text.back());
        EXPECT_EQ(symbologyName(off.symbology), symbologyName(Symbology::Ean8));
        const LabelBarcode on = labelBarcode(kind::Article, QString::fromLatin1(code), true);
        EXPECT_EQ(on.text, QString::fromLatin1(code));
    }
}

} // namespace
} // namespace zelvio::labels
