/*
 * Checks the TUPCEAN encoders in two ways: against fixed font texts, and by reading random codes
 * back through the decoders in font_text_decoders. The fixed cases run through one parameterized
 * test that calls the encoder named in each case, with an empty text expected for refused input.
 * The round trips compare the decoded value with one worked out by withCheck or with the text
 * itself. Since they rest on the decoders, the last test holds those to known symbols and to
 * damaged ones.
 */
#include "barcode/upcean.h"
#include "font_text_decoders.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace zelvio::barcode {
namespace {

using Encode = QString (TUPCEAN::*)(const QString &) const;

// The name also becomes part of the googletest test name, so it must be unique within its suite
// and keep to letters, digits and underscores.
struct FontCase {
    const char *name;
    Encode encode;
    QString input;
    QString font;
};

// googletest finds this by argument-dependent lookup and prints the case name in its messages
// instead of the bytes of the struct.
void PrintTo(const FontCase &c, std::ostream *os) { *os << c.name; }

class UpcEanFontText : public ::testing::TestWithParam<FontCase> {};

TEST_P(UpcEanFontText, MatchesTheFontContract)
{
    const FontCase &c = GetParam();
    const TUPCEAN encoder{};
    // The inner parentheses are required, because a call binds tighter than the .* operator.
    EXPECT_EQ((encoder.*c.encode)(c.input), c.font);
}

// Several inputs lead to one symbol here: a stored check digit of 0 still yields the 7 that
// 590123412345 calls for. The short EAN-8 input 12345 is filled up to 1234500, whose weighted sum
// of 33 needs a check digit of 7, drawn as "H".
INSTANTIATE_TEST_SUITE_P(
    Examples, UpcEanFontText,
    ::testing::Values(
        FontCase{"ean13_body", &TUPCEAN::EAN13, "590123412345", QStringLiteral("Å(9QR23U*BCDEFx)Ç")},
        FontCase{"ean13_full_code_recomputes_check", &TUPCEAN::EAN13, "5901234123457", QStringLiteral("Å(9QR23U*BCDEFx)Ç")},
        FontCase{"ean13_wrong_stored_check_is_replaced", &TUPCEAN::EAN13, "5901234123450", QStringLiteral("Å(9QR23U*BCDEFx)Ç")},
        FontCase{"ean8_body", &TUPCEAN::EAN8, "9638507", "(9638*FAHE)"},
        FontCase{"ean8_full_code", &TUPCEAN::EAN8, "96385074", "(9638*FAHE)"},
        FontCase{"ean8_short_input_padded_right", &TUPCEAN::EAN8, "12345", "(1234*FAAH)"},
        FontCase{"ean8_of_in_store_code", &TUPCEAN::EAN8, "30001237", "(3000*BCDH)"},
        FontCase{"upca_body", &TUPCEAN::UPCA, "03600029145", QStringLiteral("À(a36000*CJBEFs)Â")},
        FontCase{"upca_full_code", &TUPCEAN::UPCA, "036000291452", QStringLiteral("À(a36000*CJBEFs)Â")},
        FontCase{"upce_six_data_digits", &TUPCEAN::UPCE, "425261", QStringLiteral("À(U2VS61+Ä")},
        // A stored UPC-E carries number system and check digit around the six data digits.
        FontCase{"upce_stored_eight_digits", &TUPCEAN::UPCE, "04252614", QStringLiteral("À(U2VS61+Ä")},
        FontCase{"code39_adds_both_stars", &TUPCEAN::CODE39, "ABC", "*ABC*"},
        FontCase{"code39_keeps_existing_stars", &TUPCEAN::CODE39, "*ABC*", "*ABC*"},
        FontCase{"code39_adds_missing_start", &TUPCEAN::CODE39, "ABC*", "*ABC*"},
        FontCase{"code39_adds_missing_stop", &TUPCEAN::CODE39, "*ABC", "*ABC*"},
        FontCase{"code39_full_character_set", &TUPCEAN::CODE39, "AZ09-. $/+%", "*AZ09-. $/+%*"}),
    [](const ::testing::TestParamInfo<FontCase> &info) { return std::string(info.param.name); });

// A null QString compares equal to "", so an encoder may return either for a refusal. The
// non-ASCII digit case is there because QChar::isDigit would accept that character, although the
// font has no bars for it.
INSTANTIATE_TEST_SUITE_P(
    Refused, UpcEanFontText,
    ::testing::Values(
        FontCase{"ean13_letter", &TUPCEAN::EAN13, "59012341234A", ""},
        FontCase{"ean13_empty", &TUPCEAN::EAN13, "", ""},
        FontCase{"ean8_blank", &TUPCEAN::EAN8, "963 507", ""},
        FontCase{"upca_non_ascii_digit", &TUPCEAN::UPCA, QStringLiteral("0360002914٥"), ""},
        FontCase{"upce_letter", &TUPCEAN::UPCE, "42526X", ""},
        FontCase{"upce_empty", &TUPCEAN::UPCE, "", ""},
        FontCase{"code39_lower_case", &TUPCEAN::CODE39, "abc", ""},
        FontCase{"code39_inner_star_would_end_the_symbol", &TUPCEAN::CODE39, "AB*C", ""},
        FontCase{"code39_turkish_letter", &TUPCEAN::CODE39, QStringLiteral("ŞEKER"), ""},
        FontCase{"code39_nothing_between_stars", &TUPCEAN::CODE39, "**", ""},
        FontCase{"code39_empty", &TUPCEAN::CODE39, "", ""}),
    [](const ::testing::TestParamInfo<FontCase> &info) { return std::string(info.param.name); });

// Round trips: random codes through the encoder and back through an independent reader. Codes
// are generated so that every leading digit (EAN-13 parity) and every check digit (UPC-E parity)
// occurs many times.
class UpcEanRoundTrip : public ::testing::Test {
protected:
    QString digits(int count)
    {
        QString s;
        for (int i = 0; i < count; ++i)
            s += QChar(u'0' + m_digit(m_rng));
        return s;
    }

    // googletest builds a new fixture for each test, so each one starts again from this seed and a
    // failing code comes back on the next run, whatever other tests ran before.
    std::mt19937 m_rng{20240611};
    std::uniform_int_distribution<int> m_digit{0, 9};
    const TUPCEAN m_encoder{};
    static constexpr int Rounds = 400;
};

// Tries the ten digits against gtinValid, which keeps the expected value independent of the
// encoder. The check digit has weight 1, so exactly one fits: 590123412345 ends up with 7, for a
// sum of 90. A body with anything but digits gives an empty string.
QString withCheck(const QString &body)
{
    for (int c = 0; c < 10; ++c) {
        const QString full = body + QChar(u'0' + c);
        if (test::gtinValid(full))
            return full;
    }
    return {};
}

TEST_F(UpcEanRoundTrip, Ean13)
{
    for (int i = 0; i < Rounds; ++i) {
        // The leading digit cycles through 0 to 9, so 400 rounds use each parity row 40 times
        // instead of leaving it to chance.
        const QString body = QChar(u'0' + i % 10) + digits(11);
        const test::Decoded d = test::decodeEan13Font(m_encoder.EAN13(body));
        // ASSERT ends the test at the first bad code, and the streamed body shows which input to
        // try again.
        ASSERT_TRUE(d.ok()) << body.toStdString() << ": " << d.error.toStdString();
        ASSERT_EQ(d.value, withCheck(body));
    }
}

TEST_F(UpcEanRoundTrip, Ean8)
{
    for (int i = 0; i < Rounds; ++i) {
        const QString body = digits(7);
        const test::Decoded d = test::decodeEan8Font(m_encoder.EAN8(body));
        ASSERT_TRUE(d.ok()) << body.toStdString() << ": " << d.error.toStdString();
        ASSERT_EQ(d.value, withCheck(body));
    }
}

TEST_F(UpcEanRoundTrip, UpcA)
{
    for (int i = 0; i < Rounds; ++i) {
        const QString body = digits(11);
        const test::Decoded d = test::decodeUpcAFont(m_encoder.UPCA(body));
        ASSERT_TRUE(d.ok()) << body.toStdString() << ": " << d.error.toStdString();
        ASSERT_EQ(d.value, withCheck(body));
    }
}

TEST_F(UpcEanRoundTrip, UpcEFromDataDigitsAndFromStoredCode)
{
    for (int i = 0; i < Rounds; ++i) {
        const QString data = digits(6);
        const test::Decoded d = test::decodeUpcEFont(m_encoder.UPCE(data));
        ASSERT_TRUE(d.ok()) << data.toStdString() << ": " << d.error.toStdString();
        // The decoder returns the number system, six data digits and the check digit, so the data
        // starts at index 1.
        ASSERT_EQ(d.value.mid(1, 6), data);
        // Printing the decoded eight-digit code again must give the same symbol.
        ASSERT_EQ(m_encoder.UPCE(d.value), m_encoder.UPCE(data)) << d.value.toStdString();
    }
}

TEST_F(UpcEanRoundTrip, Code39)
{
    const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    // Starts at 1 because a symbol with nothing between its stars is refused.
    std::uniform_int_distribution<int> length(1, 20);
    for (int i = 0; i < Rounds; ++i) {
        QString text;
        for (int n = length(m_rng); n > 0; --n)
            text += alphabet[pick(m_rng)];
        // Rotates through a star in front, a star behind and none. All three must decode to the
        // bare text, and the alphabet has no star that could end the symbol early.
        const QString given = i % 3 == 0 ? u'*' + text : i % 3 == 1 ? text + u'*' : text;
        const test::Decoded d = test::decodeCode39Font(m_encoder.CODE39(given));
        ASSERT_TRUE(d.ok()) << given.toStdString() << ": " << d.error.toStdString();
        ASSERT_EQ(d.value, text);
    }
}

// The reader itself must accept the published examples, or the round trips prove nothing.
TEST(FontTextDecoders, ReadThePublishedExamples)
{
    EXPECT_EQ(test::decodeEan13Font(QStringLiteral("Å(9QR23U*BCDEFx)Ç")).value, QStringLiteral("5901234123457"));
    EXPECT_EQ(test::decodeEan8Font("(9638*FAHE)").value, QStringLiteral("96385074"));
    EXPECT_EQ(test::decodeUpcAFont(QStringLiteral("À(a36000*CJBEFs)Â")).value, QStringLiteral("036000291452"));
    EXPECT_EQ(test::decodeUpcEFont(QStringLiteral("À(U2VS61+Ä")).value, QStringLiteral("04252614"));
    // A flipped parity or a wrong check character is caught.
    EXPECT_FALSE(test::decodeEan13Font(QStringLiteral("Å(9QR2TU*BCDEFx)Ç")).ok());
    // "y" stands for 8 while the readable digit still says 7, so the comparison of the two already
    // fails before the sum is looked at.
    EXPECT_FALSE(test::decodeEan13Font(QStringLiteral("Å(9QR23U*BCDEFy)Ç")).ok());
    // "R" is the even form of 1, which turns the pattern into GLGGLG, and no check digit has that.
    EXPECT_FALSE(test::decodeUpcEFont(QStringLiteral("À(U2VS6R+Ä")).ok());
    // EAN-8 has no readable digits to compare, so only the sum can catch this: 5 in place of 4
    // makes it 91.
    EXPECT_FALSE(test::decodeEan8Font("(9638*FAHF)").ok());
}

} // namespace
} // namespace zelvio::barcode
