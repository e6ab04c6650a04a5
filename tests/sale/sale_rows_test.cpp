/*
 * Checks how saleRows turns basket lines and a receipt discount into the rows to be stored,
 * without a database. The parameterised test covers the split of the discount and its rounding,
 * comparing each share and amount as well as their sums. The last test covers the copying of the
 * cells and the order of the rows. Both start from line(), which fills only the cells the split
 * needs.
 */
#include "sale/sale_rows.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

using namespace zelvio;
using util::Money;

namespace {

// The amount is taken as given and also copied into the unit price; the quantity does not enter
// into it. A test that needs a price consistent with its quantity has to set the price cell
// itself. The barcode is 869 followed by the id, so product 7 gets "8697".
counter::BasketLine line(int productId, const char *amount, const char *quantity = "1")
{
    using C = counter::BasketColumn;
    counter::BasketLine l;
    l.cell(C::cURUNID) = productId;
    l.cell(C::cBARKOD) = QStringLiteral("869%1").arg(productId);
    l.cell(C::cADET) = QVariant::fromValue(util::Quantity::parseDb(QString::fromLatin1(quantity)));
    l.cell(C::cTUTAR) = QVariant::fromValue(Money::parseDb(QString::fromLatin1(amount)));
    l.cell(C::cBRFIYAT) = l.cell(C::cTUTAR);
    l.cell(C::cKDVORAN) = 20;
    return l;
}

// One basket with its expected split. The three vectors run in parallel, one entry per line, and
// each row amount is the line's amount less its share.
struct SpreadCase {
    const char *name;
    std::vector<const char *> amounts;
    const char *discount;
    std::vector<const char *> shares;
    std::vector<const char *> rowAmounts;
};

class DiscountSpread : public ::testing::TestWithParam<SpreadCase> {};

} // namespace

// The receipt discount is shared equally in whole kuruş; the kuruş left over go one each to the first
// lines, so the rows add up exactly to what the customer paid.
TEST_P(DiscountSpread, RowsAddUpToTheTotalAndTheDiscount)
{
    const SpreadCase &c = GetParam();
    QList<counter::BasketLine> lines;
    Money sum;
    for (size_t i = 0; i < c.amounts.size(); ++i) {
        lines << line(int(i) + 1, c.amounts[i]);
        sum += Money::parseDb(QString::fromLatin1(c.amounts[i]));
    }
    const Money discount = Money::parseDb(QString::fromLatin1(c.discount));
    const std::vector<sale::SaleRow> rows = sale::saleRows(lines, discount);
    // The loop below indexes the expected vectors by row, so a wrong row count must stop the test
    // here.
    ASSERT_EQ(rows.size(), c.shares.size());
    Money amounts, shares;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].discountShare, Money::parseDb(QString::fromLatin1(c.shares[i]))) << i;
        EXPECT_EQ(rows[i].amount, Money::parseDb(QString::fromLatin1(c.rowAmounts[i]))) << i;
        amounts += rows[i].amount;
        shares += rows[i].discountShare;
    }
    // The comparison is exact, with no tolerance: a single kuruş lost or gained in the split fails
    // the test.
    EXPECT_EQ(shares, discount);
    EXPECT_EQ(amounts, sum - discount);
}

// ThreeLinesTenLira shows the remainder: 1000 kuruş over 3 lines is 333 each with 1 left, so the
// first line takes 3.34 and keeps 5 - 3.34 = 1.66. In TwoKurusLeftOver, 5 kuruş over 3 lines leave
// 2, which go to the first two lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiscountSpread,
    ::testing::Values(
        SpreadCase{"EqualNotProportional", {"100", "1"}, "20", {"10", "10"}, {"90", "-9"}},
        SpreadCase{"ThreeLinesTenLira", {"5", "7.5", "12.25"}, "10", {"3.34", "3.33", "3.33"}, {"1.66", "4.17", "8.92"}},
        SpreadCase{"TwoKurusLeftOver", {"10", "10", "10"}, "0.05", {"0.02", "0.02", "0.01"}, {"9.98", "9.98", "9.99"}},
        SpreadCase{"NoDiscount", {"3.5", "4"}, "0", {"0", "0"}, {"3.5", "4"}},
        SpreadCase{"OneLine", {"37.4"}, "2.4", {"2.4"}, {"35"}}),
    [](const ::testing::TestParamInfo<SpreadCase> &info) { return std::string(info.param.name); });

TEST(SaleRows, TakeTheLineCellsInBasketOrder)
{
    using C = counter::BasketColumn;
    counter::BasketLine l = line(7, "26.25", "2.5");
    // Replaces the price that line() copied from the amount. Now 10.5 × 2.5 = 26.25 and 8 percent
    // of 10.5 is 0.84, and since price and amount differ, a mix-up of the two cells would show.
    l.cell(C::cBRFIYAT) = QVariant::fromValue(Money::parseDb(QStringLiteral("10.5")));
    l.cell(C::cBIRIM) = QStringLiteral("KG");
    l.cell(C::cMARKA) = QStringLiteral("Tarla");
    l.cell(C::cKDVORAN) = 8;
    l.cell(C::cLINE_KDV) = QVariant::fromValue(Money::parseDb(QStringLiteral("0.84")));
    l.cell(C::cALISFIYAT) = QVariant::fromValue(Money::parseDb(QStringLiteral("6")));
    const auto rows = sale::saleRows({line(3, "1"), l}, Money());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].productId.toInt(), 3);
    const sale::SaleRow &r = rows[1];
    EXPECT_EQ(r.productId.toInt(), 7);
    EXPECT_EQ(r.barcode, QStringLiteral("8697"));
    EXPECT_EQ(r.unit, QStringLiteral("KG"));
    EXPECT_EQ(r.brand, QStringLiteral("Tarla"));
    EXPECT_EQ(r.vatRate, 8);
    EXPECT_EQ(r.unitVat, Money::parseDb(QStringLiteral("0.84")));
    EXPECT_EQ(r.quantity, util::Quantity::parseDb(QStringLiteral("2.5")));
    EXPECT_EQ(r.unitPrice, Money::parseDb(QStringLiteral("10.5")));
    EXPECT_EQ(r.purchasePrice, Money::fromInt(6));
    EXPECT_EQ(r.amount, Money::parseDb(QStringLiteral("26.25")));
}
