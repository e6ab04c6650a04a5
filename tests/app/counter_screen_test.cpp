#include "app/counter_controller.h"
#include "app/kavrena_form.h"
#include "app/parametreler_form.h"
#include "app/shell.h"
#include "session/app_context.h"
#include "settings/flag_list.h"
#include "counter/ui/form119.h"
#include "db_test.h"
#include "program_folder.h"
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
#include <QAction>
#include <QListWidget>
#include <QMenu>

using namespace zelvio;

namespace {

// The whole counter screen on a test database: keys go into the entry field as a cashier types them.
class CounterScreenTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        const QString dir = test::prepareProgramFolder(databaseName);
        shell = std::make_unique<app::Shell>(dir, prompter, &sounds);
        shell->endProgram = [](int) {};
        shell->createWindows();
        form = shell->mainForm();
        form->show();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(shell->startupFirstHalf());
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
    context.scale().setText(QStringLiteral("1.234"));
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
