#include "util/amount_words.h"
#include "util/errors.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <limits>

namespace zelvio::util {
namespace {

struct WordsCase {
    double amount;
    QString expected;
};

class RakyazfTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(RakyazfTest, AmountInWords)
{
    EXPECT_EQ(rakyazf(GetParam().amount), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RakyazfTest, ::testing::Values(
    WordsCase{0, "Y/  TL "},
    WordsCase{0.5, "Y/  TL ELLİ KR."},
    WordsCase{0.07, "Y/  TL YEDİ KR."},
    WordsCase{0.0001, "Y/  TL "},
    WordsCase{12.345, "Y/ ONİKİ TL OTUZDÖRT KR."}, // the third decimal is dropped, not rounded
    WordsCase{19.999, "Y/ ONDOKUZ TL DOKSANDOKUZ KR."},
    WordsCase{100, "Y/ YÜZ TL "},
    WordsCase{1000, "Y/ BİN TL "},
    WordsCase{2000, "Y/ İKİBİN TL "},
    WordsCase{101000, "Y/ YÜZBİRBİN TL "},
    WordsCase{1234.56, "Y/ BİNİKİYÜZOTUZDÖRT TL ELLİALTI KR."},
    WordsCase{1000000, "Y/ BİRMİLYON TL "},
    WordsCase{1001000, "Y/ BİRMİLYONBİN TL "},
    WordsCase{987654321, "Y/ DOKUZYÜZSEKSENYEDİMİLYONALTIYÜZELLİDÖRTBİNÜÇYÜZYİRMİBİR TL "},
    WordsCase{1e12 + 1, "Y/ BİRTRİLYONBİR TL "},
    WordsCase{999999999999999, "Y/ DOKUZYÜZDOKSANDOKUZTRİLYONDOKUZYÜZDOKSANDOKUZMİLYARDOKUZYÜZDOKSANDOKUZMİLYON"
                               "DOKUZYÜZDOKSANDOKUZBİNDOKUZYÜZDOKSANDOKUZ TL "}));

class RakyazfRefusalTest : public ::testing::TestWithParam<double> {};

TEST_P(RakyazfRefusalTest, GivesNoText)
{
    EXPECT_THROW(rakyazf(GetParam()), ConversionError);
}

INSTANTIATE_TEST_SUITE_P(Cases, RakyazfRefusalTest, ::testing::Values(
    -1.0, -0.01, -1e-9,
    1e15, 999999999999999.9, // 15 significant digits round it up to 10^15
    0.00009, 1e-10,
    std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()));

} // namespace
} // namespace zelvio::util
