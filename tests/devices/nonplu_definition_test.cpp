/*
 * Pins down the rules applied to a barcode layout before it is stored. Table rows feed a prefix
 * and two lengths to nonPluSaveError and compare the exact message, so they also fix which check
 * speaks first when several fail: prefix, then zero or negative lengths, then the sum. Separate
 * tests cover the forced barcode kind and the mapping between stored texts and value kinds.
 */
#include "devices/nonplu_definition.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace zelvio::devices {
namespace {

struct SaveCase {
    const char *name;
    int prefix;
    int p;
    int f;
    const char16_t *error; // empty: accepted
};

class NonPluSaveTest : public ::testing::TestWithParam<SaveCase> {};

TEST_P(NonPluSaveTest, ChecksInTheWindowsOrder)
{
    const SaveCase &c = GetParam();
    NonPluDefinition d;
    d.prefix = c.prefix;
    d.productLength = c.p;
    d.valueLength = c.f;
    // Only the prefix and the two lengths are set; the other fields keep their defaults, so the
    // verdict rests on these three. An accepted row compares with an empty string, which a null
    // QString also equals.
    EXPECT_EQ(nonPluSaveError(d), QString::fromUtf16(c.error));
}

INSTANTIATE_TEST_SUITE_P(
    Table, NonPluSaveTest,
    ::testing::Values(
        SaveCase{"Accepted", 27, 5, 5, u""},
        SaveCase{"SmallestAccepted", 20, 1, 1, u""},
        SaveCase{"SumOfTenAccepted", 29, 9, 1, u""},
        SaveCase{"SumOverTen", 27, 6, 5, u"PLU ve Fiyat/Miktar uzunluk toplamı en fazla 10 olabilir"},
        SaveCase{"ZeroProductLength", 27, 0, 5, u"PLU veya Fiyat/Miktar uzunluğu 0 olamaz."},
        SaveCase{"ZeroValueLength", 27, 5, 0, u"PLU veya Fiyat/Miktar uzunluğu 0 olamaz."},
        // a negative length would otherwise slip under the sum limit (-3 + 12 = 9)
        SaveCase{"NegativeProductLength", 27, -3, 12, u"PLU veya Fiyat/Miktar uzunluğu 0 olamaz."},
        SaveCase{"NegativeValueLength", 27, 5, -1, u"PLU veya Fiyat/Miktar uzunluğu 0 olamaz."},
        // the prefix check comes first, even when the lengths are wrong too
        SaveCase{"NoPrefixBeforeLengths", 0, 0, 0, u"İşaret kodu seçmelisiniz."},
        SaveCase{"PrefixOutOfList", 30, 5, 5, u"İşaret kodu seçmelisiniz."},
        // zero lengths are reported before the sum
        SaveCase{"ZeroBeforeSum", 27, 0, 11, u"PLU veya Fiyat/Miktar uzunluğu 0 olamaz."}),
    [](const auto &info) { return std::string(info.param.name); });

// The definition starts as EAN-8 on purpose: with EAN-13 already in place the test could not tell
// overwriting from leaving the value alone.
TEST(NonPluDefinition, SaveAlwaysStoresEan13)
{
    NonPluDefinition d;
    d.barcodeKind = QStringLiteral("EAN-8");
    EXPECT_EQ(nonPluPrepareForSave(d).barcodeKind, QStringLiteral("EAN-13"));
}

TEST(NonPluDefinition, ValueKindTextsRoundTrip)
{
    EXPECT_EQ(nonPluValueKindFromText(QStringLiteral("Miktar")), NonPluValueKind::Quantity);
    EXPECT_EQ(nonPluValueKindFromText(QStringLiteral("Fiyat")), NonPluValueKind::Price);
    // stored texts are compared exactly, as the counter does
    EXPECT_EQ(nonPluValueKindFromText(QStringLiteral("miktar")), NonPluValueKind::Unknown);
    // A null text gives Unknown, and Unknown gives an empty text back.
    EXPECT_EQ(nonPluValueKindFromText(QString()), NonPluValueKind::Unknown);
    EXPECT_EQ(nonPluValueKindText(NonPluValueKind::Quantity), QStringLiteral("Miktar"));
    EXPECT_EQ(nonPluValueKindText(NonPluValueKind::Price), QStringLiteral("Fiyat"));
    EXPECT_TRUE(nonPluValueKindText(NonPluValueKind::Unknown).isEmpty());
}

} // namespace
} // namespace zelvio::devices
