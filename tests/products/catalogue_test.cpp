/*
 * Drives the product list, its picker mode, the movement window and the record-info window against
 * a test database, and checks both the widgets and the rows left behind. Tests on the list seed
 * products and movements first, then open the window and act through its handlers, keys or mouse.
 * A modal window blocks the call that opens it, so its action is registered with whenModal
 * beforehand. Message boxes go to a scripted prompter: answers are queued before the click and the
 * texts shown are read after it. The audit line rule is tested on its own, without a database.
 */
#include "products/catalogue_rules.h"
#include "products/catalogue_texts.h"
#include "products/tkayit_bilgi_form.h"
#include "products/turun_giris_form.h"
#include "products/turun_hareket_form.h"
#include "products/turunler_form.h"

#include "context_test.h"
#include "modal_window.h"
#include "text_fits.h"
#include "datastore/dataset.h"
#include "session/app_context.h"
#include "ui/data_grid.h"
#include "ui/keyset_model.h"
#include "ui/keyset_view.h"
#include "util/fixed_point.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace zelvio::products {
namespace {

using Role = Turunler_Form::Role;

using test::whenModal;

// Owns one list window and works as a logged-in user. The helpers that use `list` need openList()
// to have run in the same test.
class CatalogueTest : public test::ContextTest {
protected:
    void SetUp() override
    {
        // The base class comes first because the login is made on the context it prepares.
        ContextTest::SetUp();
        testContext().logIn(QStringLiteral("ayşe"));
    }
    void TearDown() override
    {
        // The form was built on context(), so it goes before the base class tears down; in the
        // other order the window would still be alive while its surroundings are dismantled.
        list.reset();
        ContextTest::TearDown();
    }
    // Can be called again in the same test: the new window is built first and then replaces the
    // old one, which is destroyed by the assignment. References and widget pointers taken from the
    // earlier window are dangling after that.
    Turunler_Form &openList(Role role = Role::MainList, const QString &ifind = {})
    {
        list = std::make_unique<Turunler_Form>(context(), role);
        list->start(ifind);
        list->show();
        // Later key and mouse events are sent to real widgets, so the window has to be on screen
        // before the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        return *list;
    }
    // Moves the list to a product by id, so tests do not depend on sort order. A failed ASSERT
    // leaves only this helper, not the calling test, which then goes on with the row that was
    // current before.
    void focusProduct(qint64 id)
    {
        const int row = list->model->rowOfKey(id);
        ASSERT_GE(row, 0);
        list->setCurrentRow(row);
        ASSERT_EQ(list->currentProductId(), id);
    }
    // Books a movement at a unit price of 1. The quantity is bound to both ISLEM_MIKTAR and
    // ISLEM_TUTAR, so 3 pieces give a total of 3. No stock is written here; tests that read
    // stockOf expect it to follow from the inserted rows.
    void addMovement(int productId, const QString &kind, double quantity, const QString &payment = QStringLiteral("Nakit Ödeme"))
    {
        db().exec(QStringLiteral("insert into islem (ISLEM_TARIH, ISLEM_SAAT, ISLEM_TURU, ISLEM_ODEME_TURU, ISLEM_URUNREF, "
                                 "ISLEM_MIKTAR, ISLEM_BIRIMFIYAT, ISLEM_TUTAR) values ('2026-12-01', '10:00:00', :T, :O, :U, :M, 1, :M)"),
                  {{QStringLiteral("T"), kind},
                   {QStringLiteral("O"), payment},
                   {QStringLiteral("U"), productId},
                   {QStringLiteral("M"), quantity}});
    }
    // The statement has to name its one parameter :I, which receives the id.
    int count(const QString &sql, int id)
    {
        return scalar(sql, {{QStringLiteral("I"), id}}).toInt();
    }

    // Null until openList() is called.
    std::unique_ptr<Turunler_Form> list;
};

// Two products with the same kinds of movements are set up and one is deleted, so a delete with
// too wide a condition would show in the counts, stock or button of the other.
TEST_F(CatalogueTest, DeleteRemovesTheMovementsTheProductAndItsQuickSaleButtonInOneGo)
{
    const int gone = addProduct(QStringLiteral("8690000000011"), QStringLiteral("SİLİNECEK"));
    const int kept = addProduct(QStringLiteral("8690000000028"), QStringLiteral("KALACAK"));
    addMovement(gone, QStringLiteral("Alım"), 10);
    addMovement(gone, QStringLiteral("Satış"), 3);
    addMovement(kept, QStringLiteral("Alım"), 5);
    addMovement(kept, QStringLiteral("Satış"), 2);
    // 5 bought less 2 sold leaves 3. Asserted before the delete so that the same figure afterwards
    // means the stock was left alone.
    ASSERT_DOUBLE_EQ(stockOf(kept), 3.0);

    // A bare widget plays the main window. The buttons are its children and are found by object
    // name alone, so the name is the whole link between a product and its button.
    QWidget mainWindow;
    auto *goneButton = new QPushButton(&mainWindow);
    goneButton->setObjectName(quickSaleButtonName(gone));
    auto *keptButton = new QPushButton(&mainWindow);
    keptButton->setObjectName(quickSaleButtonName(kept));
    // Spelled out instead of taken from quickSaleButtonName(), so a change of the naming scheme
    // fails here. Id 7 would give _x7HizliSatTus.
    EXPECT_EQ(goneButton->objectName(), QStringLiteral("_x%1HizliSatTus").arg(gone));

    openList();
    // The list reaches the button only through this callback. It holds mainWindow by reference
    // while the list lives on until TearDown, so it may run only during the test body.
    list->setQuickSaleButtonRemover([&mainWindow](qint64 id) { removeQuickSaleButton(mainWindow, id); });
    focusProduct(gone);

    // "No" deletes nothing.
    prompter.answers.push_back(false);
    list->btnSilClick();
    EXPECT_EQ(prompter.last(), catalogue_text::DeleteQuestion);
    EXPECT_TRUE(prompter.shown.back().defaultNo); // Enter keeps the product and its sales
    EXPECT_EQ(count(QStringLiteral("select count(*) from islem where ISLEM_URUNREF = :I"), gone), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from urunler where URUN_ID = :I"), gone), 1);
    EXPECT_NE(mainWindow.findChild<QWidget *>(quickSaleButtonName(gone)), nullptr);

    prompter.answers.push_back(true);
    list->btnSilClick();
    // One question per click, and no further message after the delete that went through.
    EXPECT_EQ(prompter.texts().size(), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from islem where ISLEM_URUNREF = :I"), gone), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from urunler where URUN_ID = :I"), gone), 0);
    // Looked up straight after the handler returns: a button merely queued for deletion would
    // still be found here.
    EXPECT_EQ(mainWindow.findChild<QWidget *>(quickSaleButtonName(gone)), nullptr);
    // The other product, its movements, its stock and its button are untouched.
    EXPECT_EQ(count(QStringLiteral("select count(*) from islem where ISLEM_URUNREF = :I"), kept), 2);
    EXPECT_DOUBLE_EQ(stockOf(kept), 3.0);
    EXPECT_NE(mainWindow.findChild<QWidget *>(quickSaleButtonName(kept)), nullptr);
    // The list follows.
    EXPECT_EQ(list->model->rowCount(), 1);
    EXPECT_EQ(list->currentProductId(), kept);
    // A session variable keeps its value for the whole connection, so one left set by the delete
    // would affect later statements. IFNULL counts a variable that was not set at all as 0.
    EXPECT_EQ(scalar(QStringLiteral("select IFNULL(@disable_trigger, 0)")).toInt(), 0);
}

// The trigger makes the second of two deletes fail, which is the only way to see whether the first
// one is undone with it.
TEST_F(CatalogueTest, AFailedDeleteKeepsEverything)
{
    const int id = addProduct(QStringLiteral("8690000000011"));
    addMovement(id, QStringLiteral("Alım"), 4);
    // Another till's movement arrives between the two deletes and the product cannot go: the first
    // delete must not stay done on its own.
    db().exec(QStringLiteral("create trigger block_delete before delete on urunler for each row "
                             "signal sqlstate '45000' set message_text = 'blocked'"));
    // Called directly and not through the button, so the exception reaches the test.
    EXPECT_ANY_THROW(deleteProductWithMovements(db(), id));
    // One movement and a stock of 4 are the state before the call: the movement's delete was
    // undone and the stock with it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from islem where ISLEM_URUNREF = :I"), id), 1);
    EXPECT_DOUBLE_EQ(stockOf(id), 4.0);
    // The failed call has to end its own transaction; one left open would swallow whatever this
    // connection does next.
    EXPECT_FALSE(db().inTransaction());
    prompter.texts();
}

// A row is red when a minimum is set and the stock is not above it. With a minimum of 5, stocks of
// 5 and 4 are red and 5.5 is not; with a minimum of 0, a stock of -1 is red and 0.001 is not.
TEST_F(CatalogueTest, RowsAtOrBelowTheMinimumStockAreRed)
{
    struct Case {
        const char *barcode;
        double stock;
        QVariant minimum;
        bool red;
    };
    // A4 has no minimum at all and stays uncoloured even at stock 0, which is different from a
    // minimum of 0.
    const std::vector<Case> cases{{"A1", 5, 5, true},        {"A2", 4, 5, true},  {"A3", 5.5, 5, false},
                                  {"A4", 0, QVariant(), false}, {"A5", -1, 0, true}, {"A6", 0.001, 0, false}};
    for (const Case &c : cases) {
        const int id = addProduct(QString::fromLatin1(c.barcode), QStringLiteral("X"), 1.0, c.stock);
        // URUN_RAFNO is the column that carries the minimum stock. The invalid QVariant of A4 is
        // bound as NULL.
        db().exec(QStringLiteral("update urunler set URUN_RAFNO = :R where URUN_ID = :I"),
                  {{QStringLiteral("R"), c.minimum}, {QStringLiteral("I"), id}});
    }
    openList();
    // Row n is compared with case n. The products all share the name X, so this relies on the list
    // showing them in the order they were added.
    for (int row = 0; row < int(cases.size()); ++row) {
        const QVariant color = list->model->index(row, 1).data(Qt::ForegroundRole);
        // A row that is not red may have no colour at all, so a missing value and a different
        // colour both count as not red.
        EXPECT_EQ(color.isValid() && color.value<QColor>() == QColor(Qt::red), cases[size_t(row)].red)
            << cases[size_t(row)].barcode;
    }
}

// The same key has two meanings depending on the role: a picker hands back the current row and
// closes, the main list ignores it.
TEST_F(CatalogueTest, EnterInAPickerChoosesTheProductAndInTheMainListDoesNothing)
{
    addProduct(QStringLiteral("8690000000011"), QStringLiteral("ARMUT"));
    const int id = addProduct(QStringLiteral("8690000000028"), QStringLiteral("ELMA"), 12.5, 0, 10);
    db().exec(QStringLiteral("update urunler set URUN_OZELKOD = 'OK1', URUN_MARKA = 'BAHÇE', URUN_BIRIM = 'KG' "
                             "where URUN_ID = :I"),
              {{QStringLiteral("I"), id}});

    // A picker opened on the name column, as a report filter opens it.
    returnvalues chosen;
    // Giris() returns only once the picker is closed, so the typing is registered first. ARMUT is
    // there so that ELMA is not the only row: if typing "el" did not search, Enter could return
    // the wrong id.
    whenModal<Turunler_Form>([](Turunler_Form &picker) {
        QTest::keyClicks(picker.grid, QStringLiteral("el"));
        QTest::keyClick(picker.grid, Qt::Key_Return);
    });
    Turunler_Form picker(context(), Role::Picker);
    EXPECT_EQ(picker.Giris(QStringLiteral("URUN_TANIM"), chosen), int(QDialog::Accepted));
    EXPECT_EQ(chosen.mresult, 1);
    EXPECT_EQ(chosen.id, id);
    EXPECT_EQ(chosen.barkod, QStringLiteral("8690000000028"));
    EXPECT_EQ(chosen.tanim, QStringLiteral("ELMA"));
    EXPECT_EQ(chosen.kdv, 10);
    EXPECT_EQ(chosen.birim, QStringLiteral("KG"));
    EXPECT_EQ(chosen.satisFiyat.value<util::Money>(), util::Money::parseDb(u"12.5"));
    // 6.25 is half of the sale price of 12.5 given to addProduct. Both prices are compared as
    // Money read from decimal text, so no binary rounding enters.
    EXPECT_EQ(chosen.alisFiyat.value<util::Money>(), util::Money::parseDb(u"6.25"));
    EXPECT_EQ(chosen.ozel_kod, QStringLiteral("OK1"));
    EXPECT_EQ(chosen.marka, QStringLiteral("BAHÇE"));

    // Closed without a choice: nothing chosen.
    whenModal<Turunler_Form>([](Turunler_Form &picker) { QTest::keyClick(picker.grid, Qt::Key_Escape); });
    // The same `chosen` still holds ELMA from the first run. A rejected picker has to clear it, or
    // a caller looking only at the id would take the old product.
    EXPECT_EQ(picker.Giris({}, chosen), int(QDialog::Rejected));
    EXPECT_EQ(chosen.mresult, 0);
    EXPECT_EQ(chosen.id, 0);

    // The main list: Enter neither chooses nor closes nor opens the card.
    openList();
    focusProduct(id);
    QTest::keyClick(list->grid, Qt::Key_Return);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->chosen().mresult, 0);
    EXPECT_TRUE(prompter.shown.empty());
}

// Goes the whole way round: double-click in the list, edit and save in the card, then the row in
// the database and the same row in the still open list.
TEST_F(CatalogueTest, TheCardEditsTheFocusedProductAndTheListShowsTheSave)
{
    addProduct(QStringLiteral("8690000000011"), QStringLiteral("ARMUT"));
    const int id = addProduct(QStringLiteral("8690000000028"), QStringLiteral("ELMA"));
    openList();
    focusProduct(id);
    whenModal<TurunGiris_Form>([](TurunGiris_Form &card) {
        EXPECT_EQ(card.URUN_TANIM->text(), QStringLiteral("ELMA"));
        // The old name is removed and the new one typed by key events because QLineEdit reports
        // textEdited only for user input, not for setText().
        card.URUN_TANIM->selectAll();
        QTest::keyClick(card.URUN_TANIM, Qt::Key_Delete);
        QTest::keyClicks(card.URUN_TANIM, QStringLiteral("YESIL ELMA"));
        card.btnTamamClick();
    });
    const QModelIndex cell = list->model->index(list->currentRow(), 1);
    // A double-click is a press, a release, then the second press.
    QTest::mousePress(list->grid->viewport(), Qt::LeftButton, {}, list->grid->visualRect(cell).center());
    QTest::mouseRelease(list->grid->viewport(), Qt::LeftButton, {}, list->grid->visualRect(cell).center());
    QTest::mouseDClick(list->grid->viewport(), Qt::LeftButton, {}, list->grid->visualRect(cell).center());
    EXPECT_EQ(scalar(QStringLiteral("select URUN_TANIM from urunler where URUN_ID = :I"), {{QStringLiteral("I"), id}}),
              QVariant(QStringLiteral("YESIL ELMA")));
    // The renamed product keeps the focus although ELMA has become YESIL ELMA and may sort
    // elsewhere.
    EXPECT_EQ(list->currentProductId(), id);
    EXPECT_EQ(list->model->value(list->currentRow(), QStringLiteral("URUN_TANIM")), QVariant(QStringLiteral("YESIL ELMA")));
    // The card never had the whole catalogue in memory.
    EXPECT_EQ(dm->mqUrunler->recordCount(), 1);
}

// The default layout shows every caption whole, and saving a product in the card does not move the
// list sideways.
TEST_F(CatalogueTest, CaptionsAreWholeAndASaveKeepsTheListsSidewaysPosition)
{
    const int id = addProduct(QStringLiteral("8690000000028"), QStringLiteral("ELMA"));
    openList();
    focusProduct(id);
    EXPECT_TRUE(test::headerShowsAll(list->grid->horizontalHeader()));
    for (const QSize &screen : test::tillScreens()) {
        SCOPED_TRACE(std::to_string(screen.width()));
        // A list narrower than its columns, as beside other windows on the screen.
        list->resize(screen.width() / 2, screen.height() / 2);
        // The new size reaches the layout through events; without this the scroll range read next
        // could still belong to the old width.
        QApplication::processEvents();
        QScrollBar *across = list->grid->horizontalScrollBar();
        // With nothing to scroll, the position would be 0 before and after and the comparison
        // below would prove nothing.
        ASSERT_GT(across->maximum(), 0);
        // At the far right the first columns are out of view, so a save that scrolled them back in
        // would change the position.
        across->setValue(across->maximum());
        const int before = across->value();
        whenModal<TurunGiris_Form>([](TurunGiris_Form &card) {
            card.URUN_TANIM->end(false);
            // Each pass appends to the name, ELMA K, then ELMA K K, so there is a real change to
            // save for each screen size.
            QTest::keyClicks(card.URUN_TANIM, QStringLiteral(" K"));
            card.btnTamamClick();
        });
        list->btnDuzeltClick();
        EXPECT_EQ(across->value(), before);
    }
}

TEST_F(CatalogueTest, ANewProductSavedInTheCardIsFocusedInTheList)
{
    addProduct(QStringLiteral("8690000000011"), QStringLiteral("ARMUT"));
    addProduct(QStringLiteral("8690000000035"), QStringLiteral("KİRAZ"));
    openList();
    whenModal<TurunGiris_Form>([](TurunGiris_Form &card) {
        QTest::keyClicks(card.URUN_BARKOD, QStringLiteral("8690000000028"));
        QTest::keyClicks(card.URUN_TANIM, QStringLiteral("ELMA"));
        // The card refuses to save without a purchase and a sale price, so both are filled.
        card.URUN_ALISFIYAT->setValue(5);
        card.URUN_SATISFIYAT->setValue(8);
        card.btnTamamClick();
    });
    list->btnYeniClick();
    const qint64 id = scalar(QStringLiteral("select URUN_ID from urunler where URUN_BARKOD = '8690000000028'")).toLongLong();
    // A missing row would read as 0, so this also proves that the card has saved.
    ASSERT_GT(id, 0);
    EXPECT_EQ(list->model->rowCount(), 3);
    EXPECT_EQ(list->currentProductId(), id);
    // Row 1 lies between ARMUT and KİRAZ: the new product takes its sorted place, whereas one
    // appended at the end would be at row 2.
    EXPECT_EQ(list->currentRow(), 1);
}

TEST_F(CatalogueTest, PermissionsAreAppliedEachTimeTheListIsShown)
{
    addProduct(QStringLiteral("8690000000011"));
    QStringList denied{catalogue_permission::Edit, catalogue_permission::Delete};
    // The callback answers 1 for refused and 2 for allowed. It holds `denied` by reference, so
    // clearing the list later changes the rights without setting a new callback.
    context().session().setPermissionTest([&denied](const QString &path) { return denied.contains(path) ? 1 : 2; });
    openList();
    EXPECT_TRUE(list->btnYeni->isEnabled());
    EXPECT_FALSE(list->btnDuzelt->isEnabled());
    // Only two rights are refused, yet btnIncele and btnBul go off with them and the VAT and stock
    // columns are hidden.
    EXPECT_FALSE(list->btnIncele->isEnabled());
    EXPECT_FALSE(list->btnBul->isEnabled());
    EXPECT_FALSE(list->btnSil->isEnabled());
    EXPECT_TRUE(list->btnHareketler->isEnabled());
    EXPECT_TRUE(list->grid->isColumnHidden(list->model->columnOf(QStringLiteral("URUN_KDV"))));
    EXPECT_TRUE(list->grid->isColumnHidden(list->model->columnOf(QStringLiteral("URUN_MIKTAR"))));
    // A handler reached some other way still asks.
    list->btnSilClick();
    EXPECT_TRUE(prompter.shown.empty());

    // The rights are read again when the window is shown, not only when it is built, so hiding and
    // showing it is enough to pick up the cleared list.
    list->hide();
    denied.clear();
    list->show();
    EXPECT_TRUE(list->btnDuzelt->isEnabled());
    EXPECT_TRUE(list->btnSil->isEnabled());
    EXPECT_FALSE(list->grid->isColumnHidden(list->model->columnOf(QStringLiteral("URUN_KDV"))));

    // Another login's rights apply at once, to the buttons, the menu items and the handlers.
    const QStringList deniedNext{catalogue_permission::New, catalogue_permission::RecordInfo};
    // This time the window stays on screen: the login and the new callback have to reach it
    // without another show.
    testContext().logIn(QStringLiteral("stajyer"));
    context().session().setPermissionTest([deniedNext](const QString &path) { return deniedNext.contains(path) ? 1 : 2; });
    EXPECT_FALSE(list->btnYeni->isEnabled());
    EXPECT_FALSE(list->pmYeni->isEnabled());
    EXPECT_FALSE(list->btnKayitBilgi->isEnabled());
    EXPECT_FALSE(list->pmKayitBilgi->isEnabled());
    EXPECT_TRUE(list->btnSil->isEnabled());
    // Neither the menu item nor a direct call of the handler may open anything: no box is recorded
    // and the list still has its one row.
    list->pmYeni->trigger();
    list->btnKayitBilgiClick();
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(list->model->rowCount(), 1);
}

TEST_F(CatalogueTest, TheLayoutIsKeptInUrunlerIni)
{
    addProduct(QStringLiteral("8690000000011"));
    openList();
    QHeaderView *h = list->grid->horizontalHeader();
    const int brand = list->model->columnOf(QStringLiteral("URUN_MARKA"));
    const int minimum = list->model->columnOf(QStringLiteral("URUN_RAFNO"));
    // The minimum column starts hidden. The test turns both columns to the opposite of their
    // defaults, so a window that merely started afresh could not pass as restored.
    EXPECT_TRUE(h->isSectionHidden(minimum));
    h->setSectionHidden(brand, true);
    h->setSectionHidden(minimum, false);
    h->resizeSection(0, 211);
    // Closing the window is what writes the layout: the file is expected right after this call.
    list->reject();
    ASSERT_TRUE(QFile::exists(QDir(programDir()).filePath(QStringLiteral("urunler.ini"))));

    openList();
    // The earlier header was destroyed with its window, so the pointer has to be fetched again.
    h = list->grid->horizontalHeader();
    EXPECT_TRUE(h->isSectionHidden(brand));
    EXPECT_FALSE(h->isSectionHidden(minimum));
    EXPECT_EQ(h->sectionSize(0), 211);
}

TEST_F(CatalogueTest, RecordCountIsShownWithThousandsSeparators)
{
    // seq_1_to_1234 is a virtual table of MariaDB's sequence engine, so one statement adds 1234
    // products with barcodes B1 to B1234.
    db().exec(QStringLiteral("insert into urunler (URUN_BARKOD, URUN_TANIM) select concat('B', seq), 'X' from seq_1_to_1234"));
    openList();
    list->pmKayitSayisiClick();
    EXPECT_EQ(prompter.last(), QStringLiteral(u"Toplam Kayıt Sayısı: 1.234"));
}

// Of the four movements three belong to `id`. The fourth, on the other product, is there to catch
// a search that forgets which product the window shows.
TEST_F(CatalogueTest, AMovementSearchWithoutHitsSaysSoAndShowsTheFullList)
{
    const int id = addProduct(QStringLiteral("8690000000011"));
    const int other = addProduct(QStringLiteral("8690000000028"));
    addMovement(id, QStringLiteral("Alım"), 10);
    addMovement(id, QStringLiteral("Satış"), 1, QStringLiteral("Kredi Kartı"));
    addMovement(id, QStringLiteral("Satış"), 2);
    addMovement(other, QStringLiteral("Satış İade"), 1);
    TurunHareket_Form form(context());
    form.showAll(id);
    datastore::Dataset &q = *dm->mqUrunHar;
    EXPECT_EQ(q.recordCount(), 3);

    // The condition narrows the product's own movements: one of the three was paid by Kredi Kartı.
    // A search with a hit shows no message.
    EXPECT_TRUE(form.showFound({QStringLiteral("ISLEM_ODEME_TURU in (:P1)")}, {{QStringLiteral("P1"), QStringLiteral("Kredi Kartı")}}));
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_TRUE(prompter.shown.empty());

    // A Satış İade movement does exist, but on the other product, so finding none shows that the
    // search stays within `id`. The refused search then goes back to all three rows instead of
    // leaving an empty grid.
    EXPECT_FALSE(form.showFound({QStringLiteral("ISLEM_TURU in (:P1)")}, {{QStringLiteral("P1"), QStringLiteral("Satış İade")}}));
    EXPECT_EQ(prompter.texts(), QStringList{catalogue_text::NothingFound});
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(form.grid->visibleRowCount(), 3);
}

// Names follow Turkish capitals, so ilker becomes İLKER with the dot kept, where the usual rule
// would give ILKER. An empty user blanks the date and weekday too, even when the date itself is
// valid.
TEST(RecordInfoLine, UserUpperCaseLocalDateTimeAndWeekdayWithComma)
{
    struct Case {
        QVariant user, when;
        const char16_t *name, *dateTime, *weekDay;
    };
    const std::vector<Case> cases{
        {QStringLiteral(u"ayşe"), QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)), u"AYŞE", u"13.12.2026 09:05:07", u"Pazar,"},
        {QStringLiteral(u"ilker"), QDateTime(QDate(2026, 12, 16), QTime(23, 0)), u"İLKER", u"16.12.2026 23:00:00", u"Çarşamba,"},
        {QStringLiteral(u"VELKO"), QDateTime(QDate(2026, 12, 19), QTime(0, 0)), u"VELKO", u"19.12.2026 00:00:00", u"Cumartesi,"},
        {QString(), QDateTime(QDate(2026, 12, 19), QTime(0, 0)), u"", u"", u""},
        {QVariant(), QVariant(), u"", u"", u""},
    };
    for (const Case &c : cases) {
        const AuditLine line = auditLine(c.user, c.when);
        EXPECT_EQ(line.user, QString::fromUtf16(c.name));
        EXPECT_EQ(line.dateTime, QString::fromUtf16(c.dateTime));
        EXPECT_EQ(line.weekDay, QString::fromUtf16(c.weekDay));
    }
}

// Only the columns for the adding user are filled, so the labels of the other half have to stay
// blank.
TEST_F(CatalogueTest, RecordInfoShowsBothHalvesOfTheCurrentRowAndEscCloses)
{
    const int id = addProduct(QStringLiteral("8690000000011"));
    db().exec(QStringLiteral("update urunler set SYS_EKLEYEN = 'mehmet', SYS_ETARIH = '2026-12-14 08:30:00' where URUN_ID = :I"),
              {{QStringLiteral("I"), id}});
    // The record-info window reads whatever row the shared query stands on, so the query is
    // positioned first.
    ASSERT_TRUE(positionProductQuery(*dm->mqUrunler, id));
    TKayitBilgi_Form form;
    form.fill(*dm->mqUrunler);
    EXPECT_EQ(form.lblEkleyen->text(), QStringLiteral("MEHMET"));
    EXPECT_EQ(form.lblETarih->text(), QStringLiteral("14.12.2026 08:30:00"));
    EXPECT_EQ(form.lblEGun->text(), QStringLiteral("Pazartesi,"));
    EXPECT_EQ(form.lblDuzelten->text(), QString());
    EXPECT_EQ(form.lblDGun->text(), QString());
    whenModal<TKayitBilgi_Form>([](TKayitBilgi_Form &f) { QTest::keyClick(&f, Qt::Key_Escape); });
    EXPECT_EQ(form.Giris(*dm->mqUrunler), int(QDialog::Rejected));
}

} // namespace
} // namespace zelvio::products
