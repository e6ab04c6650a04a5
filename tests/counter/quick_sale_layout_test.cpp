#include "counter/pending_entry.h"
#include "counter/quick_sale_layout.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelvio::counter {
namespace {

TEST(QuickKeyLayoutTest, PictureSizes)
{
    const struct {
        QSize picture, key, drawn;
    } cases[] = {
        {{400, 300}, {112, 75}, {112, 84}}, // landscape: the key's width, taller than the key
        {{300, 400}, {112, 75}, {56, 75}},  // portrait: the key's height
        {{300, 300}, {112, 75}, {75, 75}},  // square counts as portrait
        {{80, 20}, {112, 75}, {80, 20}},    // small pictures are not enlarged
        {{20, 60}, {112, 75}, {20, 60}},
        {{1000, 3}, {112, 75}, {112, 0}},   // whole-number division
        {{0, 300}, {112, 75}, {}},          // nothing to draw
    };
    for (const auto &c : cases)
        EXPECT_EQ(quickKeyPictureSize(c.picture, c.key), c.drawn) << c.picture.width() << "x" << c.picture.height();
}

TEST(QuickKeyLayoutTest, KeysFillRowsAndWrapBeforeTheBoxEdge)
{
    const QSize key(112, 75);
    // 240 wide: 1 and 115 fit (240 − 112 = 128 ≥ 115), then 229 would pass: two per row.
    EXPECT_EQ(quickKeyPositions(5, 240, key),
              (QList<QPoint>{{1, 6}, {115, 6}, {1, 85}, {115, 85}, {1, 164}}));
    // Just too narrow for two: one per row.
    EXPECT_EQ(quickKeyPositions(2, 226, key), (QList<QPoint>{{1, 6}, {1, 85}}));
    // Narrower than a key: still one per row, never off to the left.
    EXPECT_EQ(quickKeyPositions(2, 50, key), (QList<QPoint>{{1, 6}, {1, 85}}));
    EXPECT_EQ(quickKeyPositions(3, 1000, QSize(100, 40), 10), (QList<QPoint>{{11, 6}, {113, 6}, {215, 6}}));
    EXPECT_TRUE(quickKeyPositions(0, 240, key).isEmpty());
}

TEST(QuickKeyLayoutTest, KeySizeSettingsAndNames)
{
    const struct {
        const char *text;
        int expected;
    } cases[] = {{"90", 90}, {" 120 ", 120}, {"-1", 112}, {"0", 112}, {"", 112}, {"12a", 112}, {"1,5", 112}};
    for (const auto &c : cases)
        EXPECT_EQ(quickKeySize(QString::fromLatin1(c.text), 112), c.expected) << c.text;
    EXPECT_EQ(quickKeyName(42), QStringLiteral("_x42HizliSatTus"));
}

// The keypad's digits and clear key, from what the counter shows and holds before them.
struct KeypadCase {
    const char *name;
    const char *label;    // adetLabel before
    const char *pending;  // UrunAdet before (database text)
    std::vector<int> keys; // digits; -1 is the clear key
    const char *expectedLabel;
    const char *expectedPending;
};

class KeypadTest : public ::testing::TestWithParam<KeypadCase> {};

TEST_P(KeypadTest, BuildsTheNextQuantity)
{
    const KeypadCase &c = GetParam();
    PendingEntry pending;
    pending.UrunAdet = util::Quantity::parseDb(QString::fromLatin1(c.pending));
    ItemLabels labels;
    labels.adetLabel = QString::fromUtf8(c.label);
    labels.AciklamaLabel = QStringLiteral(" Çay");
    for (int k : c.keys) {
        if (k < 0)
            keypadClear(pending, labels);
        else
            keypadDigit(k, pending, labels);
    }
    EXPECT_EQ(labels.adetLabel, QString::fromUtf8(c.expectedLabel));
    EXPECT_EQ(pending.UrunAdet, util::Quantity::parseDb(QString::fromLatin1(c.expectedPending)));
    EXPECT_EQ(labels.AciklamaLabel, QStringLiteral(" Çay"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeypadTest,
    ::testing::Values(KeypadCase{"TwelveOnANewSale", "", "0", {1, 2}, "12", "12"},
                      KeypadCase{"ClearGoesBackToOne", "", "0", {1, 2, -1}, "", "1"},
                      KeypadCase{"AfterTheMultiplyKeyANewNumber", "3 x", "3", {5}, "5", "5"},
                      KeypadCase{"AfterAnAddedProductANewNumber", "2 AD", "0", {4, 0}, "40", "40"},
                      KeypadCase{"NoLeadingZero", "", "0", {0, 0, 7}, "7", "7"},
                      KeypadCase{"ZeroAppendsToANumber", "", "0", {1, 0, 0}, "100", "100"},
                      KeypadCase{"AfterEscTheOneIsExtended", "1", "1", {2}, "12", "12"},
                      KeypadCase{"AWeightIsNotExtended", "1,25 x", "1.25", {3}, "3", "3"},
                      KeypadCase{"EightDigitsStillFit", "", "0", {9, 9, 9, 9, 9, 9, 9, 9}, "99999999", "99999999"},
                      KeypadCase{"TooManyDigitsStartAgain", "", "0", {9, 9, 9, 9, 9, 9, 9, 9, 4}, "4", "4"}),
    [](const ::testing::TestParamInfo<KeypadCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace zelvio::counter
