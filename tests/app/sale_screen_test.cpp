// Whole sales at the counter screen on a test database: products scanned into the entry field, the
// payment and recording keys pressed on the main window, the rows read back from islem.
#include "app/command_registry.h"
#include "app/counter_controller.h"
#include "app/kavrena_form.h"
#include "app/sale_controller.h"
#include "app/shell.h"
#include "counter/ui/paraustu_form.h"
#include "datastore/dm.h"
#include "datastore/mem_table.h"
#include "reportengine/report.h"
#include "reportengine/report_previewer.h"
#include "db_test.h"
#include "counter_shell.h"
#include "program_folder.h"
#include "platform/recording_sound_player.h"
#include "session/app_context.h"
#include "settings/flag_list.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace zelvio;
using util::Money;

namespace {

// Runs each case on a fresh counter: a shell on the test database, a cashier in the session, the
// receipt directed to a PDF file and the change window switched off. Cases act through the main
// window's keys and buttons and judge the outcome by the islem rows, the stock, the prompter and
// the PDF.
class SaleScreenTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        dir = test::prepareProgramFolder(databaseName);
        QDir(dir).mkpath(QStringLiteral("rapor"));
        receiptTemplate = QDir(dir).filePath(QStringLiteral("rapor/fis.fr3"));
        // QFile::copy refuses to overwrite, so an old template has to go first. The fresh copy
        // also restores the file for cases that follow one which deleted it.
        QFile::remove(receiptTemplate);
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZELVIO_SOURCE_DIR "/resources/rapor/fis.fr3"), receiptTemplate));
        receiptPdf = QDir(dir).filePath(QStringLiteral("fis-deneme.pdf"));
        // Without this, a PDF left by an earlier case would look like a receipt printed by the
        // current one.
        QFile::remove(receiptPdf);

        test::startCounterShell(shell, form, dir, prompter, &sounds);
        // A fatal failure inside a helper only leaves the helper. This check stops the set-up
        // before the shell and form are used.
        ASSERT_FALSE(HasFatalFailure());
        session::LoggedInUser user;
        // This name is expected later in SYS_EKLEYEN of the recorded rows.
        user.name = QStringLiteral("KASİYER");
        shell->context().session().setUser(user);
        sale = shell->sale();
        sale->setReceiptFile(receiptPdf);
        // Most cases do not need the change window; those that do switch it back on.
        setFlags({settings::flag::SkipChangeWindow});
        shell->counter()->SatisTemizle();
    }

    void TearDown() override
    {
        // The shell would otherwise live until the fixture is destroyed, which is after the base
        // class has finished its tear-down. form and sale point into it and must not be used from
        // here on.
        shell.reset();
        DbTest::TearDown();
    }

    // Flags that are not listed are switched off, so an empty list brings the change window back.
    void setFlags(std::initializer_list<int> on) { test::setOnlyFlags(*shell, on); }

    void scan(const QString &code) { test::scanCode(*form, code); }
    void press(Qt::Key k) { test::pressKey(*form, k); }
    int basketLines() const { return form->Sepet->model()->rowCount(); }
    qint64 rows() { return scalar(QStringLiteral("select count(*) from islem")).toLongLong(); }
    // Reads the given columns of every row in the order of ISLEM_ID, so r[0] is the row written
    // first and the second index follows the column list.
    QList<QVariantList> islem(const QString &columns)
    {
        QList<QVariantList> out;
        for (const auto &r : db().query(QStringLiteral("select ") + columns + QStringLiteral(" from islem order by ISLEM_ID")).rows)
            out << QVariantList(r.begin(), r.end());
        return out;
    }

    QString dir;
    QString receiptTemplate;
    QString receiptPdf;
    platform::RecordingSoundPlayer sounds;
    std::unique_ptr<app::Shell> shell;
    app::TKavrena_Form *form = nullptr;
    app::SaleController *sale = nullptr;
};

} // namespace

// F2 only chooses the payment; the rows appear with F12. The case follows one sale through both
// steps and then checks that the counter is ready for the next customer.
TEST_F(SaleScreenTest, CashWithoutDocumentRecordsEveryLineAndResetsTheCounter)
{
    const int a = addProduct(QStringLiteral("8690000000011"), QStringLiteral("Çay"), 12.5, 10);
    const int b = addProduct(QStringLiteral("8690000000028"), QStringLiteral("Simit"), 5, 10);
    scan(QStringLiteral("8690000000011"));
    scan(QStringLiteral("8690000000028"));
    ASSERT_EQ(basketLines(), 2);

    press(Qt::Key_F2);
    ASSERT_TRUE(form->panBaski->isVisible());
    EXPECT_EQ(form->panBaski->toolTip(), QStringLiteral("Nakit Ödeme"));
    // Under the pressed button, just below the payment buttons.
    EXPECT_EQ(form->panBaski->x(), form->btnNakit->mapTo(form, QPoint(0, 0)).x());
    // The panel's position is in the form's coordinates, so the button and the payment panel are
    // mapped to the form before comparing.
    EXPECT_EQ(form->panBaski->y(), form->panOdeme->mapTo(form, QPoint(0, form->panOdeme->height())).y());

    press(Qt::Key_F12);
    const auto r = islem(QStringLiteral("ISLEM_TURU, ISLEM_ODEME_TURU, ISLEM_URUNREF, ISLEM_TUTAR, SYS_EKLEYEN, ISLEM_PLASIYER"));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0][0].toString(), QStringLiteral("Satış"));
    EXPECT_EQ(r[0][1].toString(), QStringLiteral("Nakit Ödeme"));
    EXPECT_EQ(r[0][2].toInt(), a);
    EXPECT_EQ(r[1][2].toInt(), b);
    // Compared as Money parsed from text, so no floating-point rounding enters the comparison.
    EXPECT_EQ(Money::fromVariant(r[0][3]), Money::parseDb(QStringLiteral("12.5")));
    EXPECT_EQ(r[0][4].toString(), QStringLiteral("KASİYER"));
    // No salesperson was asked for, because the change window is skipped.
    EXPECT_EQ(r[0][5].toString(), QString());
    // One piece of each product was sold from a stock of 10.
    EXPECT_EQ(stockOf(a), 9.0);
    EXPECT_EQ(stockOf(b), 9.0);
    EXPECT_EQ(basketLines(), 0);
    EXPECT_EQ(form->kTopLabel->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(form->panBaski->isVisible());
    EXPECT_TRUE(form->eBarkod->hasFocus());
    // F12 records without a document, so no receipt file may appear.
    EXPECT_FALSE(QFile::exists(receiptPdf));
    // The payment text stays for the run.
    EXPECT_EQ(sale->paymentText(), QStringLiteral("Nakit Ödeme"));
}

// One receipt: the line prices in scanning order, the discount in whole lira, and the share
// expected in ISLEM_ISKONTO of each row. The shares are text so that they parse to exact kuruş.
struct DiscountCase {
    const char *name;
    std::vector<double> prices;
    int discount;
    std::vector<const char *> shares;
};

class SaleDiscountTest : public SaleScreenTest, public ::testing::WithParamInterface<DiscountCase> {};

// The receipt discount over the rows: equal shares in whole kuruş, the rows adding up exactly to the
// grand total the customer paid.
TEST_P(SaleDiscountTest, CardSaleSpreadsTheDiscount)
{
    const DiscountCase &c = GetParam();
    for (size_t i = 0; i < c.prices.size(); ++i) {
        // The index is padded to two digits, giving 8690000000100, 8690000000101 and so on:
        // thirteen digits, and a different product for each line.
        const QString code = QStringLiteral("86900000001%1").arg(i, 2, 10, QLatin1Char('0'));
        addProduct(code, QStringLiteral("Ürün"), c.prices[i], 10);
        scan(code);
    }
    shell->counter()->basket().discountAmountEntered(Money::fromInt(c.discount));
    // Read before recording, since a recorded sale empties the basket.
    const Money grandTotal = shell->counter()->basket().eGToplam();
    press(Qt::Key_F3);
    press(Qt::Key_F12);
    const auto r = islem(QStringLiteral("ISLEM_ISKONTO, ISLEM_TUTAR, ISLEM_ODEME_TURU"));
    ASSERT_EQ(r.size(), qsizetype(c.shares.size()));
    Money sum;
    for (qsizetype i = 0; i < r.size(); ++i) {
        EXPECT_EQ(Money::fromVariant(r[i][0]), Money::parseDb(QString::fromLatin1(c.shares[size_t(i)]))) << i;
        EXPECT_EQ(r[i][2].toString(), QStringLiteral("Kredi Kartı"));
        sum += Money::fromVariant(r[i][1]);
    }
    // In the three-line case the rows are 1.66, 4.17 and 8.92, together 14.75, which is 24.75 less
    // the discount of 10.
    EXPECT_EQ(sum, grandTotal);
    // Only the first case has two lines. Each bears 10 whatever its price, so the rows become 100
    // - 10 = 90 and 1 - 10 = -9; the negative row is intended, and the sum is still 81.
    if (c.prices.size() == 2) {
        EXPECT_EQ(Money::fromVariant(r[0][1]), Money::fromInt(90));
        EXPECT_EQ(Money::fromVariant(r[1][1]), Money::fromInt(-9));
    }
}

// Ten lira over three lines leaves one kuruş after 3 x 3.33 = 9.99; the first line takes it and
// gets 3.34.
INSTANTIATE_TEST_SUITE_P(Cases, SaleDiscountTest,
                         ::testing::Values(DiscountCase{"TwentyOnHundredAndOne", {100, 1}, 20, {"10", "10"}},
                                           DiscountCase{"TenOnThreeLines", {5, 7.5, 12.25}, 10, {"3.34", "3.33", "3.33"}}),
                         [](const ::testing::TestParamInfo<DiscountCase> &info) { return std::string(info.param.name); });

TEST_F(SaleScreenTest, ReturnModeRecordsAReturnWithoutTheChangeWindowAndPrintsTheReceipt)
{
    setFlags({}); // the change window is on, but a return skips it
    const int a = addProduct(QStringLiteral("8690000000011"), QStringLiteral("Çay"), 12.5, 10);
    scan(QStringLiteral("8690000000011"));
    form->btnSatisIade->click();
    ASSERT_TRUE(sale->returnMode());
    bool changeWindowShown = false;
    QTimer watch;
    // Closes whatever modal window turns up, so that a change window shown by mistake fails the
    // check below instead of blocking the key press for good.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            changeWindowShown = true;
            modal->close();
        }
    });
    watch.start(10);

    // F11 records and prints in one step; no payment key was pressed before it.
    press(Qt::Key_F11);
    EXPECT_FALSE(changeWindowShown);
    EXPECT_EQ(scalar(QStringLiteral("select ISLEM_TURU from islem")).toString(), QStringLiteral("Satış İade"));
    // A return puts the piece back, so 10 becomes 11.
    EXPECT_EQ(stockOf(a), 11.0);
    EXPECT_TRUE(QFile::exists(receiptPdf));
    // The reset lifts the toggle for the next customer.
    EXPECT_FALSE(form->btnSatisIade->isChecked());
    EXPECT_FALSE(sale->returnMode());
}

TEST_F(SaleScreenTest, AFailedRecordingKeepsTheSaleAndTheRetryRecordsEachLineOnce)
{
    for (const char *code : {"8690000000011", "8690000000028", "8690000000035"}) {
        addProduct(QString::fromLatin1(code), QStringLiteral("Ürün"), 10, 10);
        scan(QString::fromLatin1(code));
    }
    // Makes the database refuse the third line only. The first two inserts have succeeded by then,
    // so the rollback has something to undo.
    db().exec(QStringLiteral("alter table islem add constraint deneme_ucuncu check (ISLEM_BARKOD <> '8690000000035')"));
    press(Qt::Key_F2);
    press(Qt::Key_F12);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(basketLines(), 3);
    // Three lines of 10 are still on the counter, so the cashier loses nothing by the failure.
    EXPECT_EQ(form->kTopLabel->text(), QStringLiteral("30,00"));
    // The translated server message first, then the code and text, both after the rollback.
    ASSERT_EQ(prompter.shown.size(), 2u);
    // The prompter notes whether a transaction was open when each box appeared. A box inside one
    // would keep it open until the cashier answers.
    EXPECT_FALSE(prompter.shown[0].inTransaction);
    EXPECT_FALSE(prompter.shown[1].inTransaction);
    EXPECT_TRUE(prompter.shown[1].text.startsWith(QStringLiteral("Hata Kodu: 0, Hata Mesajı: ")))
        << prompter.shown[1].text.toStdString();

    db().exec(QStringLiteral("alter table islem drop constraint deneme_ucuncu"));
    // F12 alone is enough for the retry, as the basket and the payment were kept.
    press(Qt::Key_F12);
    EXPECT_EQ(rows(), 3);
    // Three rows with three different barcodes: no line is missing and none was written twice.
    EXPECT_EQ(scalar(QStringLiteral("select count(distinct ISLEM_BARKOD) from islem")).toInt(), 3);
    EXPECT_EQ(basketLines(), 0);
}

TEST_F(SaleScreenTest, F12WithoutAPaymentKeyTakesThePaymentTextOfThePreviousSale)
{
    addProduct(QStringLiteral("8690000000011"), QStringLiteral("Çay"), 1, 100);
    scan(QStringLiteral("8690000000011"));
    press(Qt::Key_F12); // the first sale of the run: no payment text yet
    scan(QStringLiteral("8690000000011"));
    press(Qt::Key_F3);
    press(Qt::Key_F12);
    scan(QStringLiteral("8690000000011"));
    // The payment is the sale's data: what a widget's hint happens to say does not reach the row.
    form->panBaski->setToolTip(QStringLiteral("Nakit Ödeme"));
    press(Qt::Key_F12);
    const auto r = islem(QStringLiteral("ISLEM_ODEME_TURU"));
    ASSERT_EQ(r.size(), 3);
    // The three sales in order: no payment chosen yet, card chosen with F3, and card carried over
    // from the sale before.
    EXPECT_EQ(r[0][0].toString(), QString());
    EXPECT_EQ(r[1][0].toString(), QStringLiteral("Kredi Kartı"));
    EXPECT_EQ(r[2][0].toString(), QStringLiteral("Kredi Kartı"));
}

// Key repeat: F12 arrives again while the sale is still being written. It must not record it twice.
TEST_F(SaleScreenTest, F12PressedTwiceRecordsTheSaleOnce)
{
    addProduct(QStringLiteral("8690000000011"), QStringLiteral("Çay"), 1, 100);
    addProduct(QStringLiteral("8690000000028"), QStringLiteral("Simit"), 1, 100);
    scan(QStringLiteral("8690000000011"));
    scan(QStringLiteral("8690000000028"));
    int repeats = 0;
    // The hook is called after a row has been written, in the middle of the recording. There it
    // sends the key and also clicks the button, the two ways a second recording could begin.
    sale->recorder().afterRow = [&](int row) {
        if (row == 0) {
            ++repeats;
            QTest::keyClick(form, Qt::Key_F12);
            form->btnBelgesiz->click();
        }
    };
    press(Qt::Key_F2);
    press(Qt::Key_F12);
    press(Qt::Key_F12); // the repeat after the sale: the basket is empty, nothing happens
    // The hook holds references to this test's local variables and must not outlive them.
    sale->recorder().afterRow = nullptr;
    // A nested recording would have written its own first row and called the hook again, making
    // this more than one.
    EXPECT_EQ(repeats, 1);
    EXPECT_EQ(rows(), 2);
}

TEST_F(SaleScreenTest, TheChangeWindowAsksTheAmountAndTheSalesperson)
{
    setFlags({});
    // Three salespeople, one of them out of use; that one must not be offered.
    db().exec(QStringLiteral("insert into plasiyer (PL_AD, PL_DURUM) values ('Eski', 'Kullanım Dışı'), "
                             "('ayşe', 'Kullanımda'), ('İlker', 'Kullanımda')"));
    addProduct(QStringLiteral("8690000000011"), QStringLiteral("Peynir"), 37.4, 10);
    scan(QStringLiteral("8690000000011"));
    counter::TparaustuForm &change = sale->changeWindow();
    press(Qt::Key_F2);
    QStringList seen;
    // Queued before F12, because the key press returns only when the change window closes. The
    // lambda plays the cashier inside that window.
    QTimer::singleShot(0, [&] {
        for (int i = 0; i < change.cPlasiyer->count(); ++i)
            seen << change.cPlasiyer->itemText(i);
        // 20 received for 37,40 is too little, and the change shows 0,00 instead of a negative
        // amount. With 50 it is 50 - 37,40 = 12,60.
        QTest::keyClicks(change.eAlinanPara, QStringLiteral("20"));
        seen << change.eParaUstu->text();
        change.eAlinanPara->clear();
        QTest::keyClicks(change.eAlinanPara, QStringLiteral("50"));
        seen << change.eParaUstu->text();
        change.cPlasiyer->setCurrentIndex(0);
        QTest::keyClick(change.cPlasiyer, Qt::Key_Return); // Enter anywhere closes
    });
    press(Qt::Key_F12);
    EXPECT_EQ(seen, (QStringList{"ayşe", "İlker", "0,00", "12,60"}));
    EXPECT_FALSE(change.isVisible());
    // Picked from the list as ayşe but recorded in capitals.
    EXPECT_EQ(scalar(QStringLiteral("select ISLEM_PLASIYER from islem")).toString(), QStringLiteral("AYŞE"));
    // The next sale starts with nothing received.
    EXPECT_TRUE(change.eAlinanPara->text().isEmpty());
}

TEST_F(SaleScreenTest, WithoutSalespeopleTheChangeWindowOffersOneEmptyEntryAndCannotCancel)
{
    setFlags({});
    addProduct(QStringLiteral("8690000000011"), QStringLiteral("Peynir"), 10, 10);
    scan(QStringLiteral("8690000000011"));
    counter::TparaustuForm &change = sale->changeWindow();
    press(Qt::Key_F2);
    QStringList seen;
    QTimer::singleShot(0, [&] {
        for (int i = 0; i < change.cPlasiyer->count(); ++i)
            seen << change.cPlasiyer->itemText(i);
        // Escape closes the window without stopping the sale: the row is still written below, with
        // no salesperson.
        QTest::keyClick(&change, Qt::Key_Escape);
    });
    press(Qt::Key_F12);
    EXPECT_EQ(seen, QStringList{QString()});
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select ISLEM_PLASIYER from islem")).toString(), QString());
}

TEST_F(SaleScreenTest, SettingsFlagsRecordAtOnceFromThePaymentKey)
{
    addProduct(QStringLiteral("8690000000011"), QStringLiteral("Çay"), 1, 100);
    // With this flag the payment key finishes the sale by itself, so no F12 follows.
    setFlags({settings::flag::SkipChangeWindow, settings::flag::SaleWithoutDocument});
    scan(QStringLiteral("8690000000011"));
    press(Qt::Key_F2);
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(QFile::exists(receiptPdf));

    setFlags({settings::flag::SkipChangeWindow, settings::flag::PrintInfoReceipt});
    scan(QStringLiteral("8690000000011"));
    press(Qt::Key_F3);
    EXPECT_EQ(rows(), 2);
    // The file was absent after the first sale, so it can only come from this one.
    EXPECT_TRUE(QFile::exists(receiptPdf));
    EXPECT_EQ(scalar(QStringLiteral("select ISLEM_ODEME_TURU from islem order by ISLEM_ID desc limit 1")).toString(),
              QStringLiteral("Kredi Kartı"));
}

// The confirmation asks about recording; once recorded, F11 prints the receipt as well.
TEST_F(SaleScreenTest, ConfirmationGuardsRecordingAndCancelling)
{
    addProduct(QStringLiteral("8690000000011"), QStringLiteral("Çay"), 1, 100);
    setFlags({settings::flag::SkipChangeWindow, settings::flag::ConfirmEachSale});
    scan(QStringLiteral("8690000000011"));

    // The answer is scripted before the key press, since the question is asked and answered while
    // the key is handled.
    prompter.answers = {false};
    press(Qt::Key_F11);
    EXPECT_EQ(prompter.last(), QStringLiteral("Satış kayıt edilecek onaylıyor musunuz?"));
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(basketLines(), 1);

    prompter.answers = {false};
    press(Qt::Key_Escape);
    EXPECT_EQ(prompter.last(), QStringLiteral("Satış iptal edilecek onaylıyor musunuz?"));
    // shown is not cleared in this test, so its first entry is still the recording question.
    EXPECT_FALSE(prompter.shown[0].defaultNo); // recording loses nothing
    EXPECT_TRUE(prompter.shown.back().defaultNo); // cancelling throws the basket away
    EXPECT_EQ(basketLines(), 1);

    // Confirmed cancelling empties the basket and writes nothing.
    prompter.answers = {true};
    press(Qt::Key_Escape);
    EXPECT_EQ(prompter.last(), QStringLiteral("Satış iptal edilecek onaylıyor musunuz?"));
    EXPECT_EQ(basketLines(), 0);
    EXPECT_EQ(rows(), 0);

    scan(QStringLiteral("8690000000011"));
    prompter.answers = {true};
    press(Qt::Key_F11);
    EXPECT_EQ(prompter.last(), QStringLiteral("Satış kayıt edilecek onaylıyor musunuz?"));
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(QFile::exists(receiptPdf));
}

TEST_F(SaleScreenTest, CommandsFollowTheBasketAndDisabledKeysReachTheEntryField)
{
    // Paying, cancelling and returning need a basket. The commands in the second list stay enabled
    // on an empty one, so recording itself has to cope with nothing to record.
    for (const char *name : {"aNakit", "aKK", "aSatisIptal", "aSatisIade"})
        EXPECT_FALSE(shell->commands().action(QString::fromLatin1(name))->isEnabled()) << name;
    for (const char *name : {"aBelgesiz", "aBilgiFisi", "aSepetBeklet"})
        EXPECT_TRUE(shell->commands().action(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_FALSE(form->btnNakit->isEnabled());

    // Esc on an empty basket is the entry field's: it forgets the pending quantity.
    QTest::keyClicks(form->eBarkod, QStringLiteral("3"));
    QTest::keyClick(form->eBarkod, Qt::Key_Asterisk);
    ASSERT_EQ(form->adetLabel->text(), QStringLiteral("3 x"));
    // Works only because the disabled cancel command does not swallow the key on its way to the
    // entry field.
    press(Qt::Key_Escape);
    EXPECT_EQ(form->adetLabel->text(), QStringLiteral("1"));
    press(Qt::Key_F12); // nothing to record
    EXPECT_EQ(rows(), 0);

    addProduct(QStringLiteral("8690000000011"), QStringLiteral("Çay"), 1, 100);
    scan(QStringLiteral("8690000000011"));
    for (const char *name : {"aNakit", "aKK", "aSatisIptal", "aSatisIade"})
        EXPECT_TRUE(shell->commands().action(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(form->btnNakit->isEnabled());

    // Without the confirmation flag Esc cancels at once; nothing is written.
    press(Qt::Key_Escape);
    EXPECT_EQ(basketLines(), 0);
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(shell->commands().action(QStringLiteral("aNakit"))->isEnabled());
}

TEST_F(SaleScreenTest, AMissingReceiptTemplateIsToldAfterTheSaleIsRecorded)
{
    // Removed after the set-up copied it, so the sale itself runs normally and only the printing
    // fails.
    QFile::remove(receiptTemplate);
    addProduct(QStringLiteral("8690000000011"), QStringLiteral("Çay"), 1, 100);
    scan(QStringLiteral("8690000000011"));
    press(Qt::Key_F2);
    press(Qt::Key_F11);
    // Recording comes before printing, so a receipt that cannot be made costs a message and not
    // the sale.
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(basketLines(), 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("Satış kaydedildi, ancak bilgi fişi yazdırılamadı.")))
        << prompter.shown[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(receiptPdf));
}

// The sale on the counter and a held basket end with the program, so closing asks first; "Hayır", the
// answer Enter gives, keeps the window and the basket.
TEST_F(SaleScreenTest, ClosingWithAnUnfinishedSaleAsksFirst)
{
    addProduct(QStringLiteral("8690000000011"), QStringLiteral("Çay"), 1, 100);
    const QString question = QStringLiteral("Sepette kaydedilmemiş satış var. Program kapatılsın mı?");
    // Each way of closing is tried with each kind of basket, four combinations in all, and each
    // must ask the same question.
    const struct {
        const char *name;
        std::function<void()> close;
    } ways[] = {
        {"İŞ SONU", [&] { shell->commands().trigger(QStringLiteral("btnIsSonu")); }},
        {"the window's close button", [&] { form->close(); }},
    };
    const struct {
        const char *name;
        bool hold;
    } baskets[] = {{"basket in progress", false}, {"held basket", true}};
    for (const auto &basket : baskets) {
        // Clears the line left on the counter by the previous round, so that every round holds
        // just one.
        shell->counter()->SatisTemizle();
        scan(QStringLiteral("8690000000011"));
        if (basket.hold) {
            // F1 on a filled basket puts it aside. The counter then looks empty, yet closing must
            // still ask.
            press(Qt::Key_F1);
            ASSERT_EQ(basketLines(), 0);
        }
        for (const auto &way : ways) {
            SCOPED_TRACE(std::string(basket.name) + ", " + way.name);
            // Emptied for every way, so that the count of one below belongs to this attempt alone.
            prompter.clear();
            prompter.answers = {false};
            way.close();
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].text, question);
            EXPECT_TRUE(prompter.shown[0].defaultNo);
            EXPECT_TRUE(form->isVisible());
            // Refusing changes nothing: the open basket keeps its line, and the held one stays off
            // the counter.
            EXPECT_EQ(basketLines(), basket.hold ? 0 : 1);
            EXPECT_TRUE(QDir(dir + QStringLiteral("/yedek")).entryList({databaseName + QStringLiteral("-*")}, QDir::Files).isEmpty())
                << "no end-of-day backup after Hayır";
        }
        if (basket.hold) {
            // The same key on an empty counter brings the held basket back, which proves that the
            // refused closings did not lose it.
            press(Qt::Key_F1); // recalled
            EXPECT_EQ(basketLines(), 1);
        }
    }
    prompter.clear();
    prompter.answers = {true};
    form->close();
    // Exactly one question, after which the window does close.
    EXPECT_EQ(prompter.texts(), QStringList{question});
    EXPECT_FALSE(form->isVisible());
}

// A till whose receipt printer is not installed: the sale is recorded, the message says why nothing
// was printed, and then the receipt opens in the preview, from where it can be printed elsewhere or
// saved as PDF.
TEST_F(SaleScreenTest, WithoutTheReceiptPrinterTheReceiptOpensInThePreviewAfterTheMessage)
{
    // Takes its notes at the moment of the preview: how many boxes had been shown by then, whether
    // the report could be prepared and how many receipt lines the table held. Read after the sale,
    // these could differ.
    struct Recording : reportengine::ReportPreviewer {
        void preview(reportengine::Report &report) override
        {
            boxesBefore = prompter->shown.size();
            prepared = report.prepare();
            lines = table->recordCount();
            ++shown;
        }
        test::ScriptedPrompter *prompter = nullptr;
        const datastore::MemTable *table = nullptr;
        size_t boxesBefore = 0;
        bool prepared = false;
        int lines = 0;
        int shown = 0;
    } previewer;
    previewer.prompter = &prompter;
    previewer.table = &shell->dm()->FisPrintT;
    sale->setReceiptPreviewer(&previewer);
    sale->setReceiptFile(QString());
    // Changes one field of the current settings and applies the whole set, so the flag that skips
    // the change window is kept.
    settings::Settings s = shell->context().settings().current();
    s.receiptPrinter = QStringLiteral("KURULU-OLMAYAN-YAZICI");
    shell->context().settings().apply(s);

    addProduct(QStringLiteral("8690000000011"), QStringLiteral("Çay"), 1, 100);
    scan(QStringLiteral("8690000000011"));
    press(Qt::Key_F2);
    press(Qt::Key_F11);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(basketLines(), 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("Satış kaydedildi, ancak bilgi fişi yazdırılamadı.")));
    EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral("KURULU-OLMAYAN-YAZICI"))) << prompter.shown[0].text.toStdString();
    ASSERT_EQ(previewer.shown, 1);
    // One box had already been shown when the preview began, which fixes the order of the two.
    EXPECT_EQ(previewer.boxesBefore, 1u) << "the preview comes after the message";
    EXPECT_TRUE(previewer.prepared);
    // One product was scanned, so the receipt table holds one line while the report is prepared.
    EXPECT_EQ(previewer.lines, 1);

    // A missing template is no printer problem: told once, and nothing to preview.
    QFile::remove(receiptTemplate);
    prompter.clear();
    scan(QStringLiteral("8690000000011"));
    // No payment key this time; the text of the previous sale is still in force.
    press(Qt::Key_F11);
    ASSERT_EQ(prompter.shown.size(), 1u);
    // Still one from the first sale: the missing template opened no second preview.
    EXPECT_EQ(previewer.shown, 1);
}
