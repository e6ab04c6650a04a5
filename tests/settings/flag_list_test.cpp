/*
 * Checks the in-memory flag list: its built-in content, how ticks are read, the rule that ties two
 * flags together, and the checksum over the captions. setState puts a state in place as given,
 * while toggle also applies the exclusion rule and returns the indices it changed. The tests rely
 * on that difference to set up combinations that toggle would not leave standing.
 */
#include "settings/flag_list.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace zelvio::settings {
namespace {

TEST(FlagList, BuiltInListHasOnlyKeypadAndBarcodeMatchingTicked)
{
    const FlagList flags;
    // The checks below index the list by flag constants, so a wrong size has to end the test
    // first.
    ASSERT_EQ(flags.size(), flag::Count);
    EXPECT_EQ(flags.items()[0].caption, QStringLiteral("//Satış Ekranı"));
    EXPECT_TRUE(flags.items()[0].isHeader());
    EXPECT_EQ(flags.items()[flag::PrintInfoReceipt].caption, QStringLiteral("Her satış sonunda bilgi fişi yazdırılsın"));
    EXPECT_EQ(flags.items()[flag::OnlineBarcodeLookup].caption,
              QStringLiteral("Barkod Eşleştirme Özelliği Açık (Barkod okut ürün adı dönsün)"));
    for (int i = 0; i < flags.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(flags.isChecked(i), i == flag::ShowNumericKeypad || i == flag::OnlineBarcodeLookup);
        EXPECT_TRUE(flags.items()[i].enabled);
        EXPECT_EQ(flags.items()[i].isHeader(), i == 0);
    }
}

// A header stays unticked even after its state was set to Checked. -1 and flag::Count lie just
// outside the list at either end and read as false, and a grayed flag does not count as ticked.
TEST(FlagList, HeadersAndMissingItemsNeverReadAsTicked)
{
    FlagList flags;
    flags.setState(flag::SalesScreenHeader, CheckState::Checked);
    EXPECT_FALSE(flags.isChecked(flag::SalesScreenHeader));
    EXPECT_FALSE(flags.isChecked(-1));
    EXPECT_FALSE(flags.isChecked(flag::Count));
    flags.setState(flag::PreviewReceipt, CheckState::Grayed);
    EXPECT_FALSE(flags.isChecked(flag::PreviewReceipt));
}

// Start states, one toggle and the expected result. In the list of changed indices the toggled
// item comes first, followed by the partner if its state changed too.
struct ToggleCase {
    const char *name;
    CheckState withoutDocument; // item 2 before
    CheckState infoReceipt;     // item 13 before
    int toggled;
    CheckState newState;
    CheckState withoutDocumentAfter;
    CheckState infoReceiptAfter;
    QList<int> changed;
};

class FlagToggleTest : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(FlagToggleTest, SaleWithoutDocumentAndInfoReceiptExcludeEachOther)
{
    const ToggleCase &c = GetParam();
    FlagList flags;
    flags.setState(flag::SaleWithoutDocument, c.withoutDocument);
    flags.setState(flag::PrintInfoReceipt, c.infoReceipt);
    // Copied after the two setState calls, so the loop at the end compares only what toggle itself
    // did.
    const FlagList before = flags;

    EXPECT_EQ(flags.toggle(c.toggled, c.newState), c.changed);
    EXPECT_EQ(flags.state(flag::SaleWithoutDocument), c.withoutDocumentAfter);
    EXPECT_EQ(flags.state(flag::PrintInfoReceipt), c.infoReceiptAfter);
    for (int i = 0; i < flags.size(); ++i) {
        if (i != flag::SaleWithoutDocument && i != flag::PrintInfoReceipt && i != c.toggled) {
            EXPECT_EQ(flags.state(i), before.state(i)) << "item " << i;
        }
    }
}

constexpr auto Off = CheckState::Unchecked;
constexpr auto On = CheckState::Checked;
constexpr int Doc = flag::SaleWithoutDocument;
constexpr int Info = flag::PrintInfoReceipt;

// In the untick case both flags start On; turning Info Off also turns Doc Off, and both are
// reported. In TickInfoAlone Doc is already Off, so only Info is listed. An index outside the list
// gives an empty result and leaves both states as they were.
INSTANTIATE_TEST_SUITE_P(
    Table, FlagToggleTest,
    ::testing::Values(
        ToggleCase{"TickInfoUnticksWithoutDocument", On, Off, Info, On, Off, On, {Info, Doc}},
        ToggleCase{"TickWithoutDocumentUnticksInfo", Off, On, Doc, On, On, Off, {Doc, Info}},
        // the rule fires on any toggle, also when the item is unticked
        ToggleCase{"UntickInfoUnticksWithoutDocumentToo", On, On, Info, Off, Off, Off, {Info, Doc}},
        ToggleCase{"TickInfoAlone", Off, Off, Info, On, Off, On, {Info}},
        ToggleCase{"OtherFlagsLeaveBothAlone", On, On, flag::PreviewReceipt, On, On, On, {flag::PreviewReceipt}},
        ToggleCase{"OutOfRangeChangesNothing", On, Off, 99, On, On, Off, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Each UTF-16 code unit adds its value minus 65, and each caption adds (13-65) + (10-65) = -107
// for its line end. For "AB" and "ş" that is 0 + 1 + 286 - 214 = 73.
TEST(FlagList, CaptionChecksumSumsCodeUnitsMinus65WithCrLfAfterEach)
{
    EXPECT_EQ(captionChecksum({}), 0);
    // "A" counts 0, CR 13-65, LF 10-65
    EXPECT_EQ(captionChecksum({QStringLiteral("A")}), -107);
    // "ş" is U+015F = 351
    EXPECT_EQ(captionChecksum({QStringLiteral("AB"), QStringLiteral("ş")}), 1 + (351 - 65) - 2 * 107);
    // one letter changed moves the sum; the same letters in another order do not
    const QStringList captions = FlagList::builtInCaptions();
    // Replacing ş (351) by s (115) lowers the sum by 236 each time. A swap keeps the sum, so the
    // checksum alone cannot vouch for the order of the captions.
    QStringList oneLetter = captions;
    oneLetter[5].replace(QStringLiteral("Fiş"), QStringLiteral("Fis"));
    EXPECT_NE(captionChecksum(oneLetter), captionChecksum(captions));
    QStringList swapped = captions;
    swapped.swapItemsAt(2, 13);
    EXPECT_EQ(captionChecksum(swapped), captionChecksum(captions));
}

} // namespace
} // namespace zelvio::settings
