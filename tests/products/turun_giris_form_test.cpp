/*
 * Drives the product card in its insert, edit and browse modes and checks the boxes, the messages,
 * the stored row and the photo files. One form is built per test and opened as often as needed;
 * edit and browse work on the current row of the shared product query, so tests place that query
 * first. Typing goes through key events, while button handlers are often called directly. The
 * lookup tests at the end add an HTTP server on the same thread, reached through an address
 * written to the settings file, and look at what the card sent and how it handled the reply.
 */
#include "products/turun_giris_form.h"

#include "products/barcode_lookup.h"
#include "products/barcode_match_form.h"
#include "products/products_texts.h"

#include "barcode/barcode_kind.h"
#include "context_test.h"
#include "datastore/dataset.h"
#include "loopback_http_server.h"
#include "session/app_context.h"
#include "settings/flag_list.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace zelvio::products {
namespace {

using Mode = TurunGiris_Form::Mode;

// Holds the card under test, built but not shown: each test picks the mode with open().
class ProductCardTest : public test::ContextTest {
protected:
    void SetUp() override
    {
        // The context and the login have to exist before the form is built on them.
        ContextTest::SetUp();
        testContext().logIn(QStringLiteral("ayşe"));
        form = std::make_unique<TurunGiris_Form>(context());
    }
    void TearDown() override
    {
        // The form goes before the context it was built on, as in the list tests.
        form.reset();
        ContextTest::TearDown();
    }

    // May be called again on the same form once the card is closed. Edit and Browse show the row
    // products() stands on, so that row has to be located first.
    void open(Mode mode)
    {
        form->start(mode);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // The query the card itself edits. Its position and editing state are therefore the card's as
    // well.
    datastore::Dataset &products() { return *dm->mqUrunler; }
    int productCount() { return scalar(QStringLiteral("select count(*) from urunler")).toInt(); }
    // A column name cannot be bound as a parameter, so it is joined into the statement; the
    // barcode is bound.
    QVariant column(const QString &barcode, const QString &name)
    {
        return scalar(QStringLiteral("select ") + name + QStringLiteral(" from urunler where URUN_BARKOD = :B"),
                      {{QStringLiteral("B"), barcode}});
    }
    // Typing, so the card sees the user's edit.
    void type(QLineEdit *box, const QString &text)
    {
        // Clears the box first, so an empty text leaves it empty.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // Sets both prices because the card refuses to save while either is zero.
    void setPrices(double purchase, double sale)
    {
        form->URUN_ALISFIYAT->setValue(purchase);
        form->URUN_SATISFIYAT->setValue(sale);
    }
    // Works on a copy and applies it as a whole, so a running card meets the new settings the way
    // it would after a change in the program.
    void changeSettings(const std::function<void(settings::Settings &)> &change)
    {
        settings::Settings s = context().settings().current();
        change(s);
        context().settings().apply(s);
    }
    // Writes a real JPEG outside the program folder. A file that later turns up under foto/ was
    // therefore put there by the card.
    QString pictureFile(const QString &name)
    {
        const QString path = QDir(m_pictures.path()).filePath(name);
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }
    QString photoPath(const QString &name) { return QDir(programDir()).filePath(QStringLiteral("foto/") + name); }

    std::unique_ptr<TurunGiris_Form> form;

private:
    // Deletes the source pictures together with the fixture.
    QTemporaryDir m_pictures;
};

// A cancelled card may leave no product row, no open transaction and no edit pending on the query.
// The copied photo is the one thing that stays behind.
TEST_F(ProductCardTest, NewProductStartsWithTheDefaultsAndCancelLeavesOnlyThePhoto)
{
    open(Mode::Insert);
    EXPECT_EQ(form->Sayfalar->tabText(0), text::NewCaption);
    // The second page belongs to saved products: it is hidden here and shown when the card is
    // opened in edit mode.
    EXPECT_FALSE(form->Sayfalar->isTabVisible(1));
    EXPECT_TRUE(form->Sayfalar->isTabVisible(2));
    EXPECT_EQ(form->URUN_DURUM->currentText(), text::Active);
    EXPECT_EQ(form->URUN_HSTUS->currentText(), text::No);
    EXPECT_EQ(form->URUN_BIRIM->currentText(), QStringLiteral("ADET"));
    EXPECT_EQ(form->URUN_KDV->currentText(), QStringLiteral("KDV %20 (%20)")); // newest first
    EXPECT_EQ(form->URUN_KDV->count(), 4);
    EXPECT_TRUE(form->URUN_BARKOD->text().isEmpty());
    EXPECT_TRUE(products().isEditing());
    EXPECT_EQ(db().transactionDepth(), 0); // nothing is held while the user types
    ASSERT_TRUE(form->photoKey().startsWith(QLatin1Char('p')));

    // Queues the answer of the file dialog, which the button asks for through the prompter.
    prompter.files.push_back(pictureFile(QStringLiteral("elma.jpg")));
    form->btnFotoEkleClick();
    EXPECT_EQ(prompter.last(), QStringLiteral("Fotoğraf Ekle"));
    // A copied photo is named after the card's key and the original file, so elma.jpg is stored as
    // the key followed by _elma.jpg. That is how a photo is tied to a product that has no row yet.
    const QString photo = form->photoKey() + QStringLiteral("_elma.jpg");
    EXPECT_TRUE(QFile::exists(photoPath(photo)));
    ASSERT_EQ(form->lstFoto->count(), 1);
    EXPECT_EQ(form->lstFoto->iconSize(), QSize(230, 230));

    type(form->URUN_BARKOD, QStringLiteral("8690000000012"));
    setPrices(10, 15);
    QTest::mouseClick(form->btnVazgec, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    // saved() is how a caller tells a cancelled card from a stored one, since the window is closed
    // either way.
    EXPECT_FALSE(form->saved());
    EXPECT_FALSE(products().isEditing());
    EXPECT_EQ(productCount(), 0);
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_TRUE(QFile::exists(photoPath(photo)));
}

// Follows one card through a refused save, a corrected save and a later edit, so that state left
// over from one step would show in the next.
TEST_F(ProductCardTest, DuplicateBarcodeKeepsTheCardThenSaveAndEditFillTheAuditColumns)
{
    addProduct(QStringLiteral("8690000000012"));
    open(Mode::Insert);
    // The spaces around the code are deliberate: it has to be trimmed before the database compares
    // it, or the duplicate would not be noticed.
    type(form->URUN_BARKOD, QStringLiteral(" 8690000000012 "));
    type(form->URUN_TANIM, QStringLiteral("Elma Suyu"));
    setPrices(10, 15);
    form->btnTamamClick();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.last().startsWith(QStringLiteral("Benzersiz veri kabul eden alana aynı veri tekrar kaydedilemez!")))
        << prompter.last().toStdString();
    // The message was shown after the failed save had ended its transaction, so no locks are held
    // while the user reads it.
    EXPECT_FALSE(prompter.shown.back().inTransaction);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->saved());
    EXPECT_EQ(form->URUN_BARKOD->text(), QStringLiteral("8690000000012")); // trimmed
    EXPECT_EQ(form->URUN_TANIM->text(), QStringLiteral("Elma Suyu"));
    EXPECT_EQ(form->BARKOD_TIP->currentText(), barcode::kind::Ean13);
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(productCount(), 1);

    type(form->URUN_BARKOD, QStringLiteral("8690000000029"));
    EXPECT_TRUE(form->BARKOD_TIP->currentText().isEmpty()); // a changed code loses its kind
    form->btnTamamClick();
    EXPECT_TRUE(form->saved());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(productCount(), 2);
    const QString b = QStringLiteral("8690000000029");
    EXPECT_EQ(column(b, QStringLiteral("URUN_TANIM")).toString(), QStringLiteral("Elma Suyu"));
    // The kind was empty just before the save, so saving worked it out again from the new code.
    EXPECT_EQ(column(b, QStringLiteral("BARKOD_TIP")).toString(), barcode::kind::Ean13);
    EXPECT_EQ(column(b, QStringLiteral("URUN_KDV")).toInt(), 20);
    EXPECT_EQ(column(b, QStringLiteral("URUN_BIRIM")).toString(), QStringLiteral("ADET"));
    EXPECT_EQ(column(b, QStringLiteral("URUN_DURUM")).toString(), text::Active);
    EXPECT_EQ(column(b, QStringLiteral("URUN_HSTUS")).toString(), text::No);
    EXPECT_EQ(util::Money::fromVariant(column(b, QStringLiteral("URUN_SATISFIYAT"))), util::Money::fromInt(15));
    // The key under which photos are stored goes into the row, which lets a later card find them
    // again.
    EXPECT_EQ(column(b, QStringLiteral("UNIGUID")).toString(), form->photoKey());
    // The login was ayşe; the audit columns store the name in Turkish capitals.
    EXPECT_EQ(column(b, QStringLiteral("SYS_EKLEYEN")).toString(), QStringLiteral("AYŞE"));
    // Times come from the test clock, which moves only when told to, so they can be compared
    // exactly.
    EXPECT_EQ(column(b, QStringLiteral("SYS_ETARIH")).toDateTime(), testContext().clock->now());
    EXPECT_TRUE(column(b, QStringLiteral("SYS_DUZELTEN")).isNull());

    // Editing it: the boxes show the row, the audit of the change is written, the rest kept.
    const QString key = form->photoKey();
    ASSERT_TRUE(products().locate(QStringLiteral("URUN_BARKOD"), b));
    // An hour later the time of the change differs from the time of creation, so a card that wrote
    // the old time again would be caught.
    testContext().clock->advanceSeconds(3600);
    open(Mode::Edit);
    EXPECT_EQ(form->Sayfalar->tabText(0), text::EditCaption);
    EXPECT_TRUE(form->Sayfalar->isTabVisible(1));
    EXPECT_EQ(form->URUN_TANIM->text(), QStringLiteral("Elma Suyu"));
    EXPECT_EQ(form->URUN_KDV->currentData().toInt(), 20);
    EXPECT_EQ(form->photoKey(), key);
    type(form->URUN_TANIM, QStringLiteral("Elma Suyu 1L"));
    form->btnTamamClick();
    EXPECT_TRUE(form->saved());
    EXPECT_EQ(column(b, QStringLiteral("URUN_TANIM")).toString(), QStringLiteral("Elma Suyu 1L"));
    EXPECT_EQ(column(b, QStringLiteral("SYS_DUZELTEN")).toString(), QStringLiteral("AYŞE"));
    EXPECT_EQ(column(b, QStringLiteral("SYS_DTARIH")).toDateTime(), testContext().clock->now());
    // An edit fills the columns for the changing user and leaves those for the adding user as they
    // were.
    EXPECT_EQ(column(b, QStringLiteral("SYS_EKLEYEN")).toString(), QStringLiteral("AYŞE"));
    EXPECT_EQ(column(b, QStringLiteral("UNIGUID")).toString(), key);
    EXPECT_EQ(db().transactionDepth(), 0);
}

// The card's save runs inside a transaction that somebody else opened: a refusal may undo only the
// save itself, and a success lasts only if the caller commits.
TEST_F(ProductCardTest, InsideACallersTransactionTheSaveIsPartOfIt)
{
    addProduct(QStringLiteral("8690000000012"));
    {
        datastore::Transaction outer(db());
        // A change made by the caller, used below to see whether its work survives the refused
        // save.
        db().exec(QStringLiteral("update urunler set URUN_TANIM = 'DEĞİŞTİ'"));
        open(Mode::Insert);
        type(form->URUN_BARKOD, QStringLiteral("8690000000012"));
        type(form->URUN_TANIM, QStringLiteral("Elma Suyu"));
        setPrices(10, 15);
        // The refusal waits for the caller's transaction: no box may stand while it is open.
        prompter.allowBoxInTransaction = false;
        form->btnTamamClick();
        EXPECT_TRUE(form->isVisible());
        // The depth is back at 1: the save closed its own level and left the caller's open.
        EXPECT_EQ(db().transactionDepth(), 1);
        // The caller's work survived the refused save.
        EXPECT_EQ(column(QStringLiteral("8690000000012"), QStringLiteral("URUN_TANIM")).toString(),
                  QStringLiteral("DEĞİŞTİ"));
        type(form->URUN_BARKOD, QStringLiteral("8690000000029"));
        form->btnTamamClick();
        // Saved here means stored within the outer transaction; the rollback below still takes the
        // row away.
        EXPECT_TRUE(form->saved());
        EXPECT_EQ(productCount(), 2);
        outer.rollback();
    }
    // Held until the caller's transaction ended, then shown.
    context().transactionAwarePrompter().showHeld();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.last().startsWith(QStringLiteral("Benzersiz veri")));
    // The query took part in a save that has since been rolled back, so it is read again.
    products().refresh();
    // Both effects are gone: the second product, and the caller's DEĞİŞTİ, which is back to ÜRÜN.
    EXPECT_EQ(productCount(), 1);
    EXPECT_EQ(column(QStringLiteral("8690000000012"), QStringLiteral("URUN_TANIM")).toString(), QStringLiteral("ÜRÜN"));
}

TEST_F(ProductCardTest, MinimumStockTakesDigitsAndAClickSelectsAName)
{
    open(Mode::Insert);
    // The letter, the comma and the minus sign are dropped one by one as they are typed, so 1a2,3-
    // leaves 123 and not a fraction or a negative number.
    QTest::keyClicks(form->URUN_RAFNO, QStringLiteral("1a2,3-"));
    EXPECT_EQ(form->URUN_RAFNO->text(), QStringLiteral("123"));
    QTest::keyClick(form->URUN_RAFNO, Qt::Key_Backspace);
    EXPECT_EQ(form->URUN_RAFNO->text(), QStringLiteral("12"));

    // Focus changes take effect only in an active window, and selecting the name depends on the
    // box gaining focus.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->URUN_TANIM->setText(QStringLiteral("Elma Suyu"));
    // Puts the focus elsewhere, so the click really enters the name box.
    form->URUN_BARKOD->setFocus();
    QTest::mouseClick(form->URUN_TANIM, Qt::LeftButton, {}, QPoint(5, 5));
    // Waits instead of checking at once, because the selection may be made only after the click
    // itself has been handled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->URUN_TANIM->hasSelectedText(); }, 1000));
    EXPECT_EQ(form->URUN_TANIM->selectedText(), QStringLiteral("Elma Suyu"));
}

TEST_F(ProductCardTest, NameAndPricesAreCheckedBeforeAnythingIsWritten)
{
    open(Mode::Insert);
    type(form->URUN_BARKOD, QStringLiteral("8690000000012"));
    // With a good barcode and good prices the name is the only thing left to refuse.
    setPrices(10, 15);
    // Top down as the boxes are laid out; each refusal keeps the card open on the box to fill.
    for (const char *blank : {"", "   "}) {
        type(form->URUN_TANIM, QString::fromLatin1(blank));
        form->btnTamamClick();
        EXPECT_EQ(prompter.last(), text::NoNameMessage) << '"' << blank << '"';
        // Asks the form for its own focus widget, which is right even when the window is not the
        // active one.
        EXPECT_EQ(form->focusWidget(), form->URUN_TANIM);
    }
    type(form->URUN_TANIM, QStringLiteral("Elma Suyu"));
    // The sale price stays valid, so the message can only be about the purchase price; the next
    // step turns this round.
    setPrices(0, 15);
    form->btnTamamClick();
    EXPECT_EQ(prompter.last(), text::NoPurchasePriceMessage);
    setPrices(10, 0);
    form->btnTamamClick();
    EXPECT_EQ(prompter.last(), text::NoSalePriceMessage);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(productCount(), 0);
}

// A scanner types the code and sends Enter: the code is read, and what is typed next is the name.
// Tab goes from box to box as they are laid out, past the small buttons beside them.
TEST_F(ProductCardTest, ScannerEnterInTheBarcodeBoxMovesToTheNameAndTabFollowsTheBoxes)
{
    open(Mode::Insert);
    // Real focus moves are checked here through QApplication::focusWidget(), which needs an active
    // window.
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->URUN_BARKOD->setFocus();
    QTest::keyClicks(form->URUN_BARKOD, QStringLiteral("8690000000012"));
    QTest::keyClick(form->URUN_BARKOD, Qt::Key_Return);
    EXPECT_EQ(form->BARKOD_TIP->currentText(), barcode::kind::Ean13);
    // Asserted because the next keys go to whatever has the focus; in another box they would be
    // typed into the wrong field.
    ASSERT_EQ(QApplication::focusWidget(), form->URUN_TANIM);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Elma Suyu"));
    EXPECT_EQ(form->URUN_TANIM->text(), QStringLiteral("Elma Suyu"));
    // Enter in a dialog often presses its default button. Here it must neither save nor close the
    // card.
    EXPECT_TRUE(form->isVisible());

    // The expected path in layout order. The buttons beside the boxes are left out, so stopping at
    // one of them fails the comparison.
    const std::vector<QWidget *> boxes{form->URUN_BARKOD,    form->URUN_TANIM,  form->URUN_KDV,   form->BARKOD_TIP,
                                       form->URUN_RAFNO,     form->URUN_ALISFIYAT, form->URUN_SATISFIYAT,
                                       form->URUN_MARKA,     form->URUN_DURUM,  form->URUN_OZELKOD, form->URUN_HSTUS,
                                       form->URUN_MIKTAR,    form->URUN_BIRIM};
    form->URUN_BARKOD->setFocus(Qt::TabFocusReason);
    // Box 0 already has the focus. Each Tab is sent to the box that has it now, so one wrong stop
    // shifts the comparisons after it.
    for (size_t i = 1; i < boxes.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), boxes[i]) << "after " << boxes[i - 1]->objectName().toStdString() << " came "
                                                         << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    }
}

TEST_F(ProductCardTest, ScalePrefixOnLeavingTheBarcodeBox)
{
    // Six digits follow the prefix 27, so the short code has 2 + 6 = 8 digits.
    db().exec(QStringLiteral("insert into nonplu_setup (NPLU_NO, NPLU_BARKODTIP, NPLU_PLUBOYUT, NPLU_FMBOYUT, NPLU_FMTURU) "
                             "values ('27', 'EAN-13', 6, 5, 'Miktar')"));
    open(Mode::Insert);
    // Seven digits are one too few. The card says so, leaves the kind empty and keeps the text for
    // correction.
    type(form->URUN_BARKOD, QStringLiteral("2712345"));
    form->eBarkodExit();
    EXPECT_EQ(prompter.last(), text::ScaleLengthMessage);
    EXPECT_TRUE(form->BARKOD_TIP->currentText().isEmpty());
    EXPECT_EQ(form->URUN_BARKOD->text(), QStringLiteral("2712345"));

    // The first 8 digits, 27123456, are kept as the product's code and the remaining 01250 is cut
    // off.
    type(form->URUN_BARKOD, QStringLiteral("2712345601250"));
    form->eBarkodExit();
    EXPECT_EQ(form->BARKOD_TIP->currentText(), barcode::kind::NonPlu);
    EXPECT_EQ(form->URUN_BARKOD->text(), QStringLiteral("27123456"));

    // No scale prefix: a short digit code is filled to six places in the box itself.
    type(form->URUN_BARKOD, QStringLiteral("123"));
    form->eBarkodExit();
    EXPECT_EQ(form->BARKOD_TIP->currentText(), barcode::kind::Article);
    EXPECT_EQ(form->URUN_BARKOD->text(), QStringLiteral("000123"));
}

// The button offers the highest article code plus one, here 000123 + 1.
TEST_F(ProductCardTest, EllipsisProposesTheNextArticleCode)
{
    const int id = addProduct(QStringLiteral("000123"));
    db().exec(QStringLiteral("update urunler set BARKOD_TIP = :K where URUN_ID = :I"),
              {{QStringLiteral("K"), barcode::kind::Article}, {QStringLiteral("I"), id}});
    open(Mode::Insert);
    form->btnYeniKodClick();
    EXPECT_EQ(form->URUN_BARKOD->text(), QStringLiteral("000124"));
    // The proposal is selected as a whole, so a scan or typing replaces it instead of being added
    // to it.
    EXPECT_EQ(form->URUN_BARKOD->selectedText(), QStringLiteral("000124"));

    // Not for a code of another kind, nor when the shop's own codes are switched off.
    type(form->URUN_BARKOD, QStringLiteral("8690000000012"));
    // Leaving the box gives the code its kind, and that kind is what makes the button leave it
    // alone.
    form->eBarkodExit();
    form->btnYeniKodClick();
    EXPECT_EQ(form->URUN_BARKOD->text(), QStringLiteral("8690000000012"));
    changeSettings([](settings::Settings &s) { s.flags.setState(settings::flag::NoInStoreBarcodes, settings::CheckState::Checked); });
    // An empty box would normally get a proposal, so after this only the setting can be the reason
    // for none.
    type(form->URUN_BARKOD, QString());
    form->btnYeniKodClick();
    EXPECT_TRUE(form->URUN_BARKOD->text().isEmpty());
}

TEST_F(ProductCardTest, SalePriceFromTheMargin)
{
    open(Mode::Insert);
    form->btnKarMarjiClick();
    EXPECT_EQ(prompter.last(), text::NoMarginMessage);
    // The card is already open: the margin is read when the button is pressed, not when the card
    // starts.
    changeSettings([](settings::Settings &s) { s.profitMargin = util::Rate::fromInt(25); });
    form->btnKarMarjiClick();
    EXPECT_EQ(prompter.last(), text::NoPurchasePriceForMargin);
    form->URUN_ALISFIYAT->setValue(10);
    form->btnKarMarjiClick();
    EXPECT_DOUBLE_EQ(form->URUN_SATISFIYAT->value(), 15.0);
    // Chosen by its rate and not by its text, so the wording of the entry does not matter here.
    form->URUN_KDV->setCurrentIndex(form->URUN_KDV->findData(0));
    form->btnKarMarjiClick();
    EXPECT_DOUBLE_EQ(form->URUN_SATISFIYAT->value(), 12.5);
    // The two refusals are the only boxes; a calculated price is filled in without a message.
    EXPECT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(form->btnKarMarji->toolTip(), text::MarginHint);
}

// An entry out of use may not be chosen for a new product, but dropping it from a product that has
// it would change that product's unit on the next save.
TEST_F(ProductCardTest, UnitOutOfUseStaysOnlyOnTheProductThatHasIt)
{
    db().exec(QStringLiteral("insert into olcu_birim (BIRIM_ADI, BIRIM_DURUM) values ('KOLİ', 'Kullanım Dışı')"));
    const int id = addProduct(QStringLiteral("8690000000012"));
    db().exec(QStringLiteral("update urunler set URUN_BIRIM = 'KOLİ' where URUN_ID = :I"), {{QStringLiteral("I"), id}});

    open(Mode::Insert);
    EXPECT_EQ(form->URUN_BIRIM->findText(QStringLiteral("KOLİ")), -1);
    // Ends the pending insert, so the query can be moved to another row.
    form->btnVazgecClick();

    ASSERT_TRUE(products().locate(QStringLiteral("URUN_ID"), id));
    open(Mode::Edit);
    EXPECT_EQ(form->URUN_BIRIM->currentText(), QStringLiteral("KOLİ"));
    // ADET, KG and the product's own KOLİ.
    EXPECT_EQ(form->URUN_BIRIM->count(), 3);
    form->btnVazgecClick();
    EXPECT_FALSE(products().isEditing());
}

TEST_F(ProductCardTest, BrowseShowsWithoutEditingAndStockFlagLocksTheStockBox)
{
    const int id = addProduct(QStringLiteral("8690000000012"), QStringLiteral("Elma"), 12.5, 7.25);
    db().exec(QStringLiteral("update urunler set URUN_OZELLIK = '(MEMO)' where URUN_ID = :I"), {{QStringLiteral("I"), id}});
    // No earlier card has opened the query in this test, so it is opened before a row is located.
    products().open();
    ASSERT_TRUE(products().locate(QStringLiteral("URUN_ID"), id));
    open(Mode::Browse);
    EXPECT_EQ(form->windowTitle(), text::BrowseCaption);
    EXPECT_FALSE(form->PanelGiris->isEnabled());
    // isHidden() tells whether the button itself was hidden, whatever the state of the window
    // around it.
    EXPECT_TRUE(form->btnTamam->isHidden());
    EXPECT_EQ(form->btnVazgec->text(), QStringLiteral("Kapat"));
    EXPECT_EQ(form->URUN_TANIM->text(), QStringLiteral("Elma"));
    EXPECT_DOUBLE_EQ(form->URUN_MIKTAR->value(), 7.25);
    // The text (MEMO) in this column is treated as no description and is not shown.
    EXPECT_TRUE(form->URUN_OZELLIK->toPlainText().isEmpty());
    EXPECT_FALSE(products().isEditing());
    form->btnVazgecClick();

    // The setting is changed between two openings; the card takes it over when it starts again.
    changeSettings([](settings::Settings &s) { s.flags.setState(settings::flag::StockFieldReadOnly, settings::CheckState::Checked); });
    open(Mode::Edit);
    EXPECT_FALSE(form->URUN_MIKTAR->isEnabled());
    // The flag locks the stock box alone and leaves the rest of the card open for editing.
    EXPECT_TRUE(form->URUN_TANIM->isEnabled());
    form->btnBarkodOlusturClick();
    EXPECT_EQ(prompter.last(), text::NotInThisVersion);
    form->btnVazgecClick();
}

TEST_F(ProductCardTest, BrandButtonTakesTheNameChosenInTheBrandWindow)
{
    db().exec(QStringLiteral("insert into markalar (MARKA_ADI, MARKA_DURUM) values ('ABC', 'Kullanımda')"));
    // Starts with a value that is no brand, so a picker that was not called would be noticed.
    QString askedWith = QStringLiteral("-");
    form->setBrandPicker([&](const QString &current) {
        askedWith = current;
        // The new brand is added while the picker runs, as a user might do in the brand window.
        // The card can select it only if it reads the list again afterwards.
        db().exec(QStringLiteral("insert into markalar (MARKA_ADI, MARKA_DURUM) values ('YENİ MARKA', 'Kullanımda')"));
        return QStringLiteral("YENİ MARKA");
    });
    open(Mode::Insert);
    form->URUN_MARKA->setCurrentIndex(form->URUN_MARKA->findText(QStringLiteral("ABC")));
    form->btnMarkaClick();
    EXPECT_EQ(askedWith, QStringLiteral("ABC"));
    EXPECT_EQ(form->URUN_MARKA->currentText(), QStringLiteral("YENİ MARKA"));
    // Nothing chosen: the list is read again and keeps its selection.
    form->setBrandPicker([](const QString &) { return QString(); });
    // An empty answer counts as nothing chosen. Both brands are still offered and the selection
    // survives the reload.
    form->btnMarkaClick();
    EXPECT_EQ(form->URUN_MARKA->currentText(), QStringLiteral("YENİ MARKA"));
    EXPECT_EQ(form->URUN_MARKA->count(), 2);
}

TEST_F(ProductCardTest, RemovingAPhotoDeletesItsFile)
{
    open(Mode::Insert);
    // Each click takes one queued file, so two files need two clicks.
    prompter.files.push_back(pictureFile(QStringLiteral("a.jpg")));
    prompter.files.push_back(pictureFile(QStringLiteral("b.jpeg")));
    form->btnFotoEkleClick();
    form->btnFotoEkleClick();
    ASSERT_EQ(form->lstFoto->count(), 2);
    EXPECT_EQ(prompter.shown.size(), 2u);
    form->lstFoto->setCurrentRow(0);
    // The item keeps the stored file name in its user data. It is read before the removal because
    // the item is gone afterwards.
    const QString first = form->lstFoto->currentItem()->data(Qt::UserRole).toString();
    form->btnFotoKaldirClick();
    EXPECT_FALSE(QFile::exists(photoPath(first)));
    EXPECT_EQ(form->lstFoto->count(), 1);
    // Only the other photo is left in the folder, so removing one neither deletes too much nor
    // leaves a copy behind.
    EXPECT_EQ(QDir(QDir(programDir()).filePath(QStringLiteral("foto"))).entryList(QDir::Files).size(), 1);
}

// The online lookup, against a loopback service.
class ProductLookupTest : public ProductCardTest {
protected:
    void SetUp() override
    {
        // The base class builds the form first. The address is written only afterwards, so the
        // card has to read it when it looks a code up.
        ProductCardTest::SetUp();
        ASSERT_TRUE(server.listening);
        configure(server.address());
        form->setLookupTimeout(2000);
    }
    // Points the card at a service. Both files are truncated on opening, so a later call replaces
    // the address, and they are flushed and closed when the function ends.
    void configure(const QString &address)
    {
        QFile ini(QDir(programDir()).filePath(QStringLiteral("Parametreler.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[BarkodServisi]\r\nAdres=" + address.toUtf8() + "\r\n");
        QFile key(QDir(programDir()).filePath(QStringLiteral("BarkodServisi.anahtar")));
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        // The line break is deliberate: the pin expected further down is computed without it, so
        // it has to be dropped on reading.
        key.write("gizli\n");
    }
    // Types the code and then calls the handler for leaving the box, which makes the lookup
    // independent of real focus changes.
    void scan(const QString &code)
    {
        type(form->URUN_BARKOD, code);
        form->eBarkodExit();
    }
    // The match window is modal and the request waits in a loop of its own: the test acts once the
    // window is up.
    void whenMatchWindowShows(std::function<void(TBarkodEslestir_Form *)> act)
    {
        // Owned by the form, so the timer goes with it if the window does not appear.
        auto *timer = new QTimer(form.get());
        timer->setInterval(10);
        // `act` is copied into the handler because this function returns long before the timer
        // fires.
        QObject::connect(timer, &QTimer::timeout, [timer, act] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *window = qobject_cast<TBarkodEslestir_Form *>(w);
                if (window && window->isVisible()) {
                    // Stopped before acting: `act` may run events of its own, and a further tick
                    // would find the same window and act twice. The timer is deleted later because
                    // its own signal is still being handled.
                    timer->stop();
                    timer->deleteLater();
                    act(window);
                    return;
                }
            }
        });
        timer->start();
    }
    // What a failed lookup leaves behind: name and price empty, the VAT rate at its default of 20,
    // the card open, and a title that no longer reads as the plain caption.
    void expectBoxesUntouched()
    {
        EXPECT_TRUE(form->URUN_TANIM->text().isEmpty());
        EXPECT_DOUBLE_EQ(form->URUN_SATISFIYAT->value(), 0.0);
        EXPECT_EQ(form->URUN_KDV->currentData().toInt(), 20);
        EXPECT_NE(form->windowTitle(), text::NewCaption);
        EXPECT_TRUE(form->isVisible());
    }

    // Runs on the test's own thread and answers while the card waits for the reply.
    test::LoopbackHttpServer server;
};

TEST_F(ProductLookupTest, TwoMatchesFillTheMatchWindowAndTheChosenOneFillsTheCard)
{
    // After OK and the number of matches come five fields for each: barcode, name, price, date and
    // VAT rate. The second match has the price 0 and the rate %7 to cover what the card cannot
    // use.
    server.replyBody = QByteArray("OK|2|8690000000012|Elma Suyu|12.50|01.01.2024|10|"
                                  "8690000000012|Elma Suyu 1L|0|02.01.2024|%7|");
    open(Mode::Insert);
    QStringList cards;
    bool seen = false;
    // The lambda works on local variables by reference. That holds because scan() returns only
    // after the match window has been closed.
    whenMatchWindowShows([&](TBarkodEslestir_Form *window) {
        seen = true;
        for (int i = 0; i < window->lstKartlar->count(); ++i)
            cards << window->lstKartlar->item(i)->text();
        window->lstKartlar->setCurrentRow(0);
        window->btnTamam->click();
    });
    scan(QStringLiteral("8690000000012"));
    // Asserted first: without the window the list of cards would be empty and the checks below
    // would say nothing useful.
    ASSERT_TRUE(seen);
    ASSERT_EQ(cards.size(), 2);
    EXPECT_TRUE(cards[0].contains(QStringLiteral("Ürün Adı: Elma Suyu\n")));
    EXPECT_TRUE(cards[0].contains(QStringLiteral("Satış Fiyatı (Tahmini): 12,50")));
    EXPECT_TRUE(cards[1].contains(QStringLiteral("Fiyat Güncelleme Tarihi: 02.01.2024")));
    EXPECT_EQ(form->URUN_TANIM->text(), QStringLiteral("Elma Suyu"));
    EXPECT_DOUBLE_EQ(form->URUN_SATISFIYAT->value(), 12.5);
    // The rate 10 is found among the card's VAT entries, so the selection moves away from the
    // default of 20.
    EXPECT_EQ(form->URUN_KDV->currentData().toInt(), 10);
    EXPECT_EQ(form->windowTitle(), text::NewCaption);

    // The request: a form post to gelen.php with the service's headers, pin first, then the code.
    ASSERT_EQ(server.requests.size(), 1u);
    const auto &r = server.requests[0];
    EXPECT_EQ(r.method, QByteArray("POST"));
    EXPECT_EQ(r.path, QByteArray("/gelen.php"));
    EXPECT_EQ(r.header("Content-Type"), QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
    EXPECT_EQ(r.header("User-Agent"), QByteArray("Zelvio"));
    EXPECT_EQ(r.header("Referer"), (server.address() + QStringLiteral("gelen.php")).toUtf8());
    // The pin depends on the date, and the test clock gives the same day to the card and to this
    // comparison. The body is compared as a whole, so an extra field would fail too.
    EXPECT_EQ(r.body, "pin=" + dailyToken(testContext().clock->now().date(), "gizli").toLatin1() + "&num=8690000000012");

    // The second card has no price and a rate no entry carries: name only, no VAT entry chosen.
    form->setMatchChooser([](const std::vector<LookupMatch> &matches) { return int(matches.size()) - 1; });
    // A price already in the box, to see that a match with the price 0 does not overwrite it.
    form->URUN_SATISFIYAT->setValue(3);
    scan(QStringLiteral("8690000000012"));
    EXPECT_EQ(form->URUN_TANIM->text(), QStringLiteral("Elma Suyu 1L"));
    EXPECT_DOUBLE_EQ(form->URUN_SATISFIYAT->value(), 3.0);
    // The entry for 10 from the first lookup must not stay selected, or the product would be saved
    // with a rate that belongs to another match.
    EXPECT_EQ(form->URUN_KDV->currentIndex(), -1); // none
}

// A failed lookup must not stop the user from entering the product by hand, so it shows no box and
// leaves the fields alone.
TEST_F(ProductLookupTest, FailuresOnlyChangeTheCaption)
{
    // An error text, a reply with no matches, and one that promises two matches but breaks off
    // inside the first.
    const char *replies[] = {"Hata: geçersiz pin", "OK|0|", "OK|2|8690000000012|Elma|"};
    for (const char *reply : replies) {
        server.replyBody = reply;
        // Opened afresh for each reply, so the fields are at their defaults when they are checked.
        open(Mode::Insert);
        scan(QStringLiteral("8690000000012"));
        expectBoxesUntouched();
        form->btnVazgecClick();
    }
    // The server still records the request but does not answer, so the lookup can end only by its
    // time limit, which is shortened to keep the test quick.
    server.silent = true;
    form->setLookupTimeout(300);
    open(Mode::Insert);
    scan(QStringLiteral("8690000000012"));
    expectBoxesUntouched();
    form->btnVazgecClick();
    // Three answered requests and the silent one.
    EXPECT_EQ(server.requests.size(), 4u);

    // An address where nothing listens.
    quint16 port = 0;
    {
        // Listening once gets a port from the system that was free. The server closes at the end
        // of the block, so a connection to that port is then refused.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    configure(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    open(Mode::Insert);
    scan(QStringLiteral("8690000000012"));
    expectBoxesUntouched();
    // Covers all the failures above: none of them produced a message box.
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ProductLookupTest, OnlyNewRetailCodesWithTheFlagOnAreLookedUp)
{
    // If a request were sent by mistake, this reply would count as a failure and change the
    // caption checked at the end.
    server.replyBody = "Hata";
    open(Mode::Insert);
    scan(QStringLiteral("30001237")); // the shop's own EAN-8
    // Becomes the article code 000123, a kind that is not looked up.
    scan(QStringLiteral("123"));
    EXPECT_TRUE(server.requests.empty());
    // The other lookup tests leave this setting alone and do send requests, so it is on unless
    // switched off as here.
    changeSettings([](settings::Settings &s) { s.flags.setState(settings::flag::OnlineBarcodeLookup, settings::CheckState::Unchecked); });
    // The same code is looked up in the tests above, so only the setting can hold it back.
    scan(QStringLiteral("8690000000012"));
    EXPECT_TRUE(server.requests.empty());
    EXPECT_EQ(form->windowTitle(), text::NewCaption);
}

} // namespace
} // namespace zelvio::products
