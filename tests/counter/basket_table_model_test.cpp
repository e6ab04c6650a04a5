/*
 * Checks the table model that puts the basket on screen: its headers, its number formats and the
 * way it follows changes. Products enter through Basket::SepeteEkle, and the tests read the result
 * back through the model's own index() and data(), as a view would. The model listens to the
 * basket, so rows must appear, change and vanish without the tests telling it anything. A model
 * tester watches throughout and ends the run on an inconsistent signal or index.
 */
#include "counter/basket.h"
#include "counter/basket_table_model.h"
#include "counter_fakes.h"
#include "qt_printers.h"
#include "scripted_prompter.h"
#include "settings/flag_list.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace zelvio::counter {
namespace {

using test::product;

class BasketTableModelTest : public ::testing::Test {
protected:
    // A zero quantity adds one unit and a zero price leaves the product's own sale price in force.
    // An accepted add zeroes the pending values, so they are set again for each scan.
    Basket::AddOutcome scan(const ProductRow &p, const char *quantity = "0", const char *price = "0")
    {
        pending.UrunAdet = test::quantity(quantity);
        pending.BirimFiyat = test::money(price);
        return basket.SepeteEkle(p, basket.findLine(p.barcode), pending);
    }
    QString shown(int row, BasketColumn column) const
    {
        return model.data(model.index(row, columnIndex(column))).toString();
    }

    // Members are built in this order and destroyed in reverse. The basket needs the flags and the
    // prompter, the model needs the basket and the tester needs the model, so reordering them
    // would hand out unbuilt objects.
    settings::FlagList flags;
    zelvio::test::ScriptedPrompter prompter;
    Basket basket{flags, prompter};
    PendingEntry pending;
    BasketTableModel model{basket};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(BasketTableModelTest, HeadersAreTheListCaptionsAndNames)
{
    ASSERT_EQ(model.columnCount(), 17);
    QStringList captions, names;
    for (int c = 0; c < model.columnCount(); ++c) {
        captions << model.headerData(c, Qt::Horizontal).toString();
        names << model.headerData(c, Qt::Horizontal, BasketTableModel::ColumnNameRole).toString();
    }
    // An empty caption is still a real column: the name role identifies it, as with cURUNID at
    // position 10.
    EXPECT_EQ(captions, (QStringList{"BARKOD NO", "ÜRÜN ADI", "MARKA", "MİK.", "BİRİM", "B. FİYAT", "KDV",
                                     "LINE_INDIRIM", "A. FİYATI", "TUTAR", "", "LINE_KDV", "MATRAH", "", "",
                                     "", ""}));
    EXPECT_EQ(names, (QStringList{"cBARKOD", "cURUNADI", "cMARKA", "cADET", "cBIRIM", "cBRFIYAT", "cKDVORAN",
                                  "cLINE_INDIRIM", "cALISFIYAT", "cTUTAR", "cURUNID", "cLINE_KDV", "cMATRAH",
                                  "sISK", "cKDVGRUP", "cBARKODTIP", "cNPLU"}));
    QStringList shownColumns;
    for (const BasketColumnInfo &info : basketColumns()) {
        if (isColumnShown(info.column, flags))
            shownColumns << QString::fromUtf16(info.name);
    }
    EXPECT_EQ(shownColumns, (QStringList{"cURUNADI", "cADET", "cBRFIYAT", "cKDVORAN", "cTUTAR"}));
    // The purchase price is missing from the default list above and appears once its flag is
    // checked.
    flags.setState(settings::flag::ShowPurchasePrice, settings::CheckState::Checked);
    EXPECT_TRUE(isColumnShown(BasketColumn::cALISFIYAT, flags));
}

TEST_F(BasketTableModelTest, NumbersShowInTheColumnFormats)
{
    ProductRow p = product(QStringLiteral("1"), "1234.5");
    p.vatRate = 18;
    scan(p, "1234.568");
    scan(product(QStringLiteral("2"), "1.236"), "1.25", "1.236");
    scan(product(QStringLiteral("3"), "1.236"), "0.1");
    scan(product(QStringLiteral("3"), "1.236"), "0.025"); // raised: 1,24 × 0,125 = 0,155

    EXPECT_EQ(shown(0, BasketColumn::cADET), QStringLiteral("1.234,568"));
    EXPECT_EQ(shown(0, BasketColumn::cBRFIYAT), QStringLiteral("1.234,50"));
    EXPECT_EQ(shown(0, BasketColumn::cKDVORAN), QStringLiteral("18"));
    // 1234,568 × 1234,5 = 1.524.074,196, shown with two decimals and thousands points.
    EXPECT_EQ(shown(0, BasketColumn::cTUTAR), QStringLiteral("1.524.074,20"));
    EXPECT_EQ(shown(1, BasketColumn::cADET), QStringLiteral("1,25"));
    EXPECT_EQ(shown(1, BasketColumn::cTUTAR), QStringLiteral("1,55"));
    EXPECT_EQ(shown(2, BasketColumn::cADET), QStringLiteral("0,125"));
    EXPECT_EQ(shown(2, BasketColumn::cTUTAR), QStringLiteral("0,16")); // four places held, two shown
    EXPECT_EQ(shown(1, BasketColumn::cURUNADI), QStringLiteral("ÜRÜN 2"));
    // A cell that was never filled comes out as an invalid QVariant, not as a zero.
    EXPECT_EQ(model.data(model.index(1, columnIndex(BasketColumn::cMATRAH))), QVariant());
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
}

TEST_F(BasketTableModelTest, FollowsTheBasketThroughASale)
{
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    scan(product(QStringLiteral("1"), "2"));
    scan(product(QStringLiteral("2"), "3"));
    EXPECT_EQ(model.rowCount(), 2);

    scan(product(QStringLiteral("1"), "2"));
    // The first two scans insert rows; the third raises an existing line, so it alone reports
    // changed data.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(shown(0, BasketColumn::cTUTAR), QStringLiteral("4,00"));

    basket.removeLine(0);
    EXPECT_EQ(model.rowCount(), 1);
    // The second product has moved up to row 0.
    EXPECT_EQ(shown(0, BasketColumn::cBARKOD), QStringLiteral("2"));

    basket.SatisTemizle(pending);
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
} // namespace zelvio::counter
