#include "barcode/code128_encoder.h"
#include "font_text_decoders.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace zelvio::barcode {
namespace {

struct Code128Case {
    const char *name;
    bool gs1;
    QString input;
    QString font;
};

void PrintTo(const Code128Case &c, std::ostream *os) { *os << c.name; }

class Code128FontText : public ::testing::TestWithParam<Code128Case> {};

TEST_P(Code128FontText, MatchesTheFontContract)
{
    const Code128Case &c = GetParam();
    const TEncoder encoder{};
    EXPECT_EQ(c.gs1 ? encoder.UCCEAN128(c.input) : encoder.Code128Auto(c.input), c.font);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, Code128FontText,
    ::testing::Values(
        Code128Case{"digit_pairs_switch_to_set_c", false, "1234", QStringLiteral("ÊÅ,B4Ì")},
        Code128Case{"lone_digit_goes_back_to_set_b", false, "ABC-123", QStringLiteral("ÊABC-Å,Æ3>Ì")},
        // Worked by hand from the symbology's rules.
        Code128Case{"control_character_starts_in_set_a", false, "\tA", QStringLiteral("ÉiÆA_Ì")},
        Code128Case{"blank_is_value_zero", false, "A B", QStringLiteral("ÊAÀBAÌ")},
        Code128Case{"gs1_digits_stay_in_set_c", true, "0101234567890128", QStringLiteral("ËÈ!!7Mcy!<_Ì")},
        Code128Case{"gs1_odd_length_ends_in_set_b", true, "123", QStringLiteral("ËÈ,Æ3|Ì")}),
    [](const ::testing::TestParamInfo<Code128Case> &info) { return std::string(info.param.name); });

// Characters above 127 have no Code 128 symbol; dropping them would print a shorter code that
// scans as something else, so the whole text is refused.
INSTANTIATE_TEST_SUITE_P(
    Refused, Code128FontText,
    ::testing::Values(
        Code128Case{"turkish_letter", false, QStringLiteral("ŞEKER 1KG"), ""},
        Code128Case{"latin1_letter", false, QStringLiteral("CAF\u00C9"), ""},
        Code128Case{"first_character_above_ascii", false, QStringLiteral("\u00FF12"), ""},
        Code128Case{"gs1_with_euro_sign", true, QStringLiteral("01€"), ""},
        Code128Case{"empty", false, "", ""},
        Code128Case{"gs1_empty", true, "", ""}),
    [](const ::testing::TestParamInfo<Code128Case> &info) { return std::string(info.param.name); });

class Code128RoundTrip : public ::testing::Test {
protected:
    // Texts mixing digit runs of odd and even length, letters, punctuation, blanks, DEL and
    // control characters, so every set change and both start characters occur.
    QString randomText()
    {
        static const QString printable =
            QStringLiteral("ABCXYZabcxyz !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~") + QChar(0x7F);
        std::uniform_int_distribution<int> length(1, 24);
        std::uniform_int_distribution<int> kind(0, 9);
        std::uniform_int_distribution<int> digit(0, 9);
        std::uniform_int_distribution<int> control(0, 31);
        std::uniform_int_distribution<int> other(0, int(printable.size()) - 1);
        QString text;
        for (int n = length(m_rng); n > 0; --n) {
            const int k = kind(m_rng);
            if (k < 5)
                text += QChar(u'0' + digit(m_rng));
            else if (k < 8)
                text += printable[other(m_rng)];
            else
                text += QChar(control(m_rng));
        }
        return text;
    }

    std::mt19937 m_rng{1103};
    const TEncoder m_encoder{};
    static constexpr int Rounds = 500;
};

TEST_F(Code128RoundTrip, AutomaticEncoderReadsBackToTheSameText)
{
    for (int i = 0; i < Rounds; ++i) {
        const QString text = randomText();
        const test::DecodedCode128 d = test::decodeCode128Font(m_encoder.Code128Auto(text));
        ASSERT_TRUE(d.ok()) << text.toStdString() << ": " << d.error.toStdString();
        EXPECT_FALSE(d.gs1);
        ASSERT_EQ(d.value, text);
    }
}

TEST_F(Code128RoundTrip, Gs1EncoderReadsBackWithFnc1)
{
    for (int i = 0; i < Rounds; ++i) {
        const QString text = randomText();
        const test::DecodedCode128 d = test::decodeCode128Font(m_encoder.UCCEAN128(text));
        ASSERT_TRUE(d.ok()) << text.toStdString() << ": " << d.error.toStdString();
        EXPECT_TRUE(d.gs1);
        ASSERT_EQ(d.value, text);
    }
}

// Long texts: the weighted sum behind the check character passes the range of an int after some
// 6,400 characters. The expected check is worked out here in 64 bits from the symbology's rule.
TEST(Code128LongText, CheckCharacterIsRightAtAnyLength)
{
    const TEncoder encoder{};
    for (const qsizetype length : {qsizetype(1), qsizetype(6'400), qsizetype(7'000), qsizetype(20'000), qsizetype(100'000)}) {
        // Start B (104), then "z" (set B value 90) at the weights 1 … length.
        const QString text(length, QLatin1Char('z'));
        const std::int64_t n = length;
        const std::int64_t sum = 104 + 90 * (n * (n + 1) / 2);
        const int expected = int(sum % 103);

        const QString font = encoder.Code128Auto(text);
        ASSERT_EQ(font.size(), length + 3) << length;
        const int check = font[font.size() - 2].unicode();
        // The font puts 0 on "À", 1 … 94 on "!" … "~" and 95 … 105 on "Á" … "Ë".
        const int value = check == 0xC0 ? 0 : check <= 0x7E ? check - 32 : check - 98;
        EXPECT_EQ(value, expected) << length;
        const test::DecodedCode128 d = test::decodeCode128Font(font);
        ASSERT_TRUE(d.ok()) << length << ": " << d.error.toStdString();
        EXPECT_EQ(d.value, text);
    }
}

TEST(Code128LongText, MixedLongTextsReadBack)
{
    const TEncoder encoder{};
    QString text;
    for (int i = 0; text.size() < 30'000; ++i)
        text += QStringLiteral("AB-%1/x\t").arg(i * 7919);
    for (const bool gs1 : {false, true}) {
        const test::DecodedCode128 d = test::decodeCode128Font(gs1 ? encoder.UCCEAN128(text) : encoder.Code128Auto(text));
        ASSERT_TRUE(d.ok()) << d.error.toStdString();
        EXPECT_EQ(d.gs1, gs1);
        EXPECT_EQ(d.value, text);
    }
}

TEST(Code128Decoder, RejectsAWrongCheckCharacterOrMissingStop)
{
    EXPECT_EQ(test::decodeCode128Font(QStringLiteral("ÊÅ,B4Ì")).value, QStringLiteral("1234"));
    EXPECT_FALSE(test::decodeCode128Font(QStringLiteral("ÊÅ,B5Ì")).ok());
    EXPECT_FALSE(test::decodeCode128Font(QStringLiteral("ÊÅ,B4")).ok());
}

} // namespace
} // namespace zelvio::barcode
