// The counter's conveniences on the whole screen with a test database: the held basket (F1), the
// quick-sale keys and the numeric keypad. Sales are recorded through the real payment keys.
#include "app/counter_controller.h"
#include "app/kavrena_form.h"
#include "app/quick_sale_keys.h"
#include "app/sale_controller.h"
#include "app/shell.h"
#include "app/window_registry.h"
#include "backoffice/ui/pdt_envanter_form.h"
#include "counter/basket.h"
#include "counter/ui/form119.h"
#include "db_test.h"
#include "platform/recording_sound_player.h"
#include "counter_shell.h"
#include "program_folder.h"
#include "session/app_context.h"
#include "settings/flag_list.h"

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <utility>

using namespace zelvio;
using util::Money;

namespace {

// Drives the whole counter screen against a test database: products are inserted, scans, key
// presses and mouse clicks go to the form, and the basket, the labels, the status bar and the
// recorded sales are checked afterwards. The tests share the program folder, the prompter that
// collects messages, and the shell with its form, which start() creates anew for each test. The
// folder has to be prepared and cleared before start(), and products have to be marked before the
// quick-sale keys are rebuilt, because the tests look at the keys only after asking for that
// rebuild. One test calls start() a second time to act out a restart on the same files.
class CounterExtrasTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        dir = test::prepareProgramFolder(databaseName);
        QFile::remove(heldFile());
        // Two tests use the photo key p1111 with different files. If p1111_cay.jpg stayed in the
        // folder, the photo strip test would find three pictures where it expects two.
        QDir(QDir(dir).filePath(QStringLiteral("foto"))).removeRecursively();
        start();
    }

    void TearDown() override
    {
        // The shell ends before its files and the database are taken away, so nothing of the
        // program still works on them.
        shell.reset();
        QFile::remove(heldFile());
        QDir(QDir(dir).filePath(QStringLiteral("foto"))).removeRecursively();
        DbTest::TearDown();
    }

    // The program as it starts: a fresh shell on the same folder and database.
    void start()
    {
        // Fills both shell and form, so widget pointers and basket references taken before a
        // second start() must not be used after it.
        test::startCounterShell(shell, form, dir, prompter, &sounds);
        // A fatal assertion inside a helper only returns from that helper. This check keeps
        // start() from going on to use a shell that was not set up.
        ASSERT_FALSE(HasFatalFailure());
        session::LoggedInUser user;
        user.name = QStringLiteral("KASİYER");
        shell->context().session().setUser(user);
        setFlags({settings::flag::SkipChangeWindow});
        shell->counter()->SatisTemizle();
    }

    // The list is the complete set, not an addition: setFlags({HideQuickSaleKeys}) also drops the
    // SkipChangeWindow that start() had set, and an empty list leaves none on.
    void setFlags(std::initializer_list<int> on) { test::setOnlyFlags(*shell, on); }

    // Built from dir on each call, so it is usable only once SetUp has assigned dir.
    QString heldFile() const { return QDir(dir).filePath(QStringLiteral("sakla.sepet")); }
    // Goes through the shell on every call, so after a second start() it gives the new program's
    // basket.
    counter::Basket &basket() { return shell->counter()->basket(); }
    void scan(const QString &code) { test::scanCode(*form, code); }
    void press(Qt::Key k) { test::pressKey(*form, k); }
    // Digits are found by their text and the clear key by its object name, NumClear. The first
    // button that matches either one is taken.
    QPushButton *keypad(const QString &text)
    {
        for (QPushButton *b : form->NumPanel->findChildren<QPushButton *>()) {
            if (b->text() == text || b->objectName() == text)
                return b;
        }
        // ADD_FAILURE rather than an ASSERT macro, since those return without a value and cannot
        // be used in a function that returns a pointer.
        ADD_FAILURE() << "no keypad key " << text.toStdString();
        return nullptr;
    }
    // One click for each character, so "12" presses 1 and then 2 and the pending quantity becomes
    // twelve.
    void keypadKeys(const QString &keys)
    {
        for (const QChar k : keys)
            QTest::mouseClick(keypad(QString(k)), Qt::LeftButton);
    }
    QString status() const { return form->StatusPanel->text(); }
    // Without a photo key the product's UNIGUID is overwritten with an empty value, so an earlier
    // key does not survive. Only the database changes here; the keys on the screen follow when
    // HizliSatisTuslari() is called.
    void markQuickSale(int id, const QString &photoKey = {})
    {
        db().exec(QStringLiteral("update urunler set URUN_HSTUS = 'Evet', UNIGUID = :G where URUN_ID = :ID"),
                  {{QStringLiteral("G"), photoKey.isEmpty() ? QVariant() : QVariant(photoKey)},
                   {QStringLiteral("ID"), id}});
    }
    // The bytes are on disk when this returns, because the local QFile closes itself at the end of
    // the function. The ASSERT ends only this helper, not the calling test.
    void writePhoto(const QString &name, const QByteArray &bytes)
    {
        QDir(dir).mkpath(QStringLiteral("foto"));
        QFile f(QDir(dir).filePath(QStringLiteral("foto/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Sorts by row and then by position within the row, as one reads: a key at x 112, y 0 comes
    // before one at x 0, y 75. The order of keys() itself is therefore not relied on.
    QList<QPushButton *> keysInOrder() const
    {
        QList<QPushButton *> keys = shell->quickSaleKeys()->keys();
        std::sort(keys.begin(), keys.end(), [](QPushButton *a, QPushButton *b) {
            return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
        });
        return keys;
    }

    QString dir;
    // Declared before the shell, which is given its address, so it is destroyed after the shell.
    platform::RecordingSoundPlayer sounds;
    std::unique_ptr<app::Shell> shell;
    // A plain pointer filled in by startCounterShell; the fixture does not delete it.
    app::TKavrena_Form *form = nullptr;
};

// ---- held basket

TEST_F(CounterExtrasTest, AHeldBasketComesBackExactlyAfterAnotherCustomersSale)
{
    addProduct(QStringLiteral("8690000000011"), QStringLiteral("Çay"), 1000.5, 100);
    addProduct(QStringLiteral("8690000000028"), QStringLiteral("Simit"), 1.25, 100);
    addProduct(QStringLiteral("8690000000035"), QStringLiteral("Peynir"), 7.25, 100);
    const int other = addProduct(QStringLiteral("8690000000042"), QStringLiteral("Su"), 10, 100);
    scan(QStringLiteral("8690000000011"));
    // The 3 and the asterisk apply to the next scan only, so Simit gets quantity 3 and Peynir
    // after it is sold singly.
    QTest::keyClicks(form->eBarkod, QStringLiteral("3"));
    QTest::keyClick(form->eBarkod, Qt::Key_Asterisk);
    scan(QStringLiteral("8690000000028"));
    scan(QStringLiteral("8690000000035"));
    basket().discountAmountEntered(Money::fromInt(5));
    // Copies, not references: F1 empties the basket, and these are what the recalled one is
    // compared with.
    const QList<counter::BasketLine> lines = basket().lines();
    const counter::BasketTotals totals = basket().totals();
    const QString total = form->kTopLabel->text();
    const QString usd = form->lUsd->text();
    // 1000,50 + 3 × 1,25 + 7,25 = 1011,50, less the discount of 5 gives 1006,50.
    ASSERT_EQ(total, QStringLiteral("1.006,50"));

    // Holding has to leave a clean counter: no lines, a zero total and no discount, or the next
    // customer would inherit them.
    press(Qt::Key_F1);
    EXPECT_EQ(status(), QStringLiteral("Bekleyen sepet toplamı: 1.006,50 TL"));
    EXPECT_EQ(form->Sepet->model()->rowCount(), 0);
    EXPECT_EQ(form->kTopLabel->text(), QStringLiteral("0,00"));
    EXPECT_EQ(form->sIskonto->value(), 0.0);
    EXPECT_TRUE(form->eBarkod->hasFocus());
    EXPECT_TRUE(QFile::exists(heldFile()));

    // Another customer pays cash without a document.
    scan(QStringLiteral("8690000000042"));
    press(Qt::Key_F2);
    press(Qt::Key_F12);
    const auto sold = db().query(QStringLiteral("select ISLEM_URUNREF, ISLEM_ISKONTO, ISLEM_TUTAR from islem")).rows;
    // One row only: holding a basket records no sale, so the three held lines must not appear
    // here.
    ASSERT_EQ(sold.size(), 1u);
    EXPECT_EQ(sold[0][0].toInt(), other);
    // The held basket's discount of 5 must not have reached the sale made in between.
    EXPECT_TRUE(Money::fromVariant(sold[0][1]).isZero());
    EXPECT_EQ(Money::fromVariant(sold[0][2]), Money::fromInt(10));
    EXPECT_EQ(status(), QStringLiteral("Bekleyen sepet toplamı: 1.006,50 TL"));

    // The same key now recalls, because a basket is held and the counter is empty again after the
    // payment.
    press(Qt::Key_F1);
    // The text after a recall is not the one shown before anything was held, which has a dash
    // after [F1]; both are compared exactly.
    EXPECT_EQ(status(), QStringLiteral("[F1] Sepeti Beklet"));
    ASSERT_EQ(basket().lineCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(basket().line(i).cells, lines[i].cells) << i;
    EXPECT_EQ(basket().totals(), totals);
    EXPECT_EQ(form->kTopLabel->text(), total);
    EXPECT_EQ(form->lUsd->text(), usd);
    EXPECT_EQ(form->sIskonto->value(), 5.0);
    // Column 3 is the quantity; row 1 is Simit, which was entered with 3.
    EXPECT_EQ(form->Sepet->model()->index(1, 3).data().toString(), QStringLiteral("3"));

    // The recalled basket sells like any other, with its discount.
    press(Qt::Key_F3);
    press(Qt::Key_F12);
    Money sum;
    for (const auto &r : db().query(QStringLiteral("select ISLEM_TUTAR from islem where ISLEM_URUNREF <> :O"),
                                    {{QStringLiteral("O"), other}})
                             .rows)
        sum += Money::fromVariant(r[0]);
    // Leaving out the other customer's product, the recorded amounts add up to 1006,50, so the
    // discount is already contained in the amounts of the lines.
    EXPECT_EQ(sum, totals.grandTotal);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(CounterExtrasTest, F1RefusesAnEmptyCounterAndASaleInProgressAndAHeldBasketEndsWithTheProgram)
{
    addProduct(QStringLiteral("8690000000011"), QStringLiteral("Çay"), 4, 100);
    addProduct(QStringLiteral("8690000000028"), QStringLiteral("Simit"), 5, 100);
    // Nothing is in the basket and nothing is held, so there is neither anything to put aside nor
    // anything to bring back.
    press(Qt::Key_F1);
    EXPECT_EQ(prompter.last(), QStringLiteral("Sepet içinde ürün olmadan bu özelliği kullanamazsınız. "));
    EXPECT_EQ(status(), QStringLiteral("[F1] - Sepet Beklet"));

    scan(QStringLiteral("8690000000011"));
    press(Qt::Key_F1);
    // With one basket held and a new sale begun, F1 can neither hold a second basket nor recall
    // the first into this one. It refuses, and both stay as they were: Simit on the counter, 4,00
    // held.
    scan(QStringLiteral("8690000000028"));
    // Cleared so that last() can only return a message caused by the next key press.
    prompter.clear();
    press(Qt::Key_F1);
    EXPECT_EQ(prompter.last(), QStringLiteral("Bekleyen sepeti geri çağırmak için mevcut satışı sonlandırın."));
    ASSERT_EQ(basket().lineCount(), 1);
    EXPECT_EQ(basket().line(0).barcode(), QStringLiteral("8690000000028"));
    EXPECT_EQ(status(), QStringLiteral("Bekleyen sepet toplamı: 4,00 TL"));

    // A new start knows nothing of it, though the file is still there.
    start();
    prompter.clear();
    // The answer is the one for an empty counter, so the file alone does not make a basket count
    // as held; the running program has to know of it.
    press(Qt::Key_F1);
    EXPECT_EQ(prompter.last(), QStringLiteral("Sepet içinde ürün olmadan bu özelliği kullanamazsınız. "));
    EXPECT_TRUE(QFile::exists(heldFile()));
    EXPECT_EQ(basket().lineCount(), 0);
}

// The inventory's warning about unknown codes is about the file loaded in its window: once the window
// closes, the status bar shows again what it showed before (here the held basket's total).
TEST_F(CounterExtrasTest, TheInventoryWarningLeavesTheStatusBarWithItsWindow)
{
    addProduct(QStringLiteral("8690000000011"), QStringLiteral("Çay"), 3, 100);
    scan(QStringLiteral("8690000000011"));
    press(Qt::Key_F1);
    const QString held = status();
    ASSERT_TRUE(held.startsWith(QStringLiteral("Bekleyen sepet toplamı"))) << held.toStdString();

    QTemporaryDir files;
    const QString counted = QDir(files.path()).filePath(QStringLiteral("sayim.txt"));
    QFile f(counted);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One line with a code that no product has, and a quantity of 2, which is enough to raise the
    // warning.
    f.write("9990000000019;2\r\n");
    f.close();
    auto *inventory = shell->windowRegistry().get<backoffice::TPDT_EnvanterForm>(QStringLiteral("TPDT_EnvanterForm"));
    ASSERT_NE(inventory, nullptr);
    // Queued in advance as the prompter's answer when the load button asks for a file.
    prompter.files.push_back(counted);
    QString whileOpen;
    // Giris() does not return until the window is closed, so the steps are queued first and run
    // while it is open. The status has to be read in here, since after the close the old text is
    // back.
    QTimer::singleShot(0, inventory, [&] {
        inventory->btnDosyaYukleClick();
        whileOpen = status();
        inventory->btnVazgecClick();
    });
    inventory->Giris();
    EXPECT_EQ(whileOpen, QStringLiteral("Aktarım dosyasında tanımsız barkodlar mevcut. Log dosyasını kontrol ediniz."));
    EXPECT_EQ(status(), held);
}

TEST_F(CounterExtrasTest, ADamagedHeldFileIsToldAndTheBasketStaysHeld)
{
    addProduct(QStringLiteral("8690000000011"), QStringLiteral("Çay"), 4, 100);
    scan(QStringLiteral("8690000000011"));
    press(Qt::Key_F1);
    QFile f(heldFile());
    // ReadWrite keeps the content; opening with WriteOnly alone would empty the file before it
    // could be measured.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray good = f.readAll();
    // Cuts off the last 20 bytes, so the file still begins correctly and the damage shows only
    // towards its end.
    f.resize(good.size() - 20);
    f.close();

    press(Qt::Key_F1);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.last().startsWith(QStringLiteral("Bekleyen sepet dosyası bozuk")));
    EXPECT_EQ(basket().lineCount(), 0);
    EXPECT_EQ(form->kTopLabel->text(), QStringLiteral("0,00"));
    EXPECT_EQ(status(), QStringLiteral("Bekleyen sepet toplamı: 4,00 TL"));
    // The failed recall has not used up the held basket: its number is still 1, and the status bar
    // still shows its total.
    EXPECT_EQ(shell->counter()->heldBasket().saveOrder(), 1);
}

// ---- quick-sale keys

TEST_F(CounterExtrasTest, QuickSaleKeysOneForEachMarkedProductInNameOrderSellWithThePendingQuantity)
{
    // Inserted out of name order on purpose of the check below: Simit comes first here and last
    // among the keys.
    const int simit = addProduct(QStringLiteral("8690000000011"), QStringLiteral("Simit"), 5, 100);
    const int ayran = addProduct(QStringLiteral("8690000000028"), QStringLiteral("Ayran"), 7, 100);
    addProduct(QStringLiteral("8690000000035"), QStringLiteral("Bal"), 90, 100); // not marked
    // An ampersand in a button or label text normally marks a shortcut letter. The caption
    // expected for this name is plain "Kek".
    const int kek = addProduct(QStringLiteral("8690000000042"), QStringLiteral("K&ek"), 12, 100);
    for (int id : {simit, ayran, kek})
        markQuickSale(id);
    // The key size from the settings; a height that is not a number falls back to 75.
    settings::Settings s = shell->context().settings().current();
    s.keyWidth = QStringLiteral("100");
    s.keyHeight = QStringLiteral("yok");
    shell->context().settings().apply(s);
    shell->quickSaleKeys()->HizliSatisTuslari();

    ASSERT_TRUE(form->hScrollBox->isVisible());
    const QList<QPushButton *> keys = keysInOrder();
    ASSERT_EQ(keys.size(), 3);
    const struct {
        int id;
        const char *barcode;
        const char *caption;
    } expected[] = {{ayran, "8690000000028", "Ayran"}, {kek, "8690000000042", "Kek"}, {simit, "8690000000011", "Simit"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(keys[i]->objectName(), QStringLiteral("_x%1HizliSatTus").arg(expected[i].id));
        EXPECT_EQ(keys[i]->toolTip(), QString::fromLatin1(expected[i].barcode));
        EXPECT_EQ(keys[i]->size(), QSize(100, 75));
        EXPECT_EQ(keys[i]->font().family(), QStringLiteral("Tahoma"));
        auto *caption = keys[i]->findChild<QLabel *>(QStringLiteral("caption"));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), QString::fromLatin1(expected[i].caption));
        EXPECT_TRUE(caption->wordWrap());
    }

    // Keypad 3, then the key: three of that product, through the entry field's Enter.
    keypadKeys(QStringLiteral("3"));
    // keys[1] is Kek, the second by name, so the barcode checked below also proves that the click
    // reached the right product.
    QTest::mouseClick(keys[1], Qt::LeftButton);
    // Waits for the line, as the sale need not be finished when the click returns.
    QTRY_COMPARE(basket().lineCount(), 1);
    EXPECT_EQ(basket().line(0).barcode(), QStringLiteral("8690000000042"));
    EXPECT_EQ(basket().line(0).quantity(), util::Quantity::fromInt(3));
    EXPECT_TRUE(form->eBarkod->text().isEmpty());
    EXPECT_TRUE(form->eBarkod->hasFocus());

    // A rebuild replaces the keys, one per product, and drops a product taken off quick sale.
    db().exec(QStringLiteral("update urunler set URUN_HSTUS = 'Hayır' where URUN_ID = :ID"), {{QStringLiteral("ID"), simit}});
    // Taking the mark off in the database is not enough; the key goes with this rebuild, after
    // which looking it up by id gives null.
    shell->quickSaleKeys()->HizliSatisTuslari();
    EXPECT_EQ(keysInOrder().size(), 2);
    EXPECT_EQ(shell->quickSaleKeys()->key(simit), nullptr);
}

TEST_F(CounterExtrasTest, QuickSaleKeyPhotosAndAnUnreadablePhotoThatStillGetsItsKey)
{
    const int cay = addProduct(QStringLiteral("8690000000011"), QStringLiteral("Çay bardağı"), 5, 100);
    const int kek = addProduct(QStringLiteral("8690000000028"), QStringLiteral("Kek"), 7, 100);
    // Photo files are matched by the product's key at the start of their name: p1111 finds
    // p1111_cay.jpg.
    markQuickSale(cay, QStringLiteral("p1111"));
    markQuickSale(kek, QStringLiteral("p2222"));
    QImage landscape(400, 300, QImage::Format_RGB32);
    landscape.fill(Qt::red);
    QDir(dir).mkpath(QStringLiteral("foto"));
    ASSERT_TRUE(landscape.save(QDir(dir).filePath(QStringLiteral("foto/p1111_cay.jpg")), "JPEG"));
    writePhoto(QStringLiteral("p2222_bozuk.jpg"), QByteArray("this is no picture"));

    shell->quickSaleKeys()->HizliSatisTuslari();
    // One message for the one unreadable file, naming it; the good photo causes none.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.last().contains(QStringLiteral("p2222_bozuk.jpg"))) << prompter.last().toStdString();

    QPushButton *photo = shell->quickSaleKeys()->key(cay);
    ASSERT_NE(photo, nullptr);
    // 400 × 300 on a 112 wide key: 112 × 84, with the white name strip across the bottom.
    EXPECT_EQ(photo->iconSize(), QSize(112, 84));
    const QImage drawn = photo->icon().pixmap(QSize(112, 84)).toImage();
    // Row 80 of 84 lies in the name strip, while the point (56, 20) lies in the photo above it.
    // JPEG does not keep colours exactly, so the red is tested with limits instead of for
    // equality.
    EXPECT_EQ(drawn.pixelColor(0, 80), QColor(Qt::white));
    EXPECT_GT(drawn.pixelColor(56, 20).red(), 200);
    EXPECT_LT(drawn.pixelColor(56, 20).green(), 60);
    // With a photo the name is part of the picture, so there is no caption label, and the
    // accessible name carries the text instead.
    EXPECT_EQ(photo->findChild<QLabel *>(QStringLiteral("caption")), nullptr);
    EXPECT_EQ(photo->accessibleName(), QStringLiteral("Çay bardağı"));
    QPushButton *broken = shell->quickSaleKeys()->key(kek);
    ASSERT_NE(broken, nullptr);
    ASSERT_NE(broken->findChild<QLabel *>(QStringLiteral("caption")), nullptr);
    EXPECT_EQ(broken->findChild<QLabel *>(QStringLiteral("caption"))->text(), QStringLiteral("Kek"));
}

TEST_F(CounterExtrasTest, TheScannedProductsPhotosShowAsAStripOfSmallPictures)
{
    const int cay = addProduct(QStringLiteral("8690000000011"), QStringLiteral("Çay"), 5, 100);
    // Only the photo key is set, not the quick-sale mark: the strip belongs to the scanned product
    // whether or not it has a key.
    db().exec(QStringLiteral("update urunler set UNIGUID = 'p1111' where URUN_ID = :ID"), {{QStringLiteral("ID"), cay}});
    QDir(dir).mkpath(QStringLiteral("foto"));
    for (const auto &[name, color] : {std::pair("foto/p1111_1.png", Qt::red), std::pair("foto/p1111_2.png", Qt::blue)}) {
        QImage picture(400, 200, QImage::Format_RGB32);
        picture.fill(color);
        ASSERT_TRUE(picture.save(QDir(dir).filePath(QString::fromLatin1(name)), "PNG"));
    }
    writePhoto(QStringLiteral("p1111_3.jpg"), QByteArray("this is no picture"));

    scan(QStringLiteral("8690000000011"));
    QListWidget *strip = form->UrunResim;
    ASSERT_EQ(strip->count(), 2); // the file that is no picture is left out
    const QSize side(app::TKavrena_Form::kPhotoSize, app::TKavrena_Form::kPhotoSize);
    const QImage first = strip->item(0)->icon().pixmap(side).toImage();
    // QIcon does not enlarge a pixmap beyond its own size, so a full width here shows that the
    // stored picture really is that wide.
    EXPECT_EQ(first.width(), side.width()); // 400 × 200 made small: 96 × 48
    EXPECT_EQ(first.pixelColor(first.width() / 2, first.height() / 2), QColor(Qt::red));
    EXPECT_EQ(strip->item(1)->toolTip(), QStringLiteral("p1111_2.png"));
    EXPECT_TRUE(prompter.shown.empty());

    // An unknown code empties the strip.
    QTimer::singleShot(0, [this] { shell->counter()->notFoundNotice()->btnKapat->click(); });
    // The notice for an unknown code holds up the scan until it is closed, which is why the click
    // on its button was queued beforehand.
    scan(QStringLiteral("999999"));
    EXPECT_EQ(strip->count(), 0);
}

TEST_F(CounterExtrasTest, TheQuickSaleBoxIsHiddenBySettingOrWithoutMarkedProducts)
{
    addProduct(QStringLiteral("8690000000011"), QStringLiteral("Simit"), 5, 100);
    shell->quickSaleKeys()->HizliSatisTuslari();
    EXPECT_FALSE(form->hScrollBox->isVisible());

    // The test has added a single product, so the highest id is that product's.
    markQuickSale(int(scalar(QStringLiteral("select max(URUN_ID) from urunler")).toInt()));
    shell->quickSaleKeys()->HizliSatisTuslari();
    EXPECT_TRUE(form->hScrollBox->isVisible());

    // The setting wins over the mark: the product is still on quick sale, yet the box is hidden.
    setFlags({settings::flag::HideQuickSaleKeys});
    shell->quickSaleKeys()->HizliSatisTuslari();
    EXPECT_FALSE(form->hScrollBox->isVisible());
}

// The keys wrap to the box's width, also when the box comes back from hidden, and follow the
// splitter when the cashier moves it.
TEST_F(CounterExtrasTest, QuickSaleKeysFollowTheWidthOfTheBox)
{
    for (int i = 0; i < 6; ++i)
        markQuickSale(addProduct(QStringLiteral("869000000010%1").arg(i), QStringLiteral("Ürün %1").arg(i), 5, 100));
    // Built once while hidden and again after the flag is cleared, so the keys are laid out in a
    // box that has just come back and not in one that was visible all along.
    setFlags({settings::flag::HideQuickSaleKeys});
    shell->quickSaleKeys()->HizliSatisTuslari();
    setFlags({});
    // A till's screen (the test platform's own screen is narrower than any till's).
    form->setGeometry(0, 0, 1366, 768);
    // Lets the new window size reach the layout before the splitter is divided up.
    QApplication::processEvents();
    form->cxSplitter2->setSizes({300, 500});
    shell->quickSaleKeys()->HizliSatisTuslari();
    // The number of rows, or -1 when a key reaches past the box's right edge.
    const auto rows = [this] {
        // Keys in one row share the same y, so the number of different values is the number of
        // rows.
        QSet<int> ys;
        for (QPushButton *k : shell->quickSaleKeys()->keys()) {
            if (k->x() + k->width() > form->hScrollBox->viewport()->width())
                return -1;
            ys.insert(k->y());
        }
        return int(ys.size());
    };
    const int wide = rows();
    EXPECT_GT(wide, 0);
    // Fewer rows than the six keys means that at least two stand side by side; the check above
    // rules out the -1 of a key that sticks out.
    EXPECT_LT(wide, 6);

    const int total = form->cxSplitter2->sizes()[0] + form->cxSplitter2->sizes()[1];
    // The box gets 130 pixels. A key is 112 wide by default, so one fits and two, at 224, do not:
    // six keys need six rows.
    form->cxSplitter2->setSizes({total - 130, 130});
    // QSplitter sends this signal when the handle is dragged, not from setSizes(), so the test
    // sends it in the cashier's place.
    Q_EMIT form->cxSplitter2->splitterMoved(total - 130, 1);
    QTRY_COMPARE(rows(), 6);
}

// The keyboard belongs to the entry field: the box hands it back after a click or when the mouse
// leaves it.
TEST_F(CounterExtrasTest, TheQuickSaleBoxLeavesTheKeyboardWithTheEntryField)
{
    for (int i = 0; i < 3; ++i)
        markQuickSale(addProduct(QStringLiteral("86900000001%1").arg(i), QStringLiteral("Ürün %1").arg(i), 5, 100));
    shell->quickSaleKeys()->HizliSatisTuslari();
    QPushButton *last = keysInOrder().back();

    // The focus is first moved away, otherwise the entry field would have it already and the check
    // would prove nothing.
    form->sIskonto->setFocus();
    QTest::mouseClick(form->hScrollBox->widget(), Qt::LeftButton, {}, QPoint(2, 2)); // between the keys
    EXPECT_TRUE(form->eBarkod->hasFocus());
    form->sIskonto->setFocus();
    QEvent leave(QEvent::Leave);
    // Sent to a key and not to the box, since the mouse may leave from either; sendEvent delivers
    // it before returning, so no waiting is needed.
    QApplication::sendEvent(last, &leave);
    EXPECT_TRUE(form->eBarkod->hasFocus());
}

// ---- keypad

TEST_F(CounterExtrasTest, KeypadSetsTheQuantityOfTheNextScan)
{
    addProduct(QStringLiteral("8690000000011"), QStringLiteral("Çay"), 1, 1000);
    addProduct(QStringLiteral("8690000000028"), QStringLiteral("Simit"), 1, 1000);
    addProduct(QStringLiteral("8690000000035"), QStringLiteral("Kek"), 1, 1000);

    keypadKeys(QStringLiteral("12"));
    // Keypad digits show as a bare number, while a quantity typed with the asterisk shows as "3
    // x".
    EXPECT_EQ(form->adetLabel->text(), QStringLiteral("12"));
    EXPECT_TRUE(form->eBarkod->hasFocus());
    scan(QStringLiteral("8690000000011"));

    keypadKeys(QStringLiteral("12"));
    QTest::mouseClick(keypad(QStringLiteral("NumClear")), Qt::LeftButton);
    EXPECT_EQ(form->adetLabel->text(), QString());
    // After the clear key no quantity is pending, so this scan sells one and not twelve.
    scan(QStringLiteral("8690000000028"));

    QTest::keyClicks(form->eBarkod, QStringLiteral("3"));
    QTest::keyClick(form->eBarkod, Qt::Key_Asterisk);
    ASSERT_EQ(form->adetLabel->text(), QStringLiteral("3 x"));
    // The keypad digit replaces the typed quantity: the result is 5, not 35 or 15.
    keypadKeys(QStringLiteral("5"));
    scan(QStringLiteral("8690000000035"));

    ASSERT_EQ(basket().lineCount(), 3);
    EXPECT_EQ(basket().line(0).quantity(), util::Quantity::fromInt(12));
    EXPECT_EQ(basket().line(1).quantity(), util::Quantity::fromInt(1));
    EXPECT_EQ(basket().line(2).quantity(), util::Quantity::fromInt(5));
}

} // namespace
