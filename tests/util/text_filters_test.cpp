/*
 * Checks small text helpers, mostly from tables of input and expected output: digit filters, a
 * checksum, Turkish upper case, hotkey marks, code page decoding, date reordering and the version
 * text. The helpers do not depend on each other, so each table can grow alone. The tables
 * concentrate on the limits: empty input, non-ASCII digits, 32-bit wrap, combining letters and
 * dates that do not exist. Bad dates and unknown code pages must throw ConversionError.
 */
#include "util/date_text.h"
#include "util/digit_filters.h"
#include "util/errors.h"
#include "util/turkish_text.h"
#include "util/version.h"

#include "qt_printers.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace zelvio::util {
namespace {

struct FilterCase {
    QString input;
    bool allDigits;
    QString digits;
    QString scaleDigits;
};

class DigitFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(DigitFilterTest, Filters)
{
    const FilterCase &c = GetParam();
    // Leading zeros are fine, but empty text does not count as all digits. The two filters differ
    // only in the point: "ST,GS+  1.250kg" gives "1250" from SadeceSayi and "1.250" from
    // SadeceSayiTerazi.
    EXPECT_EQ(Sayi_Kontrol(c.input), c.allDigits) << c.input.toStdString();
    EXPECT_EQ(SadeceSayi(c.input), c.digits);
    EXPECT_EQ(SadeceSayiTerazi(c.input), c.scaleDigits);
}

INSTANTIATE_TEST_SUITE_P(Cases, DigitFilterTest, ::testing::Values(
    FilterCase{"0012", true, "0012", "0012"},
    FilterCase{"12a4", false, "124", "124"},
    FilterCase{"ST,GS+  1.250kg", false, "1250", "1.250"},
    FilterCase{"8690000000017\r\n", false, "8690000000017", "8690000000017"},
    FilterCase{QStringLiteral("١٢3"), false, "3", "3"}, // only ASCII digits are digits
    FilterCase{"", false, "", ""}));

struct ChecksumCase {
    QString text;
    bool zerobased;
    qint32 expected;
};

class ChecksumTest : public ::testing::TestWithParam<ChecksumCase> {};

TEST_P(ChecksumTest, SumsCodeUnits)
{
    // Adds up the UTF-16 code units; with zerobased set, 65 is taken off each one. "AB" is 65 + 66
    // = 131, or 0 + 1 = 1, and characters below 65 make the sum negative: CR and LF give -52 - 55
    // = -107. In the long case 70000 × 65535 = 4587450000, and less 2^32 that is 292482704.
    EXPECT_EQ(CalcStrChecksum(GetParam().text, GetParam().zerobased), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChecksumTest, ::testing::Values(
    ChecksumCase{"", true, 0},
    ChecksumCase{"AB", false, 131},
    ChecksumCase{"AB", true, 1},
    ChecksumCase{"\r\n", true, -107},
    ChecksumCase{QStringLiteral("İ"), true, 0x130 - 65},
    ChecksumCase{QString(70000, QChar(0xFFFF)), false, 292482704})); // wraps at 32 bits

struct TextCase {
    QString input;
    QString expected;
};

class UpperCaseExTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(UpperCaseExTest, TurkishUpperCase)
{
    // Dotted and dotless i stay apart: i becomes İ and ı becomes I. A plain toUpper would turn
    // both into I.
    EXPECT_EQ(UpperCaseEx(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpperCaseExTest, ::testing::Values(
    TextCase{"istanbul ılık", "İSTANBUL ILIK"},
    TextCase{"çğöşü", "ÇĞÖŞÜ"},
    TextCase{"Velko", "VELKO"},
    TextCase{"İI", "İI"},
    TextCase{"", ""}));

class StripHotkeyChangeTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(StripHotkeyChangeTest, RemovesFirstAmpersandOnly)
{
    // In "&&" the first mark goes and the second stays, which leaves the one ampersand that is
    // meant to be seen.
    EXPECT_EQ(StripHotkeyChange(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StripHotkeyChangeTest, ::testing::Values(
    TextCase{"&Dosya", "Dosya"},
    TextCase{"Ekmek && Su", "Ekmek & Su"},
    TextCase{"a&b&c", "ab&c"},
    TextCase{"Süt", "Süt"}));

struct WideCase {
    QByteArray bytes;
    int codePage;
    QString expected;
};

class StringToWideStringTest : public ::testing::TestWithParam<WideCase> {};

TEST_P(StringToWideStringTest, Decodes)
{
    EXPECT_EQ(StringToWideString(GetParam().bytes, GetParam().codePage), GetParam().expected);
}

// Code page 0 decodes these bytes like 1254. Empty input gives an empty string before the code
// page matters, so 99999 is accepted there but throws with "abc" below. The literal "s\xCC\xA7"
// "ek" is split because e is a hex digit and would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(Cases, StringToWideStringTest, ::testing::Values(
    WideCase{"\xDD\xFE \xC7\x61\xF0\x72\xFD", 1254, QStringLiteral("İş Çağrı")},
    WideCase{"\xDD\xFE", 0, QStringLiteral("İş")},
    WideCase{"caf\xE9", 1252, QStringLiteral("café")},
    WideCase{"s\xCC\xA7" "ek", 65001, QStringLiteral("şek")}, // s + combining cedilla is composed
    WideCase{"", 99999, QString()}));

TEST(StringToWideStringRefusalTest, UnknownCodePageThrows)
{
    EXPECT_THROW(StringToWideString("abc", 99999), ConversionError);
}

class TarihRotateTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TarihRotateTest, YearMonthDay)
{
    // Day and month are padded to two digits, and a time after the date is read but left out of
    // the result.
    EXPECT_EQ(TarihRotate(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TarihRotateTest, ::testing::Values(
    TextCase{"07.05.2023", "2023.05.07"},
    TextCase{"7.5.2023", "2023.05.07"},
    TextCase{"31.12.2023 23:59:59", "2023.12.31"},
    TextCase{"29.02.2024 08:30", "2024.02.29"}));

class TarihRotateRefusalTest : public ::testing::TestWithParam<QString> {};

TEST_P(TarihRotateRefusalTest, NotADate)
{
    // The date must exist in the calendar: 29.02.2023 is refused while 29.02.2024 above is
    // accepted. A bad time such as 25:00 also fails, although the time would be dropped.
    EXPECT_THROW(TarihRotate(GetParam()), ConversionError);
}

INSTANTIATE_TEST_SUITE_P(Cases, TarihRotateRefusalTest, ::testing::Values(
    "", "abc", "31.02.2023", "29.02.2023", "2023-05-07", "07/05/2023", "07.05.2023 25:00", "07.13.2023"));

TEST(GetVersionTest, FourNumbersOfTheBuild)
{
    const QString version = GetVersion(QStringLiteral("/usr/bin/zelvio"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch()) << version.toStdString();
    // The point is part of the prefix, so a major number of 1 does not match a version that starts
    // with 12.
    EXPECT_TRUE(version.startsWith(QString::number(ZELVIO_VERSION_MAJOR) + '.'));
}

} // namespace
} // namespace zelvio::util
