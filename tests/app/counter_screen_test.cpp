#include "app/counter_controller.h"
#include "app/kavrena_form.h"
#include "app/parametreler_form.h"
#include "app/shell.h"
#include "counter/basket_column.h"
#include "session/app_context.h"
#include "settings/flag_list.h"
#include "counter/ui/form119.h"
#include "products/turunler_form.h"
#include "ui/keyset_model.h"
#include "db_test.h"
#include "counter_shell.h"
#include "program_folder.h"
#include "text_fits.h"
#include "platform/recording_sound_player.h"
#include "util/inifile.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMenu>
#include <QStyleOptionViewItem>

#include <utility>

using namespace zelvio;

namespace {

// The whole counter screen on a test database: keys go into the entry field as a cashier types them.
class CounterScreenTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        const QString dir = test::prepareProgramFolder(databaseName);
        test::startCounterShell(shell, form, dir, prompter, &sounds);
        ASSERT_FALSE(HasFatalFailure());
        shell->counter()->SatisTemizle();
    }

    void type(const QString &text) { QTest::keyClicks(form->eBarkod, text); }
    void key(Qt::Key k) { QTest::keyClick(form->eBarkod, k); }
    QString cell(int row, int column) const
    {
        return form->Sepet->model()->index(row, column).data().toString();
    }

    platform::RecordingSoundPlayer sounds;
    std::unique_ptr<app::Shell> shell;
    app::TKavrena_Form *form = nullptr;
};

} // namespace

TEST_F(CounterScreenTest, QuantityTimesBarcodeAddsOneLineWithTotals)
{
    addProduct(QStringLiteral("8690000000012"), QStringLiteral("Çay 1 kg"), 12.5, 100, 20);
    type(QStringLiteral("3"));
    key(Qt::Key_Asterisk);
    EXPECT_TRUE(form->eBarkod->text().isEmpty());
    EXPECT_EQ(form->adetLabel->text(), QStringLiteral("3 x"));
    type(QStringLiteral("8690000000012"));
    key(Qt::Key_Return);

    ASSERT_EQ(form->Sepet->model()->rowCount(), 1);
    EXPECT_EQ(cell(0, 1), QStringLiteral("Çay 1 kg"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("3"));
    EXPECT_EQ(cell(0, 9), QStringLiteral("37,50"));
    EXPECT_EQ(form->kTopLabel->text(), QStringLiteral("37,50"));
    // Until the currency window supplies rates, every rate is 1.
    EXPECT_EQ(form->lUsd->text(), QStringLiteral("37,50"));
    EXPECT_EQ(form->lEuro->text(), QStringLiteral("37,50"));
    EXPECT_EQ(form->lSterlin->text(), QStringLiteral("37,50"));
    EXPECT_TRUE(form->eBarkod->text().isEmpty());
    EXPECT_TRUE(form->eBarkod->hasFocus());

    // The same code again raises the line instead of adding one.
    type(QStringLiteral("8690000000012"));
    key(Qt::Key_Enter);
    ASSERT_EQ(form->Sepet->model()->rowCount(), 1);
    EXPECT_EQ(cell(0, 3), QStringLiteral("4"));
    EXPECT_EQ(form->kTopLabel->text(), QStringLiteral("50,00"));
}

TEST_F(CounterScreenTest, UnknownCodeShowsTheNoticeAndKeepsThePendingQuantity)
{
    addProduct(QStringLiteral("123456"), QStringLiteral("Simit"), 5, 100, 10);
    type(QStringLiteral("2"));
    key(Qt::Key_Asterisk);
    type(QStringLiteral("999999"));

    counter::TForm119 *notice = shell->counter()->notFoundNotice();
    QStringList seen;
    QTimer::singleShot(0, [&] {
        seen << notice->lBarkod->text() << notice->lMesaj->text();
        // A scanner keeps sending codes: every key only beeps, the notice stays.
        QTest::keyClick(notice, Qt::Key_Return);
        QTest::keyClick(notice, Qt::Key_Escape);
        seen << (notice->isVisible() ? QStringLiteral("visible") : QStringLiteral("closed"));
        notice->btnKapat->click();
    });
    key(Qt::Key_Return);
    EXPECT_EQ(seen, (QStringList{"Barkod No: 999999", "bu ürünün sistemde kaydı yok!", "visible"}));
    EXPECT_EQ(form->AciklamaLabel->text(), QStringLiteral(" ürün kaydı yok !!!"));
    EXPECT_TRUE(form->eBarkod->text().isEmpty());
    EXPECT_EQ(form->Sepet->model()->rowCount(), 0);
    EXPECT_GE(sounds.played.count(QStringLiteral("beep")), 3);
    EXPECT_TRUE(sounds.played.contains(QStringLiteral("file:") + QDir(test::testServerBaseDir()).filePath(QStringLiteral("KavrenaHata.Wav"))));

    // The pending 2 applies to the next code.
    type(QStringLiteral("123456"));
    key(Qt::Key_Return);
    ASSERT_EQ(form->Sepet->model()->rowCount(), 1);
    EXPECT_EQ(cell(0, 3), QStringLiteral("2"));
    EXPECT_EQ(form->kTopLabel->text(), QStringLiteral("10,00"));
}

TEST_F(CounterScreenTest, AScanWhileTheDatabaseFailsIsToldAndKeepsTheBasketAndTheNextScanWorks)
{
    addProduct(QStringLiteral("8690000000012"), QStringLiteral("Çay"), 12.5, 100, 20);
    addProduct(QStringLiteral("8690000000029"), QStringLiteral("Şeker"), 30, 100, 20);
    type(QStringLiteral("2"));
    key(Qt::Key_Asterisk);
    type(QStringLiteral("8690000000012"));
    key(Qt::Key_Return);
    ASSERT_EQ(form->Sepet->model()->rowCount(), 1);

    // The product table goes away under the till: the scan's lookup fails inside its own handler,
    // never past it into the event dispatch (where only the program's last resort would catch it).
    db().exec(QStringLiteral("rename table urunler to urunler_gone"));
    type(QStringLiteral("3"));
    key(Qt::Key_Asterisk);
    EXPECT_NO_THROW(test::scanCode(*form, QStringLiteral("8690000000029")));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.last().startsWith(QStringLiteral("Gerçekleştirilmek istenen işlem için tablo bulunamadı.")))
        << prompter.last().toStdString();
    EXPECT_EQ(form->Sepet->model()->rowCount(), 1);
    EXPECT_EQ(cell(0, 3), QStringLiteral("2"));
    EXPECT_EQ(form->kTopLabel->text(), QStringLiteral("25,00"));
    // The code stays for another Enter, and so does the quantity typed for it.
    EXPECT_EQ(form->eBarkod->text(), QStringLiteral("8690000000029"));
    EXPECT_EQ(form->adetLabel->text(), QStringLiteral("3 x"));

    db().exec(QStringLiteral("rename table urunler_gone to urunler"));
    key(Qt::Key_Return);
    ASSERT_EQ(form->Sepet->model()->rowCount(), 2);
    EXPECT_EQ(cell(1, 1), QStringLiteral("Şeker"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("3"));
    EXPECT_EQ(form->kTopLabel->text(), QStringLiteral("115,00"));
    EXPECT_EQ(prompter.shown.size(), 1u);
}

TEST_F(CounterScreenTest, TheSearchButtonSellsThePickedProductAsAScanWould)
{
    addProduct(QStringLiteral("8690000000012"), QStringLiteral("Çay"), 12.5, 100, 20);
    addProduct(QStringLiteral("8690000000029"), QStringLiteral("Şeker"), 30, 100, 20);
    type(QStringLiteral("2"));
    key(Qt::Key_Asterisk);
    QString searchedBy;
    QTimer pick;
    pick.setInterval(20);
    QObject::connect(&pick, &QTimer::timeout, [&] {
        auto *picker = qobject_cast<products::Turunler_Form *>(QApplication::activeModalWidget());
        if (!picker)
            return;
        pick.stop();
        searchedBy = picker->model->orderText();
        picker->setCurrentRow(1); // in name order: Çay, Şeker
        picker->gridEnter();
    });
    pick.start();
    QTest::mouseClick(form->btnUrunAra, Qt::LeftButton);
    // The chosen code goes through the entry field's Enter, with the quantity typed before.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Sepet->model()->rowCount() == 1; }));
    EXPECT_EQ(searchedBy, QStringLiteral("URUN_TANIM"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("Şeker"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("2"));
    EXPECT_EQ(form->kTopLabel->text(), QStringLiteral("60,00"));
    EXPECT_TRUE(form->eBarkod->text().isEmpty());
    EXPECT_EQ(form->focusWidget(), form->eBarkod);
}

// A code of 200 characters: the notice stays on the screen with its "Kapat", the code shortened in
// the middle to what the notice shows whole.
TEST_F(CounterScreenTest, TheUnknownCodeNoticeStaysOnTheScreenWithAVeryLongCode)
{
    const QString code = QStringLiteral("7") + QString(198, QLatin1Char('0')) + QStringLiteral("9");
    counter::TForm119 *notice = shell->counter()->notFoundNotice();
    for (const QSize &screen : test::tillScreens()) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        form->setGeometry(QRect(QPoint(0, 0), screen));
        QApplication::processEvents();
        QRect at;
        QRect button;
        QString shown;
        ::testing::AssertionResult fits = ::testing::AssertionFailure() << "the notice did not open";
        QTimer::singleShot(0, [&] {
            at = notice->frameGeometry();
            button = QRect(notice->btnKapat->mapToGlobal(QPoint(0, 0)), notice->btnKapat->size());
            shown = notice->lBarkod->text();
            fits = test::labelShowsAll(notice->lBarkod);
            notice->btnKapat->click();
        });
        type(code);
        key(Qt::Key_Return);
        const QRect whole(QPoint(0, 0), screen);
        EXPECT_TRUE(whole.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
        EXPECT_TRUE(whole.contains(button));
        EXPECT_TRUE(fits);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Barkod No: 7000"))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("0009"))) << shown.toStdString();
        EXPECT_EQ(notice->lBarkod->toolTip(), QStringLiteral("Barkod No: ") + code);
    }
}

TEST_F(CounterScreenTest, PassiveProductKeepsTheTypedCode)
{
    const int p = addProduct(QStringLiteral("222222"), QStringLiteral("Eski"), 5, 100, 10);
    db().exec(QStringLiteral("update urunler set URUN_DURUM = 'Pasif' where URUN_ID = :I"), {{QStringLiteral("I"), p}});
    type(QStringLiteral("222222"));
    key(Qt::Key_Return);
    EXPECT_EQ(prompter.last(), QStringLiteral("Bu ürün kullanıma kapatılmış."));
    EXPECT_EQ(form->eBarkod->text(), QStringLiteral("222222"));
    EXPECT_EQ(form->Sepet->model()->rowCount(), 0);
}

TEST_F(CounterScreenTest, ColumnChooserOffersOnlyTheColumnsTheCashierMaySee)
{
    auto offered = [&] {
        QStringList captions;
        for (QAction *a : shell->counter()->columnChooser().actions())
            captions << a->text();
        return captions;
    };
    EXPECT_EQ(offered(), (QStringList{"ÜRÜN ADI", "MİK.", "B. FİYAT", "KDV", "TUTAR"}));

    form->setPurchasePriceColumnAllowed(true);
    EXPECT_EQ(offered(), (QStringList{"ÜRÜN ADI", "MİK.", "B. FİYAT", "KDV", "A. FİYATI", "TUTAR"}));
    EXPECT_FALSE(form->Sepet->isColumnHidden(8));

    // Unticking a column hides it; the technical columns stay hidden throughout.
    shell->counter()->columnChooser().actions().at(3)->setChecked(false);
    EXPECT_TRUE(form->Sepet->isColumnHidden(6));
    for (int technical : {0, 2, 4, 7, 10, 11, 12, 13, 14, 15, 16})
        EXPECT_TRUE(form->Sepet->isColumnHidden(technical)) << technical;

    form->setPurchasePriceColumnAllowed(false);
    EXPECT_TRUE(form->Sepet->isColumnHidden(8));
}

// The trial's sequence: a discount typed and confirmed with Enter, then the next scan. The scan must
// reach the entry field, add its product and leave the discount alone.
TEST_F(CounterScreenTest, EnterInADiscountBoxHandsTheKeyboardBackForTheNextScan)
{
    addProduct(QStringLiteral("111111"), QStringLiteral("Peynir"), 50, 100, 10);
    addProduct(QStringLiteral("222222"), QStringLiteral("Zeytin"), 30, 100, 10);
    type(QStringLiteral("111111"));
    key(Qt::Key_Return);
    ASSERT_EQ(form->kTopLabel->text(), QStringLiteral("50,00"));

    // Keys go wherever the focus is, as a scanner's do.
    const auto typeAtFocus = [](const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); };
    const auto keyAtFocus = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };

    form->sIskonto->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->sIskonto);
    form->sIskonto->selectAll();
    typeAtFocus(QStringLiteral("5"));
    keyAtFocus(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->eBarkod);
    EXPECT_EQ(form->kTopLabel->text(), QStringLiteral("45,00"));
    EXPECT_EQ(shell->counter()->basket().sIskontoOran(), util::Rate::fromInt(10));

    typeAtFocus(QStringLiteral("222222"));
    keyAtFocus(Qt::Key_Return);
    ASSERT_EQ(form->Sepet->model()->rowCount(), 2);
    EXPECT_EQ(cell(1, 1), QStringLiteral("Zeytin"));
    EXPECT_EQ(shell->counter()->basket().sIskonto(), util::Money::fromInt(5));
    EXPECT_EQ(form->sIskonto->value(), 5.0);
    EXPECT_EQ(form->kTopLabel->text(), QStringLiteral("75,00"));
    // Applied once: a discount that fits makes no error sound.
    EXPECT_FALSE(sounds.played.contains(QStringLiteral("file:") +
                                        QDir(test::testServerBaseDir()).filePath(QStringLiteral("KavrenaHata.Wav"))));

    // The same through the rate box: 20 % of 80.
    form->sIskontoOran->setFocus();
    form->sIskontoOran->selectAll();
    typeAtFocus(QStringLiteral("20"));
    keyAtFocus(Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), form->eBarkod);
    EXPECT_EQ(shell->counter()->basket().sIskonto(), util::Money::fromInt(16));
    EXPECT_EQ(form->kTopLabel->text(), QStringLiteral("64,00"));
    typeAtFocus(QStringLiteral("111111"));
    keyAtFocus(Qt::Key_Return);
    EXPECT_EQ(cell(0, 3), QStringLiteral("2"));
    EXPECT_EQ(shell->counter()->basket().sIskontoOran(), util::Rate::fromInt(20));
    EXPECT_EQ(form->kTopLabel->text(), QStringLiteral("114,00"));
}

TEST_F(CounterScreenTest, ArrowAndPageKeysPickTheLineThatDeleteRemoves)
{
    for (int i = 1; i <= 5; ++i)
        addProduct(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("Ürün %1").arg(i), i, 100, 10);
    for (int i = 1; i <= 5; ++i) {
        type(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
        key(Qt::Key_Return);
    }
    const auto selectedRow = [this] {
        const QModelIndexList rows = form->Sepet->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.front().row() : -1;
    };
    EXPECT_EQ(selectedRow(), 4); // the line just added

    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(selectedRow(), 2);
    key(Qt::Key_Delete);
    ASSERT_EQ(form->Sepet->model()->rowCount(), 4);
    EXPECT_EQ(cell(2, 1), QStringLiteral("Ürün 4"));
    EXPECT_EQ(form->kTopLabel->text(), QStringLiteral("12,00"));

    key(Qt::Key_PageUp);
    EXPECT_EQ(selectedRow(), 0);
    key(Qt::Key_Down);
    EXPECT_EQ(selectedRow(), 1);
    key(Qt::Key_PageDown);
    EXPECT_EQ(selectedRow(), 3);
    key(Qt::Key_Down); // past the last line: stays
    EXPECT_EQ(selectedRow(), 3);
    key(Qt::Key_Delete);
    EXPECT_EQ(form->Sepet->model()->rowCount(), 3);
    EXPECT_EQ(form->kTopLabel->text(), QStringLiteral("7,00"));
    // The keys never reach the field as text, and the cashier stays in it.
    EXPECT_TRUE(form->eBarkod->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form->eBarkod);
}

// The big total and the amount column show every digit of the largest amount the counter is built
// for; the big total keeps its full size for ordinary amounts.
TEST_F(CounterScreenTest, LargestAmountFitsTheTotalAndTheAmountColumn)
{
    const QString largest = QStringLiteral("99.999.999,99");
    ASSERT_EQ(app::CounterController::kLargestAmountText, largest);
    addProduct(QStringLiteral("999999"), QStringLiteral("Altın"), 99999999.99, 100, 10);
    type(QStringLiteral("999999"));
    key(Qt::Key_Return);
    ASSERT_EQ(form->kTopLabel->text(), largest);
    // The boxes fit the amount on both screens: the total keeps its full size and the currency row
    // (every rate 1 until the rates window supplies them) shows every digit.
    for (const QSize &screen : test::tillScreens()) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        form->setGeometry(QRect(QPoint(0, 0), screen));
        QApplication::processEvents();
        EXPECT_EQ(form->kTopLabel->font().pointSize(), app::TKavrena_Form::kTopLabelPointSize);
        for (const QLabel *label : {form->kTopLabel, form->eGToplam, form->lUsd, form->lEuro, form->lSterlin}) {
            EXPECT_EQ(label->text(), largest);
            EXPECT_TRUE(test::labelShowsAll(label));
        }
        EXPECT_LT(form->LeftPanel->width(), screen.width() / 2) << "the basket keeps most of the screen";
    }

    QTableView *view = form->Sepet;
    const QModelIndex amount = view->model()->index(0, counter::columnIndex(counter::BasketColumn::cTUTAR));
    ASSERT_EQ(amount.data().toString(), largest);
    const auto fittedWidth = [&](const QRect &rect) {
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.widget = view;
        option.font = view->font();
        option.rect = rect;
        const QFont font = shell->counter()->numberDelegate().fittedFont(option, amount);
        return std::pair{QFontMetrics(font).horizontalAdvance(largest), ui::FittingTextDelegate::textWidth(option)};
    };
    // At the column's own width it fits at the list's font.
    const auto [atWidth, room] = fittedWidth(view->visualRect(amount));
    EXPECT_LE(atWidth, room);
    EXPECT_LE(QFontMetrics(view->font()).horizontalAdvance(largest), room);
    // Narrowed by the cashier, the font gives way instead of the digits.
    view->horizontalHeader()->resizeSection(amount.column(), 80);
    const auto [narrowed, narrowRoom] = fittedWidth(view->visualRect(amount));
    EXPECT_LE(narrowed, narrowRoom);

    // A new sale: the total is back at full size.
    shell->counter()->SatisTemizle();
    EXPECT_EQ(form->kTopLabel->text(), QStringLiteral("0,00"));
    EXPECT_EQ(form->kTopLabel->font().pointSize(), app::TKavrena_Form::kTopLabelPointSize);
}

TEST_F(CounterScreenTest, TheScaleWeightIsDataThatTheDisplayShowsAndTheEntryReads)
{
    db().exec(QStringLiteral("insert into nonplu_setup (NPLU_NO, NPLU_BARKODTIP, NPLU_PLUBOYUT, NPLU_FMBOYUT, "
                             "NPLU_FMTURU, NPLU_KONTROL_HANESI) values ('27', 'EAN-13', 5, 5, 'Miktar', 0)"));
    addProduct(QStringLiteral("2712345"), QStringLiteral("KAŞAR"), 200, 100, 10);
    session::AppContext &context = shell->context();
    settings::Settings withScale = context.settings().current();
    withScale.scale.onOff = settings::choice::On;
    context.settings().apply(withScale);

    // The scale reader sets the weight; the counter shows it …
    context.scale().set(util::Quantity::parseDb(QStringLiteral("1.234")), QStringLiteral("1.234"));
    EXPECT_EQ(form->TeraziValue->text(), QStringLiteral("1.234"));
    // … and a short code typed alone is sold by it, whatever the label happens to show.
    form->TeraziValue->setText(QStringLiteral("9.999"));
    type(QStringLiteral("2712345"));
    key(Qt::Key_Return);
    ASSERT_EQ(form->Sepet->model()->rowCount(), 1);
    EXPECT_EQ(cell(0, 3), QStringLiteral("1,234"));
    EXPECT_EQ(form->kTopLabel->text(), QStringLiteral("246,80"));
}

TEST_F(CounterScreenTest, TheCounterNeverSellsOnSettingsNotSavedYet)
{
    addProduct(QStringLiteral("8690000000012"), QStringLiteral("Çay"), 12.5, 0, 20);
    app::TParametreler_Form *param = shell->parametreler();
    param->Load();
    const int refuseOutOfStock = settings::flag::RefuseOutOfStock;
    param->ParamList->item(refuseOutOfStock)->setCheckState(Qt::Checked);

    // Ticked in the open window but not saved: the till still sells what is not in stock.
    type(QStringLiteral("8690000000012"));
    key(Qt::Key_Return);
    ASSERT_EQ(form->Sepet->model()->rowCount(), 1);
    EXPECT_TRUE(prompter.shown.empty()) << prompter.last().toStdString();

    param->btnPost->click();
    shell->counter()->SatisTemizle();
    type(QStringLiteral("8690000000012"));
    key(Qt::Key_Return);
    EXPECT_EQ(form->Sepet->model()->rowCount(), 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, test::ScriptedPrompter::Shown::Error);
}
