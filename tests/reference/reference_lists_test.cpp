/*
 * Drives the windows of the brand, unit, VAT rate and salesperson lists through their buttons and
 * boxes, against a real database. A test seeds rows by SQL, opens the window on its dataset,
 * clicks as a user would, and then checks by SQL what was stored and through the prompter what the
 * user was told. The central rule is that products hold the brand, unit or rate as a plain value,
 * so a rename in the list has to be carried over to them, and a delete may have to be refused.
 * Answers to questions must be set before the click that asks them.
 */
#include "context_test.h"
#include "../users/key_typing.h"

#include "datastore/errors.h"
#include "reference/ui/birim_form.h"
#include "reference/ui/kdv_form.h"
#include "reference/ui/marka_form.h"
#include "reference/ui/plasiyer_form.h"
#include "reference/reference_texts.h"

#include "ui/data_grid.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace zelvio::reference {
namespace {

// Adds to the context fixture a logged-in user and short helpers for seeding products, counting
// rows and working a list window.
class ReferenceListsTest : public test::ContextTest {
protected:
    void SetUp() override
    {
        // An override replaces the base set-up, so it has to be called here, and before the
        // context is used.
        ContextTest::SetUp();
        testContext().logIn(QStringLiteral("velko"), true);
    }

    int addProductWith(const QString &barcode, const QString &column, const QVariant &value)
    {
        // Adds the product with its defaults first and then overwrites a single column. The column
        // name is put into the SQL text because a bound parameter can only stand for a value; the
        // value itself is bound.
        const int id = addProduct(barcode);
        // `column` is a fixed name of these tests.
        db().exec(QStringLiteral("update urunler set %1 = :V where URUN_ID = :ID").arg(column),
                  {{QStringLiteral("V"), value}, {QStringLiteral("ID"), id}});
        return id;
    }
    int count(const QString &sql, const datastore::Params &p = {}) { return scalar(sql, p).toInt(); }
    int productsWithBrand(const QString &brand)
    {
        // The "binary" makes the comparison exact. Under a case-insensitive collation a product
        // with "abc" would otherwise be counted for "ABC".
        return count(QStringLiteral("select count(*) from urunler where binary URUN_MARKA = :M"),
                     {{QStringLiteral("M"), brand}});
    }
    QString brandOf(const QString &barcode)
    {
        return scalar(QStringLiteral("select URUN_MARKA from urunler where URUN_BARKOD = :B"), {{QStringLiteral("B"), barcode}})
            .toString();
    }

    // Opens `form` (not modally: the test drives it) on its dataset.
    template <class Form>
    std::unique_ptr<Form> open(datastore::Dataset &dataset)
    {
        // Closing first forces a new read, so rows that the test inserted by SQL just before are
        // in the list.
        dataset.close();
        dataset.open();
        auto form = std::make_unique<Form>(context());
        form->show();
        // An ASSERT cannot be used here, since it returns without a value and this function
        // returns the form. The test goes on after a failure.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }

    // "Düzelt", the box retyped as a user would, "Kaydet".
    void retype(ui::ListWindow &form, QLineEdit *box, const QString &text)
    {
        // The boxes take input only while a row is being edited, so this click comes before the
        // typing. The ASSERT below leaves only this helper; the calling test continues.
        form.btnDuzelt->click();
        ASSERT_TRUE(box->isEnabled());
        // With the old text selected, the first key replaces it; otherwise the new name would be
        // mixed into the old one.
        box->selectAll();
        test::typeKeys(box, text);
        form.btnKaydet->click();
    }
};

// Products follow a rename by their exact old name, and only when the name really changes.
TEST_F(ReferenceListsTest, RenamingABrandMovesExactlyTheProductsThatHadIt)
{
    // "ABCD" is there as a trap: a rename that matched by prefix would move product 3 along with
    // products 1 and 2.
    db().exec(QStringLiteral("insert into markalar (MARKA_ADI) values ('ABC'), ('ABCD'), ('XYZ')"));
    addProductWith(QStringLiteral("1"), QStringLiteral("URUN_MARKA"), QStringLiteral("ABC"));
    addProductWith(QStringLiteral("2"), QStringLiteral("URUN_MARKA"), QStringLiteral("ABC"));
    addProductWith(QStringLiteral("3"), QStringLiteral("URUN_MARKA"), QStringLiteral("ABCD"));
    addProductWith(QStringLiteral("4"), QStringLiteral("URUN_MARKA"), QStringLiteral("XYZ"));
    datastore::Dataset &marka = *dm->mqMarka;
    auto form = open<TMarka_Form>(marka);
    ASSERT_TRUE(marka.locate(QStringLiteral("MARKA_ADI"), QStringLiteral("ABC")));

    retype(*form, form->MARKA_ADI, QStringLiteral("ABD"));
    EXPECT_FALSE(marka.isEditing());
    EXPECT_EQ(productsWithBrand(QStringLiteral("ABD")), 2);
    EXPECT_EQ(productsWithBrand(QStringLiteral("ABC")), 0);
    EXPECT_EQ(brandOf(QStringLiteral("3")), QStringLiteral("ABCD"));
    EXPECT_EQ(brandOf(QStringLiteral("4")), QStringLiteral("XYZ"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from markalar where MARKA_ADI = 'ABD'")), 1);

    // The second rename starts from the row as just saved. It moves the products only if the old
    // name is now taken as "ABD" and not as the "ABC" that was there when the window opened.
    retype(*form, form->MARKA_ADI, QStringLiteral("ABC"));
    EXPECT_EQ(productsWithBrand(QStringLiteral("ABC")), 2);
    EXPECT_EQ(productsWithBrand(QStringLiteral("ABD")), 0);
    EXPECT_EQ(brandOf(QStringLiteral("3")), QStringLiteral("ABCD"));

    // A new brand, and an edit that keeps the name, move no product.
    form->btnEkle->click();
    EXPECT_EQ(form->MARKA_DURUM->currentText(), text::inUse());
    // The new name begins with an existing one, so a new row that was mistaken for a rename would
    // show up in the counts below.
    test::typeKeys(form->MARKA_ADI, QStringLiteral("ABC YENİ"));
    form->btnKaydet->click();
    EXPECT_EQ(marka.value(QStringLiteral("MARKA_DURUM")).toString(), text::inUse());
    form->btnDuzelt->click();
    // Only the status changes here, so the save runs with equal old and new names.
    form->MARKA_DURUM->setCurrentIndex(1);
    form->btnKaydet->click();
    EXPECT_EQ(productsWithBrand(QStringLiteral("ABC")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from urunler where URUN_MARKA = 'ABC YENİ'")), 0);
    EXPECT_TRUE(prompter.shown.empty());
}

// A rename touches two tables, the list and the products. This makes each half fail in turn and
// checks that neither is left changed without the other.
TEST_F(ReferenceListsTest, AFailedRenameLeavesTheProductsUnchanged)
{
    db().exec(QStringLiteral("insert into markalar (MARKA_ADI) values ('ABC')"));
    addProductWith(QStringLiteral("1"), QStringLiteral("URUN_MARKA"), QStringLiteral("ABC"));
    datastore::Dataset &marka = *dm->mqMarka;
    auto form = open<TMarka_Form>(marka);
    ASSERT_TRUE(marka.locate(QStringLiteral("MARKA_ADI"), QStringLiteral("ABC")));

    // The row cannot be saved: another till renamed it meanwhile.
    datastore::TDM &other = openSecondSession();
    // The window still shows "ABC" while the database already holds "ABX". The save must notice
    // this and not overwrite the other session's name.
    other.MyCon.exec(QStringLiteral("update markalar set MARKA_ADI = 'ABX'"));
    retype(*form, form->MARKA_ADI, QStringLiteral("ABD"));
    EXPECT_EQ(prompter.last(), datastore::rowChangedText());
    EXPECT_EQ(brandOf(QStringLiteral("1")), QStringLiteral("ABC"));

    // The row is saved, but the products cannot be renamed: nothing is kept, and the list shows
    // what the database holds.
    marka.refresh();
    ASSERT_TRUE(marka.locate(QStringLiteral("MARKA_ADI"), QStringLiteral("ABX")));
    // Gives the coming rename a product to move: a row trigger does not fire when the update
    // matches no row. This has to run before the trigger exists, or it would be refused itself.
    db().exec(QStringLiteral("update urunler set URUN_MARKA = 'ABX'"));
    db().exec(QStringLiteral("create trigger urun_marka_kilit before update on urunler for each row "
                             "signal sqlstate '45000' set message_text = 'urunler kilitli'"));
    prompter.clear();
    retype(*form, form->MARKA_ADI, QStringLiteral("ABD"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.last(), QStringLiteral("urunler kilitli"));
    // The message must come after the transaction has ended. A box that waits for the user inside
    // it could keep rows locked for other sessions.
    EXPECT_FALSE(prompter.shown[0].inTransaction);
    EXPECT_EQ(brandOf(QStringLiteral("1")), QStringLiteral("ABX"));
    // The list row had been written before the products failed, so finding "ABX" here shows that
    // the write was rolled back.
    EXPECT_EQ(count(QStringLiteral("select count(*) from markalar where MARKA_ADI = 'ABX'")), 1);
    EXPECT_FALSE(marka.isEditing());
    // The dataset and the box must go back as well, or the window would show "ABD", a name that
    // was not stored.
    EXPECT_EQ(marka.value(QStringLiteral("MARKA_ADI")).toString(), QStringLiteral("ABX"));
    EXPECT_EQ(form->MARKA_ADI->text(), QStringLiteral("ABX"));
}

// The same delete is tried twice, with a product on the unit and after that product was moved to
// another one.
TEST_F(ReferenceListsTest, AUnitInUseCannotBeDeletedAndCanOnceFree)
{
    db().exec(QStringLiteral("insert into olcu_birim (BIRIM_ADI) values ('KOLİ')"));
    const int product = addProductWith(QStringLiteral("1"), QStringLiteral("URUN_BIRIM"), QStringLiteral("KOLİ"));
    datastore::Dataset &birim = *dm->mqBirim;
    auto form = open<TBirim_Form>(birim);
    ASSERT_TRUE(birim.locate(QStringLiteral("BIRIM_ADI"), QStringLiteral("KOLİ")));

    prompter.answers = {true};
    form->btnSil->click();
    // The order matters: the question comes first, and the use of the unit is reported only after
    // the user said yes.
    EXPECT_EQ(prompter.texts(), (QStringList{text::unitDeleteQuestion(), text::unitInUse()}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from olcu_birim where BIRIM_ADI = 'KOLİ'")), 1);

    // Moving the only product to "ADET" frees "KOLİ"; the unit row itself is not touched, so the
    // second try differs only in its use.
    db().exec(QStringLiteral("update urunler set URUN_BIRIM = 'ADET' where URUN_ID = :ID"), {{QStringLiteral("ID"), product}});
    prompter.clear();
    prompter.answers = {true};
    form->btnSil->click();
    EXPECT_EQ(prompter.texts(), QStringList{text::unitDeleteQuestion()});
    EXPECT_EQ(count(QStringLiteral("select count(*) from olcu_birim where BIRIM_ADI = 'KOLİ'")), 0);
}

// Two different reasons keep a brand: a product that uses it, even after a yes, and a no from the
// user for a brand that is free.
TEST_F(ReferenceListsTest, ABrandInUseCannotBeDeletedAndAnsweringNoKeepsIt)
{
    db().exec(QStringLiteral("insert into markalar (MARKA_ADI) values ('ABC'), ('BOŞ')"));
    addProductWith(QStringLiteral("1"), QStringLiteral("URUN_MARKA"), QStringLiteral("ABC"));
    datastore::Dataset &marka = *dm->mqMarka;
    auto form = open<TMarka_Form>(marka);
    ASSERT_TRUE(marka.locate(QStringLiteral("MARKA_ADI"), QStringLiteral("ABC")));
    prompter.answers = {true};
    form->btnSil->click();
    EXPECT_EQ(prompter.last(), text::brandInUse());

    ASSERT_TRUE(marka.locate(QStringLiteral("MARKA_ADI"), QStringLiteral("BOŞ")));
    prompter.answers = {false};
    form->btnSil->click();
    EXPECT_EQ(prompter.last(), text::brandDeleteQuestion());
    // Both brands are counted at the end, so this covers the refused delete and the declined one
    // together.
    EXPECT_EQ(count(QStringLiteral("select count(*) from markalar")), 2);
}

// Changing a rate works like renaming a brand, with a number as the key: products at the old rate
// move and others stay.
TEST_F(ReferenceListsTest, ChangingAVatRateMovesTheProductsOfTheOldRate)
{
    db().exec(QStringLiteral("insert into kdv (KDV_ORAN, KDV_ACIKLAMA) values (18, '%18')"));
    // The last argument is the VAT rate: two products at 18 and one at 10, which must not move.
    addProduct(QStringLiteral("1"), QStringLiteral("A"), 10, 0, 18);
    addProduct(QStringLiteral("2"), QStringLiteral("B"), 10, 0, 18);
    addProduct(QStringLiteral("3"), QStringLiteral("C"), 10, 0, 10);
    datastore::Dataset &kdv = *dm->mqKdv;
    auto form = open<TKDV_Form>(kdv);
    EXPECT_EQ(form->btnEkle->text(), QStringLiteral("Kdv Ekle"));
    EXPECT_EQ(form->btnDuzelt->text(), QStringLiteral("Kdv Düzelt"));
    // Newest first.
    EXPECT_EQ(kdv.value(QStringLiteral("KDV_ORAN")).toInt(), 18);

    form->btnDuzelt->click();
    ASSERT_TRUE(kdv.isEditing());
    form->KDV_ORAN->setFocus();
    form->KDV_ORAN->selectAll();
    QTest::keyClicks(form->KDV_ORAN, QStringLiteral("20"));
    // Checked before saving, because a spin box may drop or correct typed keys; a wrong value here
    // would make the counts below misleading.
    ASSERT_EQ(form->KDV_ORAN->value(), 20);
    form->btnKaydet->click();
    EXPECT_FALSE(kdv.isEditing());
    EXPECT_EQ(count(QStringLiteral("select count(*) from kdv where KDV_ORAN = 18")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from urunler where URUN_KDV = 20")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from urunler where URUN_KDV = 18")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from urunler where URUN_KDV = 10")), 1);

    // A description alone moves nothing.
    form->btnDuzelt->click();
    test::typeKeys(form->KDV_ACIKLAMA, QStringLiteral(" yeni"));
    form->btnKaydet->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from urunler where URUN_KDV = 20")), 2);
    EXPECT_TRUE(prompter.shown.empty());
}

// Tries the ways to a delete one by one: the button is hidden and disabled, the Delete key in the
// grid does nothing, and the handler itself refuses.
TEST_F(ReferenceListsTest, VatRatesCannotBeDeleted)
{
    datastore::Dataset &kdv = *dm->mqKdv;
    auto form = open<TKDV_Form>(kdv);
    const int before = count(QStringLiteral("select count(*) from kdv"));
    EXPECT_FALSE(form->btnSil->isVisible());
    EXPECT_FALSE(form->btnSil->isEnabled());
    QTest::keyClick(form->findChild<ui::DataGrid *>(), Qt::Key_Delete);
    EXPECT_TRUE(prompter.shown.empty());
    // Called directly, since a hidden button cannot be clicked. The refusal must not depend on the
    // button's state.
    form->btnSilClick();
    EXPECT_EQ(prompter.last(), text::vatNotDeletable());
    EXPECT_EQ(count(QStringLiteral("select count(*) from kdv")), before);
}

TEST_F(ReferenceListsTest, SalespersonNamesAreStoredInTurkishUpperCase)
{
    datastore::Dataset &plasiyer = *dm->mqPlasiyer;
    auto form = open<Tplasiyer_form>(plasiyer);
    form->btnEkle->click();
    // Covers trimming and both Turkish letter pairs: "ışık" becomes "IŞIK" and "inci" becomes
    // "İNCİ". A plain upper-casing would turn the dotted i into a dotless I.
    test::typeKeys(form->PL_AD, QStringLiteral("  ayşe ışık inci "));
    form->btnKaydet->click();
    // No where clause is needed, because the row just added is the only one in the table.
    EXPECT_EQ(scalar(QStringLiteral("select PL_AD from plasiyer")).toString(), QStringLiteral("AYŞE IŞIK İNCİ"));
    EXPECT_EQ(scalar(QStringLiteral("select PL_DURUM from plasiyer")).toString(), text::inUse());
    // The box has to show the stored form too, not the text as it was typed.
    EXPECT_EQ(form->PL_AD->text(), QStringLiteral("AYŞE IŞIK İNCİ"));

    // No usage test: a salesperson goes after the question.
    prompter.answers = {true};
    form->btnSil->click();
    EXPECT_EQ(prompter.texts(), QStringList{text::salespersonDeleteQuestion()});
    EXPECT_EQ(count(QStringLiteral("select count(*) from plasiyer")), 0);
}

TEST_F(ReferenceListsTest, AnEmptyNameIsRefusedAndNothingIsSaved)
{
    datastore::Dataset &birim = *dm->mqBirim;
    auto form = open<TBirim_Form>(birim);
    // Compared with a count taken first, so the test does not depend on units that are already in
    // the table.
    const int before = count(QStringLiteral("select count(*) from olcu_birim"));
    form->btnEkle->click();
    // Three blanks count as empty, so the test for an empty name must look at the trimmed text.
    test::typeKeys(form->BIRIM_ADI, QStringLiteral("   "));
    form->btnKaydet->click();
    EXPECT_EQ(prompter.last(), text::unitNameEmpty());
    // The refused row stays open so that the user can correct it; only giving up the edit discards
    // it.
    EXPECT_TRUE(birim.isEditing());
    form->btnVazgec->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from olcu_birim")), before);
}

TEST_F(ReferenceListsTest, GirisStartsOnTheGivenNameAndReturnsTheNameCurrentAtClose)
{
    db().exec(QStringLiteral("insert into markalar (MARKA_ADI) values ('ABC'), ('DEF'), ('GHI')"));
    // The dataset is closed on purpose: Giris has to work without the caller opening it.
    dm->mqMarka->close();
    TMarka_Form form(context());
    QString startedOn;
    // Giris blocks until the window closes, so the steps are queued beforehand and run in its
    // event loop. Without them the call would not return.
    QTimer::singleShot(0, &form, [&] {
        startedOn = form.MARKA_ADI->text();
        // Moves from "DEF" to "GHI", so the result can be told apart from the name that was passed
        // in.
        dm->mqMarka->next();
        form.btnKapat->click();
    });
    QString result;
    form.Giris(QStringLiteral("DEF"), result);
    EXPECT_EQ(startedOn, QStringLiteral("DEF"));
    EXPECT_EQ(result, QStringLiteral("GHI"));

    // An empty list gives an empty name.
    db().exec(QStringLiteral("delete from markalar"));
    dm->mqMarka->refresh();
    QTimer::singleShot(0, &form, [&] { form.btnKapat->click(); });
    // `result` still holds "GHI" from the first call, so an empty value shows that Giris
    // overwrites it even when there is no row.
    form.Giris(QStringLiteral("ABC"), result);
    EXPECT_TRUE(result.isEmpty());
}

} // namespace
} // namespace zelvio::reference
