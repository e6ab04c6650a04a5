/*
 * Checks the text sent to a 20-column customer display, from letters to bytes. Turkish letters are
 * first replaced by plain ones, then a line is centred, left or right aligned and cut to 20
 * characters, or two texts are joined into one block of 40, and finally the characters become
 * single bytes. The number formats that fill those lines are tested on their own. The functions
 * keep no state here, so each expectation stands alone.
 */
#include "devices/pole_display_layout.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace zelvio::devices {
namespace {

using util::Money;
using util::Quantity;

TEST(TrtoWestern, ReplacesEveryTurkishLetterAndKeepsTheRest)
{
    EXPECT_EQ(TrtoWestern(QStringLiteral("ÇĞİÖŞÜ çğıöşü")), QStringLiteral("CGIOSU cgiosu"));
    // Dotted and dotless i both lose their distinction, while â and € are not Turkish letters and
    // pass through unchanged.
    EXPECT_EQ(TrtoWestern(QStringLiteral("Iİiı â € 12,50TL")), QStringLiteral("IIii â € 12,50TL"));
}

struct LayoutCase {
    const char *name;
    // Takes the text alone, so the right-aligned layout, which also needs a column count, is
    // wrapped by the small functions below.
    QString (*layout)(const QString &);
    const char16_t *text;
    const char16_t *expected;
};

// The number is the width already taken on the line: with 7 used, 13 columns remain, and the 8
// characters of 1.234,50 get 5 blanks in front.
QString right7(const QString &t) { return displayMesajRight(t, 7); }
QString right0(const QString &t) { return displayMesajRight(t, 0); }
QString right20(const QString &t) { return displayMesajRight(t, 20); }

class DisplayLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DisplayLayoutTest, LaysOutOneLine)
{
    const LayoutCase &c = GetParam();
    EXPECT_EQ(c.layout(QString::fromUtf16(c.text)), QString::fromUtf16(c.expected));
}

// Centring only adds blanks on the left, half the gap rounded down: 11 characters leave 9, so 4
// blanks, and an empty text gives 10.
INSTANTIATE_TEST_SUITE_P(
    Lines, DisplayLayoutTest,
    ::testing::Values(
        LayoutCase{"center_odd_gap_rounds_down", &displayMesajCenter, u"HOŞGELDİNİZ", u"    HOSGELDINIZ"},
        LayoutCase{"center_even_gap", &displayMesajCenter, u"KASA KAPALI!", u"    KASA KAPALI!"},
        LayoutCase{"center_empty_is_ten_blanks", &displayMesajCenter, u"", u"          "},
        LayoutCase{"center_exactly_20", &displayMesajCenter, u"12345678901234567890", u"12345678901234567890"},
        LayoutCase{"center_cuts_long", &displayMesajCenter, u"ŞEKERLEME VE KURUYEMİŞ", u"SEKERLEME VE KURUYEM"},
        LayoutCase{"left_keeps_short", &displayMesajLeft, u"Süt 1 L", u"Sut 1 L"},
        LayoutCase{"left_25_chars_gives_first_20", &displayMesajLeft, u"Çikolatalı Gofret 24x40gr",
                   u"Cikolatali Gofret 24"},
        LayoutCase{"right_behind_label", &right7, u"1.234,50", u"     1.234,50"},
        LayoutCase{"right_alone", &right0, u"PARA ÜSTÜ: 5,00TL", u"   PARA USTU: 5,00TL"},
        LayoutCase{"right_no_room_no_blanks", &right20, u"5,00", u"5,00"},
        LayoutCase{"right_cuts_20_or_more", &right0, u"PARA ÜSTÜ: 1.234,50TL", u"PARA USTU: 1.234,50T"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DisplayMesaj4800, PadsBothHalvesToTwentyAndJoinsThem)
{
    EXPECT_EQ(displayMesaj_4800(QStringLiteral("HOŞ GELDİNİZ"), QStringLiteral("Kavrena")),
              QStringLiteral("HOS GELDINIZ        Kavrena             "));
    EXPECT_EQ(displayMesaj_4800(QStringLiteral("Çikolatalı Gofret 24x40gr"), QString()),
              QStringLiteral("Cikolatali Gofret 24                    "));
    // One empty half is still padded to 20 blanks; only when both are empty is the result empty.
    EXPECT_EQ(displayMesaj_4800(QString(), QStringLiteral("x")).size(), 40);
    EXPECT_TRUE(displayMesaj_4800(QString(), QString()).isEmpty());
}

// The euro sign is U+20AC, so only AC is left of it, while â is U+00E2 and fits as E2.
TEST(DisplayBytes, SendsTheLowEightBitsOfEachCharacter)
{
    EXPECT_EQ(displayBytes(QStringLiteral("AZ 09")), QByteArray("AZ 09"));
    // After TrtoWestern only characters outside Turkish remain above 7F; they go out as their low byte.
    EXPECT_EQ(displayBytes(QStringLiteral("â€")), QByteArray("\xE2\xAC"));
    EXPECT_EQ(displayBytes(QString()), QByteArray());
}

// Three formats side by side: the shortest amount drops trailing zeros and groups thousands, the
// quantity does not group, so 1000 stays 1000, and money has two decimals, with 0.005 rounded up
// to 0,01.
TEST(DisplayNumbers, AmountsQuantitiesAndMoneyFields)
{
    EXPECT_EQ(displayAmountShortest(Money::parseDb(u"12.5")), QStringLiteral("12,5"));
    EXPECT_EQ(displayAmountShortest(Money::parseDb(u"3")), QStringLiteral("3"));
    EXPECT_EQ(displayAmountShortest(Money::parseDb(u"1234.5")), QStringLiteral("1.234,5"));
    EXPECT_EQ(displayAmountShortest(Money::parseDb(u"6.495")), QStringLiteral("6,495"));
    EXPECT_EQ(displayAmountShortest(Money::parseDb(u"-1000")), QStringLiteral("-1.000"));
    EXPECT_EQ(displayQuantity(Quantity::parseDb(u"2")), QStringLiteral("2"));
    EXPECT_EQ(displayQuantity(Quantity::parseDb(u"0.5")), QStringLiteral("0,5"));
    EXPECT_EQ(displayQuantity(Quantity::parseDb(u"1000")), QStringLiteral("1000"));
    EXPECT_EQ(displayMoney(Money::parseDb(u"1234.5")), QStringLiteral("1.234,50"));
    EXPECT_EQ(displayMoney(Money::parseDb(u"0.005")), QStringLiteral("0,01"));
}

} // namespace
} // namespace zelvio::devices
