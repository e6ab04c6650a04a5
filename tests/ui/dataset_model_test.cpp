/*
 * Checks that DatasetModel gives views a read-only picture of a dataset: it formats the cells for
 * display and turns the steps of the dataset (open, remove, append, edit, refresh, close) into the
 * model signals a view relies on. Each test makes a ModelChecker right after its model, so that
 * later changes are watched, and asks for the failures at the end, because a wrong signal need not
 * show in the cell texts. The model can be created before or after the dataset is opened.
 */
#include "model_checker.h"
#include "db_test.h"
#include "ui/dataset_model.h"

#include <QSignalSpy>

using namespace zelvio::ui;
using zelvio::datastore::Dataset;
using zelvio::test::DbTest;
using zelvio::test::ModelChecker;

namespace {

// Order counts: the tests address the cells by position here, so 2 is the price and 3 the stock.
const GridColumns productColumns = {
    {QStringLiteral("URUN_BARKOD"), QStringLiteral("ÜRÜN BARKOD")},
    {QStringLiteral("URUN_TANIM"), QStringLiteral("ÜRÜN TANIM")},
    {QStringLiteral("URUN_SATISFIYAT"), QStringLiteral("SATIŞ FİYATI"), ColumnFormat::Money},
    {QStringLiteral("URUN_MIKTAR"), QStringLiteral("MEVCUT STOK"), ColumnFormat::Quantity},
    {QStringLiteral("URUN_KDV"), QStringLiteral("KDV")},
};

QString cell(const QAbstractItemModel &m, int row, int column) { return m.index(row, column).data().toString(); }

} // namespace

class DatasetModelTest : public DbTest {};

TEST_F(DatasetModelTest, ShowsChosenColumnsWithTurkishCaptionsInRegionalFormat)
{
    addProduct(QStringLiteral("869001"), QStringLiteral("Çay"), 1234.5, 2.125);
    Dataset &u = *dm->mqUrunler;
    u.open();
    DatasetModel model(&u, productColumns);
    ModelChecker checker(&model);

    ASSERT_EQ(model.rowCount(), 1);
    ASSERT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("MEVCUT STOK"));
    EXPECT_EQ(cell(model, 0, 0), QStringLiteral("869001"));
    EXPECT_EQ(cell(model, 0, 1), QStringLiteral("Çay"));
    EXPECT_EQ(cell(model, 0, 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(cell(model, 0, 3), QStringLiteral("2,125"));
    EXPECT_EQ(cell(model, 0, 4), QStringLiteral("20"));
    // Display text and raw value are separate roles: a view shows 1.234,50 while code reads 1234.5
    // through ValueRole and need not parse text.
    EXPECT_EQ(model.index(0, 2).data(DatasetModel::ValueRole).toDouble(), 1234.5);
    // The alignment may also hold a vertical flag, so only the right-align bit is compared.
    EXPECT_EQ(model.index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(checker.failures().isEmpty()) << checker.failures().join(QLatin1Char('\n')).toStdString();
}

TEST_F(DatasetModelTest, FollowsEveryChangeOfTheDatasetUnderTheModelTester)
{
    for (int i = 1; i <= 4; ++i)
        addProduct(QStringLiteral("10%1").arg(i), QStringLiteral("Ürün %1").arg(i), i);
    Dataset &u = *dm->mqUrunler;
    u.setSql(QStringLiteral("select * from urunler order by URUN_ID"));
    // Made before open, so the rows have to arrive through signals and not through a first look at
    // the dataset.
    DatasetModel model(&u, productColumns);
    ModelChecker checker(&model);
    EXPECT_EQ(model.rowCount(), 0); // not open yet

    u.open();
    ASSERT_EQ(model.rowCount(), 4);

    // A removal in the middle: the rows after it move up without the views seeing stale cells.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    u.moveTo(1);
    u.remove();
    ASSERT_EQ(removed.count(), 1);
    // Argument 1 of rowsRemoved is the first removed row; 102 stood in row 1, and 103 takes its
    // place there.
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(cell(model, 1, 0), QStringLiteral("103"));

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    u.append();
    u.setValue(QStringLiteral("URUN_BARKOD"), QStringLiteral("200"));
    u.setValue(QStringLiteral("URUN_SATISFIYAT"), 7.5);
    u.post();
    // Append, two setValue calls and post must come out as one inserted row, not as one signal for
    // each step.
    ASSERT_EQ(inserted.count(), 1);
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(cell(model, 3, 0), QStringLiteral("200"));
    EXPECT_EQ(cell(model, 3, 2), QStringLiteral("7,50"));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    u.moveTo(0);
    u.edit();
    u.setValue(QStringLiteral("URUN_TANIM"), QStringLiteral("Değişti"));
    u.post();
    // The edit as a whole may report only one change.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(cell(model, 0, 1), QStringLiteral("Değişti"));

    // Changes made elsewhere arrive with a refresh; removing the last rows one by one as well.
    db().exec(QStringLiteral("delete from urunler where URUN_BARKOD = '200'"));
    u.refresh();
    EXPECT_EQ(model.rowCount(), 3);
    // Ends only if each removal leaves another row current until none is left.
    while (!u.isEmpty())
        u.remove();
    EXPECT_EQ(model.rowCount(), 0);

    u.close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(checker.failures().isEmpty()) << checker.failures().join(QLatin1Char('\n')).toStdString();
}

TEST_F(DatasetModelTest, WithoutChosenColumnsShowsTheFieldsOfWhateverSelectRuns)
{
    Dataset &q = *dm->GetSQL;
    q.setSql(QStringLiteral("select KDV_ORAN, KDV_ACIKLAMA from kdv order by KDV_ORAN"));
    DatasetModel model(&q);
    ModelChecker checker(&model);
    q.open();
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("KDV_ACIKLAMA"));
    EXPECT_EQ(cell(model, 3, 0), QStringLiteral("20"));

    // The same model now gets a select with other fields, so the columns too must be rebuilt on
    // open: from two to one.
    q.setSql(QStringLiteral("select BIRIM_ADI from olcu_birim order by BIRIM_ADI"));
    q.open();
    ASSERT_EQ(model.columnCount(), 1);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(cell(model, 1, 0), QStringLiteral("KG"));
    EXPECT_TRUE(checker.failures().isEmpty()) << checker.failures().join(QLatin1Char('\n')).toStdString();
}

TEST_F(DatasetModelTest, AColumnWhoseFieldTheSelectLacksStaysEmpty)
{
    addProduct(QStringLiteral("1"));
    Dataset &q = *dm->GetSQL;
    q.setSql(QStringLiteral("select URUN_BARKOD from urunler"));
    q.open();
    // A column given by name alone takes the field name as its caption. YOK_BOYLE is not in this
    // select; its cell must come out empty and reading it must not throw.
    DatasetModel model(&q, {{QStringLiteral("URUN_BARKOD")}, {QStringLiteral("YOK_BOYLE")}});
    ModelChecker checker(&model);
    EXPECT_EQ(cell(model, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(model, 0, 1), QString());
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("URUN_BARKOD"));
    EXPECT_TRUE(checker.failures().isEmpty()) << checker.failures().join(QLatin1Char('\n')).toStdString();
}
