#include "util/amount_words.h"
#include "util/errors.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace zelvio::util {
namespace {

struct WordsCase {
    const char *amount; // database form, read exactly
    QString expected;
};

class RakyazfTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(RakyazfTest, AmountInWords)
{
    EXPECT_EQ(rakyazf(Money::parseDb(QString::fromLatin1(GetParam().amount))), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RakyazfTest, ::testing::Values(
    WordsCase{"0", "Y/  TL "},
    WordsCase{"0.5", "Y/  TL ELLİ KR."},
    WordsCase{"0.07", "Y/  TL YEDİ KR."},
    WordsCase{"0.0001", "Y/  TL "},
    WordsCase{"12.345", "Y/ ONİKİ TL OTUZDÖRT KR."}, // the third decimal is dropped, not rounded
    WordsCase{"19.9999", "Y/ ONDOKUZ TL DOKSANDOKUZ KR."},
    WordsCase{"100", "Y/ YÜZ TL "},
    WordsCase{"1000", "Y/ BİN TL "},
    WordsCase{"2000", "Y/ İKİBİN TL "},
    WordsCase{"101000", "Y/ YÜZBİRBİN TL "},
    WordsCase{"1234.56", "Y/ BİNİKİYÜZOTUZDÖRT TL ELLİALTI KR."},
    WordsCase{"1000000", "Y/ BİRMİLYON TL "},
    WordsCase{"1001000", "Y/ BİRMİLYONBİN TL "},
    WordsCase{"987654321", "Y/ DOKUZYÜZSEKSENYEDİMİLYONALTIYÜZELLİDÖRTBİNÜÇYÜZYİRMİBİR TL "},
    WordsCase{"1000000000001", "Y/ BİRTRİLYONBİR TL "},
    // Amounts a binary double holds just below their last digit (0,29 × 100 is 28,999…): cutting
    // such a double to kuruş printed one kuruş less.
    WordsCase{"0.29", "Y/  TL YİRMİDOKUZ KR."},
    WordsCase{"4.35", "Y/ DÖRT TL OTUZBEŞ KR."},
    WordsCase{"1.15", "Y/ BİR TL ONBEŞ KR."},
    WordsCase{"1000000.10", "Y/ BİRMİLYON TL ON KR."},
    // The largest amount the program holds.
    WordsCase{"922337203685477.5807", "Y/ DOKUZYÜZYİRMİİKİTRİLYONÜÇYÜZOTUZYEDİMİLYARİKİYÜZÜÇMİLYON"
                                      "ALTIYÜZSEKSENBEŞBİNDÖRTYÜZYETMİŞYEDİ TL ELLİSEKİZ KR."}));

TEST(Rakyazf, RefusesNegativeAmounts)
{
    for (const char *amount : {"-1", "-0.01", "-0.0001"}) {
        SCOPED_TRACE(amount);
        EXPECT_THROW(rakyazf(Money::parseDb(QString::fromLatin1(amount))), ConversionError);
    }
}

} // namespace
} // namespace zelvio::util
