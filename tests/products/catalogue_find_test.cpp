/*
 * Drives the catalogue's filter dialogs without showing them: a configure function fills a
 * TRaporParam with rows, the test sets values in those rows, and Execute() turns them into
 * conditions that narrow a list or reach a callback. The last test goes the other way and opens
 * the product picker through the lookup, with keystrokes sent to the modal window. The expected
 * names, counts and ids rest on the four products that SetUp() inserts.
 */
#include "products/catalogue_find.h"
#include "products/catalogue_texts.h"
#include "products/turun_hareket_form.h"
#include "products/turunler_form.h"

#include "context_test.h"
#include "modal_window.h"
#include "datastore/dataset.h"
#include "ui/keyset_model.h"
#include "ui/keyset_view.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace zelvio::products {
namespace {

// The two "find" buttons and the product lookup as the filter framework calls them. The dialog
// itself is the framework's; here the rows are filled as its editors would fill them.
class CatalogueFindTest : public test::ContextTest {
protected:
    void SetUp() override
    {
        ContextTest::SetUp();
        testContext().logIn(QStringLiteral("ayşe"));
        db().exec(QStringLiteral("insert into markalar (MARKA_ADI) values ('BAHÇE'), ('DAĞ')"));
        // The prefix ELMA fits three products and the brand BAHÇE fits three, but both together
        // fit two, so a find that drops either condition gives a different list.
        const struct {
            const char *barcode, *name, *brand;
        } products[]{{"101", "ELMA", "BAHÇE"}, {"102", "ELMA SUYU", "DAĞ"}, {"103", "ARMUT", "BAHÇE"}, {"104", "ELMAS", "BAHÇE"}};
        for (const auto &p : products) {
            const int id = addProduct(QString::fromUtf8(p.barcode), QString::fromUtf8(p.name));
            db().exec(QStringLiteral("update urunler set URUN_MARKA = :M where URUN_ID = :I"),
                      {{QStringLiteral("M"), QString::fromUtf8(p.brand)}, {QStringLiteral("I"), id}});
            // Kept in insertion order: ids[0] is ELMA and ids[2] is ARMUT, which later tests rely
            // on.
            ids << id;
        }
    }
    // Returns a reference into the run's own rows, so that values set through it are there when
    // Execute() runs. A caption that isn't found throws, which ends the test at once instead of
    // leaving a condition unset.
    static reports::TKolonParam &row(reports::TRaporParam &run, const QString &caption)
    {
        for (reports::TKolonParam &r : run.rows()) {
            if (r.fieldCaption == caption)
                return r;
        }
        throw std::runtime_error("no such row");
    }
    // Names come in the model's row order, so comparing the result checks the sorting as well as
    // the filter.
    QStringList shownNames(Turunler_Form &list)
    {
        QStringList names;
        for (int r = 0; r < list.model->rowCount(); ++r)
            names << list.model->value(r, QStringLiteral("URUN_TANIM")).toString();
        return names;
    }
    QList<int> ids;
};

TEST_F(CatalogueFindTest, ProductFindNarrowsTheListAndItsSortRowSetsTheOrder)
{
    Turunler_Form list(context(), Turunler_Form::Role::MainList);
    list.start();
    reports::TRaporParam run(context());
    configureProductFind(run, context(), list);
    ASSERT_EQ(row(run, QStringLiteral(u"ÜRÜN MARKASI")).lists.size(), 2);

    reports::TKolonParam &name = row(run, QStringLiteral(u"ÜRÜN ADI"));
    name.fieldValue1 = QStringLiteral("ELMA");
    name.fieldDBValue1 = QStringLiteral("ELMA");
    name.valModified = true; // typed: a prefix
    reports::TKolonParam &brand = row(run, QStringLiteral(u"ÜRÜN MARKASI"));
    brand.fieldValue1 = QStringLiteral(u"BAHÇE");
    // The brand's database value carries its own SQL quotes, unlike the name's above; the shown
    // value has none.
    brand.fieldDBValue1 = QStringLiteral(u"'BAHÇE'");
    reports::TKolonParam &sort = row(run, QStringLiteral(u"SIRALAMA KRİTERİ"));
    sort.fieldValue1 = QStringLiteral(u"ÜRÜN ADI");
    // For the sort row the database value is a column name. It ends up in the model's orderText()
    // and does not filter.
    sort.fieldDBValue1 = QStringLiteral("URUN_TANIM");
    run.Execute();
    // ELMA SUYU has the prefix but the other brand, and ARMUT the brand but not the prefix.
    EXPECT_EQ(shownNames(list), (QStringList{QStringLiteral("ELMA"), QStringLiteral("ELMAS")}));
    EXPECT_EQ(list.model->orderText(), QStringLiteral("URUN_TANIM"));
    EXPECT_EQ(list.currentRow(), 0);

    // Opening the list again shows the whole catalogue.
    list.start();
    EXPECT_EQ(list.model->rowCount(), 4);
}

TEST_F(CatalogueFindTest, AFindWithTheLookupHasTheSameRowsAndOffersThePickerOnBarcodeAndName)
{
    Turunler_Form list(context(), Turunler_Form::Role::MainList);
    reports::TRaporParam plain(context());
    configureProductFind(plain, context(), list);
    reports::TRaporParam picking(context());
    reports::FilterConditions seen;
    // Here the conditions go to a callback instead of being applied to the list. The lambda writes
    // to seen by reference, so seen has to outlive the run.
    configureCatalogueFind(picking, context(), QStringLiteral(u"Fiyat Güncelle"),
                           [&seen](const reports::FilterConditions &c) { seen = c; }, &list);
    EXPECT_EQ(picking.raporAdi, QStringLiteral(u"Fiyat Güncelle"));
    // The loop below uses one index for both row lists, so a difference in size must stop the test
    // here.
    ASSERT_EQ(picking.rows().size(), plain.rows().size());
    for (qsizetype i = 0; i < plain.rows().size(); ++i) {
        const reports::TKolonParam &p = plain.rows()[i];
        const reports::TKolonParam &q = picking.rows()[i];
        EXPECT_EQ(q.fieldCaption, p.fieldCaption);
        EXPECT_EQ(q.fieldName, p.fieldName);
        const bool lookup = p.fieldName == QStringLiteral("URUN_BARKOD") || p.fieldName == QStringLiteral("URUN_TANIM");
        EXPECT_EQ(q.browser, lookup ? QStringLiteral("stok") : QStringLiteral("none")) << q.fieldCaption.toStdString();
        EXPECT_EQ(q.valueLists, lookup) << q.fieldCaption.toStdString();
        EXPECT_EQ(p.browser, QStringLiteral("none"));
    }
    EXPECT_TRUE(bool(picking.lookup(QStringLiteral("stok"))));
    EXPECT_FALSE(bool(plain.lookup(QStringLiteral("stok"))));

    reports::TKolonParam &brand = row(picking, QStringLiteral(u"ÜRÜN MARKASI"));
    brand.fieldValue1 = QStringLiteral(u"DAĞ");
    brand.fieldDBValue1 = QStringLiteral(u"'DAĞ'");
    picking.Execute();
    // The clause holds a placeholder, not the brand's text.
    EXPECT_EQ(seen.where, QStringList{QStringLiteral("URUN_MARKA IN (:RP_1)")});
}

TEST_F(CatalogueFindTest, MovementFindWithoutHitsKeepsTheFullList)
{
    db().exec(QStringLiteral("insert into islem (ISLEM_TARIH, ISLEM_TURU, ISLEM_ODEME_TURU, ISLEM_URUNREF, ISLEM_MIKTAR) values "
                             "('2026-12-01', 'Alım', 'Nakit Ödeme', :I, 5), ('2026-12-05', 'Satış', 'Kredi Kartı', :I, 1), "
                             "('2026-12-09', 'Satış', 'Nakit Ödeme', :I, 1)"),
              {{QStringLiteral("I"), ids[0]}});
    TurunHareket_Form form(context());
    form.showAll(ids[0]);
    reports::TRaporParam run(context());
    configureMovementFind(run, form);
    reports::TKolonParam &dates = row(run, QStringLiteral(u"FİŞ TARİHLERİ"));
    dates.fieldValue1 = QStringLiteral("02.12.2026");
    dates.fieldDBValue1 = QStringLiteral("02.12.2026");
    dates.fieldValue2 = QStringLiteral("31.12.2026");
    dates.fieldDBValue2 = QStringLiteral("31.12.2026");
    run.Execute();
    // Of the movements on 1, 5 and 9 December, the range from the 2nd to the 31st leaves the last
    // two. The filter takes dates as day.month.year, though the table was filled with year-first
    // ones.
    EXPECT_EQ(dm->mqUrunHar->recordCount(), 2);

    // The date range set above is still in the run, so this condition is added to it. No movement
    // is of this kind, which makes the result empty.
    reports::TKolonParam &kind = row(run, QStringLiteral(u"İŞLEM TÜRÜ"));
    kind.fieldValue1 = QStringLiteral(u"Satış İade");
    kind.fieldDBValue1 = QStringLiteral(u"'Satış İade'");
    run.Execute();
    EXPECT_EQ(prompter.texts(), QStringList{catalogue_text::NothingFound});
    // Back to the product's three movements, not to the two that the previous find had left.
    EXPECT_EQ(dm->mqUrunHar->recordCount(), 3);
}

TEST_F(CatalogueFindTest, StockLookupGivesTheNameOrTheBarcodeOfTheChosenProduct)
{
    struct Case {
        const char *field;
        const char *typed;
        const char *value;
    };
    for (const Case &c : {Case{"URUN_TANIM", "arm", "ARMUT"}, Case{"URUN_BARKOD", "103", "103"}}) {
        // The handler has to be set up before the lookup is called, because that call does not
        // return until the picker has closed.
        test::whenModal<Turunler_Form>([&](Turunler_Form &picker) {
            EXPECT_EQ(picker.role(), Turunler_Form::Role::Picker);
            QTest::keyClicks(picker.grid, QString::fromLatin1(c.typed));
            QTest::keyClick(picker.grid, Qt::Key_Enter, Qt::KeypadModifier);
        });
        reports::secFV result;
        // stockLookup() returns a callable, and its third argument decides what is handed back:
        // the same product gives ARMUT for the name column and 103 for the barcode column. The id
        // is the product's in both cases.
        stockLookup(context())(QString(), QString(), QString::fromLatin1(c.field), result, QStringLiteral("eDeger1"));
        EXPECT_EQ(result.value, QString::fromLatin1(c.value)) << c.field;
        EXPECT_EQ(result.id, ids[2]);
        EXPECT_EQ(result.result_no, 6);
    }
    // Closed without a choice: the result stays as it was.
    test::whenModal<Turunler_Form>([](Turunler_Form &picker) { QTest::keyClick(&picker, Qt::Key_Escape); });
    // A fresh result, so that values from the loop above can't hide a write made after Escape.
    reports::secFV untouched;
    stockLookup(context())(QString(), QString(), QStringLiteral("URUN_TANIM"), untouched, QString());
    EXPECT_EQ(untouched.result_no, 0);
    EXPECT_TRUE(untouched.value.isEmpty());
}

} // namespace
} // namespace zelvio::products
