/*
 * Exercises the shell as a whole against a database of each test's own. The fixture prepares a
 * program folder, and a helper builds the shell on it with the end of the program recorded instead
 * of carried out. Tests that need the connection then call startupFirstHalf themselves; one arms
 * the start-up and lets the event loop run it. A modal window blocks the call that opens it, so
 * its handler is armed beforehand. The last test uses no fixture: it runs the built program twice
 * as child processes, and only when ZELVIO_PROGRAM is defined.
 */
#include "app/about_form.h"
#include "app/command_registry.h"
#include "app/kavrena_form.h"
#include "app/shell.h"
#include "app/window_registry.h"
#include "backoffice/ui/fiyat_guncelle_form.h"
#include "backoffice/ui/yeni_fiyat_form.h"
#include "datastore/dm.h"
#include "platform/single_instance.h"
#include "db_test.h"
#include "modal_window.h"
#include "products/turun_giris_form.h"
#include "products/turunler_form.h"
#include "program_folder.h"
#include "ui/keyset_model.h"
#include "util/inifile.h"

#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace zelvio;
using zelvio::app::Shell;

namespace {

// The shell runs on the test server's folder, which is its program folder; Baglanti.ini points it at
// this test's database.
class ShellTest : public test::DbTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the next line uses databaseName, which belongs to the
        // base fixture.
        DbTest::SetUp();
        dir = test::prepareProgramFolder(databaseName);
    }

    // Builds a shell ready for start-up but not yet started. The endProgram hook is set before
    // createWindows, so an end asked for from then on lands in endedWith and the test process
    // lives on. The hook captures the fixture, which outlives the shells because the tests keep
    // them in local variables.
    std::unique_ptr<Shell> makeShell()
    {
        auto shell = std::make_unique<Shell>(dir, prompter);
        shell->endProgram = [this](int code) { endedWith = code; };
        shell->createWindows();
        return shell;
    }

    QString dir;
    // Stays -1 until endProgram is called, so -1 shows that no end was asked for; a failed
    // connection gives 1.
    int endedWith = -1;
};

} // namespace

TEST_F(ShellTest, TheStartupWindowsComeInTheProgramsOrderAndTheRestOnFirstUse)
{
    auto shell = makeShell();
    // Reads the shell's windows anew at each call, so a later call also sees windows made in
    // between.
    const auto names = [&] {
        QStringList out;
        for (QWidget *w : shell->windows())
            out << w->objectName();
        return out;
    };
    // Every window of the program is listed, in the program's order.
    const QStringList program{
        "Turunler_Form",    "TurunGiris_Form",     "TKDV_Form",          "TBirim_Form",      "TMarka_Form",
        "TDoviz_Form",      "TNonPlu_Form",        "TFirma_Bilgileri",   "TLogin_Form",      "TKullanici_Form",
        "TKullaniciYetki_Form", "TKayitBilgi_Form", "TParametreler_Form", "TOzelEan_Giris",  "TFis_Form",
        "TFisGiris_Form",   "TAboutForm",          "TVtFilter_Form",     "TmStringForm",     "TmFloatForm",
        "TmIntegerForm",    "TmDateForm",          "TmDateTimeForm",     "TmListLinkForm",   "TmComboForm",
        "TurunHareket_Form", "TIslemSil_Form",     "TFiyatGuncelle_Form", "TYeniFiyat_Form", "TEtiketAyar_Form",
        "TparaustuForm",    "TPDT_EnvanterForm",   "Tplasiyer_form",     "TTopluEtiket_Form", "TfEtiketBaski",
        "TfRaporTasarla",   "TfXLSStokAL",         "TkodaraForm",        "TForm119"};
    // List equality checks order as well as content. The main window is not among these class
    // names, although it comes first among the windows made.
    EXPECT_EQ(shell->windowRegistry().classNames(), program);
    // The main window first, then the ones the start-up needs, in that same order.
    EXPECT_EQ(names(), (QStringList{"Kavrena_Form", "TDoviz_Form", "TFirma_Bilgileri", "TLogin_Form",
                                    "TKullaniciYetki_Form", "TParametreler_Form", "TOzelEan_Giris", "TForm119"}));
    // The main window's creation does not touch the database: the connection opens at start-up.
    EXPECT_FALSE(shell->dm()->MyCon.isOpen());

    // Others come when first needed, once.
    app::TAboutForm *about = shell->aboutForm();
    // Ends the test here on null, because the next line dereferences the pointer.
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->versionText(), QStringLiteral("Sürüm v1.0.0.1"));
    EXPECT_EQ(shell->aboutForm(), about);
    // Eight windows existed after creation, so nine after two calls of aboutForm means that the
    // second call made nothing new. The new one goes to the end, whatever its place in the
    // registry's list.
    EXPECT_EQ(names().size(), 9);
    EXPECT_EQ(names().last(), QStringLiteral("AboutForm"));
    // Those not in this version are listed but never made.
    EXPECT_FALSE(shell->windowRegistry().isAvailable(QStringLiteral("TFis_Form")));
    // Asking for an unavailable window gives null and not an error, so callers have to check the
    // result or ask isAvailable first.
    EXPECT_EQ(shell->windowRegistry().window(QStringLiteral("TFis_Form")), nullptr);
    // The product card is made on first use, and is a card of this version.
    EXPECT_TRUE(shell->windowRegistry().isAvailable(QStringLiteral("TurunGiris_Form")));
    EXPECT_NE(shell->windowRegistry().window(QStringLiteral("TurunGiris_Form")), nullptr);
}

TEST_F(ShellTest, StartsOnTheConfiguredDatabaseAndShowsTheCounter)
{
    auto shell = makeShell();
    bool secondHalf = false;
    // Replaces the second half with a flag: the test learns that the first half has handed over,
    // and no login takes place.
    shell->startupSecondHalf = [&] { secondHalf = true; };
    shell->mainForm()->show();
    shell->armStartup();
    // Runs the event loop for at most 5 seconds until the flag is set. The assertion stops the
    // test on a timeout, since the checks below need the open connection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondHalf; }, 5000));
    EXPECT_TRUE(shell->dm()->MyCon.isOpen());
    // The server itself is asked which database the session uses, so this checks the result of the
    // folder's configuration and not the setting. The comparison is with the name in lower case.
    EXPECT_EQ(shell->dm()->MyCon.scalar(QStringLiteral("select database()")).toString(), databaseName.toLower());
    app::TKavrena_Form *f = shell->mainForm();
    EXPECT_EQ(f->kTopLabel->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f->StatusPanel->text(), QStringLiteral("[F1] - Sepet Beklet"));
    EXPECT_FALSE(f->panBaski->isVisible());
    // Nobody has logged in at this point, and the command for user definitions is hidden until an
    // administrator does.
    EXPECT_FALSE(shell->commands().action(QStringLiteral("aKullaniciTanimlari"))->isVisible());
    EXPECT_EQ(endedWith, -1);
}

TEST_F(ShellTest, FailedConnectionTellsTheUserAndEndsTheProgram)
{
    // Points the folder at a database that does not exist, before the shell is built on it.
    test::useDatabase(dir, QStringLiteral("yok_boyle_bir_veritabani"));
    auto shell = makeShell();
    bool secondHalf = false;
    shell->startupSecondHalf = [&] { secondHalf = true; };
    // Called directly, so the result can be checked without the event loop. A failure has to show
    // in three ways: false is returned, the end is asked for with code 1, and the second half is
    // not entered.
    EXPECT_FALSE(shell->startupFirstHalf());
    EXPECT_EQ(endedWith, 1);
    EXPECT_FALSE(secondHalf);
    // Exactly one message is expected, and the assertion also protects the calls of last() below
    // from an empty list.
    ASSERT_EQ(prompter.shown.size(), 1u);
    // The server's own words stay in the message, after the Turkish explanation.
    EXPECT_TRUE(prompter.last().startsWith(QStringLiteral("Veri tabanı ile bağlantı kurulamadı. ")))
        << prompter.last().toStdString();
    EXPECT_TRUE(prompter.last().contains(QStringLiteral("Unknown database 'yok_boyle_bir_veritabani'")))
        << prompter.last().toStdString();
}

TEST_F(ShellTest, ClosingStoresBasketWidthAndLayoutAndTheNextStartRestoresThem)
{
    int basketWidth = 0;
    {
        // The block destroys the first shell before the second is built on the same folder, so the
        // width can only come back through the files. The expected width is declared outside to
        // survive it.
        auto shell = makeShell();
        app::TKavrena_Form *f = shell->mainForm();
        // Both runs use the same window size, so the splitter has the same room and its width can
        // be compared exactly.
        f->resize(1200, 700);
        f->show();
        ASSERT_TRUE(shell->startupFirstHalf());
        f->cxSplitter2->setSizes({500, 300});
        basketWidth = f->cxSplitter2->sizes().front(); // the splitter may round to its own limits
        // Closing the main window is what writes split.ini and sepet.ini and closes the
        // connection; all three are checked while the shell still exists or just after.
        f->close();
        EXPECT_FALSE(shell->dm()->MyCon.isOpen());
    }
    const QString width = util::load_inifile(QDir(dir).filePath(QStringLiteral("split.ini")), QStringLiteral("Split"),
                                             QStringLiteral("Width"));
    EXPECT_EQ(width, QString::number(basketWidth));
    // The layout's content is not compared; the check only rules out -1, which it takes to mean
    // that nothing was stored.
    EXPECT_NE(util::load_inifile(QDir(dir).filePath(QStringLiteral("sepet.ini")), QStringLiteral("Sepet"),
                                 QStringLiteral("Layout")),
              QStringLiteral("-1"));

    // The width comes back even without the layout file.
    QFile::remove(QDir(dir).filePath(QStringLiteral("sepet.ini")));
    auto shell = makeShell();
    app::TKavrena_Form *f = shell->mainForm();
    f->resize(1200, 700);
    f->show();
    // The stored width has to be in place by the time the first half returns; no event loop is run
    // before the check.
    ASSERT_TRUE(shell->startupFirstHalf());
    EXPECT_EQ(f->cxSplitter2->sizes().front(), basketWidth);
}

TEST_F(ShellTest, UnhandledErrorsAreLoggedAndShown)
{
    auto shell = makeShell();
    // Works without a connection: the start-up has not run here, yet the message must reach both
    // the user and the log.
    shell->reportUnhandledError(QStringLiteral("Beklenmeyen durum"));
    EXPECT_EQ(prompter.last(), QStringLiteral("Beklenmeyen durum"));
    QFile log(QDir(dir).filePath(QStringLiteral("Zelvio.Log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Looks for the message with its separator in front, so the part of the log line before the
    // bar is left open.
    EXPECT_TRUE(log.readAll().contains("|Beklenmeyen durum"));
}

TEST_F(ShellTest, ALeftClickAnywhereHidesTheReceiptChoiceAndTheBasketHandsFocusBack)
{
    auto shell = makeShell();
    app::TKavrena_Form *f = shell->mainForm();
    f->show();
    // A widget has keyboard focus only in the active window, so the hasFocus check at the end
    // depends on this.
    QApplication::setActiveWindow(f);
    // The panel is shown first, since otherwise the check after the click would pass without
    // anything being hidden.
    f->panBaski->show();
    QTest::mouseClick(f->kTopLabel, Qt::LeftButton);
    EXPECT_FALSE(f->panBaski->isVisible());

    // Moves the focus away from eBarkod, so that finding it there later proves that the basket
    // handed it back.
    f->cxButton1->setFocus();
    // The event goes to the viewport because that is the child that receives the mouse in a
    // scrolling view. A release without a press is enough to return the focus.
    QTest::mouseRelease(f->Sepet->viewport(), Qt::LeftButton);
    // The focus may arrive only after further events, so the test waits for it instead of checking
    // at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->eBarkod->hasFocus(); }, 5000));
}

TEST_F(ShellTest, CommandsOfWindowsStillToComeSaySoAndGiveTheEntryFieldBack)
{
    auto shell = makeShell();
    app::TKavrena_Form *f = shell->mainForm();
    f->show();
    shell->commands().action(QStringLiteral("aTopluEtiketBaski"))->trigger();
    shell->commands().action(QStringLiteral("btnIslemler"))->trigger();
    EXPECT_EQ(prompter.texts(), (QStringList{"Bu bölüm bu sürümde henüz kullanılamıyor.",
                                             "Bu bölüm bu sürümde henüz kullanılamıyor."}));
    // focusWidget names the window's own focus child even when the window is not active, so this
    // needs no activation as hasFocus would.
    EXPECT_EQ(f->focusWidget(), f->eBarkod);
}

TEST_F(ShellTest, ProductsOpensTheMainProductListWhoseDeleteReachesTheQuickSaleButton)
{
    auto shell = makeShell();
    app::TKavrena_Form *f = shell->mainForm();
    f->show();
    ASSERT_TRUE(shell->startupFirstHalf());
    const int id = addProduct(QStringLiteral("8690000000011"));
    auto *button = new QPushButton(f);
    // The name carries the product's id, so id 7 gives _x7HizliSatTus. Deleting the product has to
    // remove the button with that name.
    button->setObjectName(QStringLiteral("_x%1HizliSatTus").arg(id));
    QString opened;
    // The click below does not return while the list is open. The zero timer is therefore armed
    // first and fires inside the list's own event loop.
    QTimer::singleShot(0, [&] {
        auto *list = qobject_cast<products::Turunler_Form *>(QApplication::activeModalWidget());
        opened = list ? list->objectName() : QStringLiteral("none");
        // Without the expected list the handler only leaves "none" in opened, and the comparison
        // after the click reports it.
        if (!list)
            return;
        EXPECT_EQ(list->role(), products::Turunler_Form::Role::MainList);
        // The answer is queued before the delete, which asks for confirmation and takes it from
        // there.
        prompter.answers.push_back(true);
        list->btnSilClick();
        // Closing the list ends its modal loop and lets the click below return.
        list->close();
    });
    shell->commands().button(QStringLiteral("btnUrunler"))->click();
    EXPECT_EQ(opened, QStringLiteral("Turunler_Form"));
    // The button is looked up by name because the pointer may no longer be used once the delete
    // has removed it.
    EXPECT_EQ(f->findChild<QWidget *>(QStringLiteral("_x%1HizliSatTus").arg(id)), nullptr);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from urunler")).toInt(), 0);
    EXPECT_EQ(prompter.texts().size(), 1);
}

TEST_F(ShellTest, TheProductCardsBrandButtonOpensTheBrandListAndTakesItsRow)
{
    auto shell = makeShell();
    shell->mainForm()->show();
    ASSERT_TRUE(shell->startupFirstHalf());
    db().exec(QStringLiteral("insert into markalar (MARKA_ADI) values ('ACME')"));
    auto *card = shell->windowRegistry().get<products::TurunGiris_Form>(QStringLiteral("TurunGiris_Form"));
    ASSERT_NE(card, nullptr);
    card->start(products::TurunGiris_Form::Mode::Insert);
    // The brand has to start empty; otherwise ACME at the end would not prove that the row came
    // from the list.
    ASSERT_TRUE(card->URUN_MARKA->currentText().isEmpty());

    QString opened;
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        opened = modal ? modal->objectName() : QStringLiteral("none");
        if (modal)
            modal->close();
    });
    // Returns only after the timer's handler has closed the brand list. Merely closing it is
    // enough for the card to take the current row, here the only one.
    card->btnMarkaClick();
    EXPECT_EQ(opened, QStringLiteral("TMarka_Form"));
    EXPECT_EQ(card->URUN_MARKA->currentText(), QStringLiteral("ACME"));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ShellTest, ACommandOpensItsWindowMadeOnFirstUseAndGivesTheEntryFieldBack)
{
    auto shell = makeShell();
    app::TKavrena_Form *f = shell->mainForm();
    f->show();
    ASSERT_TRUE(shell->startupFirstHalf());
    // existing looks a window up without making it, unlike window, so this check does not disturb
    // what is being tested.
    EXPECT_EQ(shell->windowRegistry().existing(QStringLiteral("TNonPlu_Form")), nullptr);

    QStringList opened;
    // Two rounds show that the second use finds the window of the first. Each trigger blocks until
    // its handler has closed the window, so the next round starts with none open.
    for (int i = 0; i < 2; ++i) {
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            opened << (modal ? modal->objectName() : QStringLiteral("none"));
            if (modal)
                modal->close();
        });
        shell->commands().trigger(QStringLiteral("aNPluBarkodTanimlari"));
    }
    EXPECT_EQ(opened, (QStringList{"TNonPlu_Form", "TNonPlu_Form"}));
    int made = 0;
    for (QWidget *w : shell->windows())
        made += w->objectName() == QLatin1String("TNonPlu_Form") ? 1 : 0;
    EXPECT_EQ(made, 1);
    EXPECT_EQ(f->focusWidget(), f->eBarkod);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ShellTest, ThePriceUpdateCommandOpensTheWholeCatalogueWithTheProgramsChangeDialog)
{
    auto shell = makeShell();
    app::TKavrena_Form *f = shell->mainForm();
    f->show();
    ASSERT_TRUE(shell->startupFirstHalf());
    addProduct(QStringLiteral("8690000000011"));
    addProduct(QStringLiteral("8690000000028"));
    // Starts at -1 so that a handler that never ran cannot be mistaken for an empty list.
    int listed = -1;
    QWidget *dialog = nullptr;
    test::whenModal<backoffice::TFiyatGuncelle_Form>([&](backoffice::TFiyatGuncelle_Form &window) {
        listed = window.model->rowCount();
        // The inner handler is armed inside the outer one, just before the click that opens the
        // change dialog over the price window. It rejects the dialog, so no price is changed.
        test::whenModal<backoffice::TYeniFiyat_Form>([&](backoffice::TYeniFiyat_Form &d) {
            dialog = &d;
            d.reject();
        });
        QTest::mouseClick(window.btnZamYap, Qt::LeftButton);
        window.reject();
    });
    shell->commands().trigger(QStringLiteral("aFiyatGuncelle"));
    EXPECT_EQ(listed, 2);
    // The dialog must be the one the registry holds, not one that the price window made for
    // itself.
    EXPECT_EQ(dialog, shell->windowRegistry().existing(QStringLiteral("TYeniFiyat_Form")));
    // Needed beside the comparison above, which would also hold if both sides were null.
    EXPECT_NE(dialog, nullptr);
    EXPECT_EQ(f->focusWidget(), f->eBarkod);
}

#ifdef ZELVIO_PROGRAM
TEST(SingleInstance, ASecondProgramEndsAtOnce)
{
    // A runtime folder of this test's own, so that no other counter on the machine takes part.
    QTemporaryDir runtime;
    // A runtime folder is expected to be accessible to its owner alone.
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // Lets both programs run on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(ZELVIO_PROGRAM), {});
    ASSERT_TRUE(first.waitForStarted());
    // The first one holds the lock once its file exists; it then waits at its error box.
    const QString lock = QDir(runtime.path())
                             .filePath(platform::SingleInstanceGuard::lockFileName(
                                 QFileInfo(QStringLiteral(ZELVIO_PROGRAM)).absolutePath()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(lock); }, 20000));
    // A lock file alone does not prove that its owner is alive, so the first program must still be
    // running before the second is started.
    ASSERT_EQ(first.state(), QProcess::Running);

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(ZELVIO_PROGRAM), {});
    ASSERT_TRUE(second.waitForStarted());
    // The second program has to end by itself within 20 seconds, and with code 0: finding another
    // instance does not count as an error.
    EXPECT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);

    // The first program would wait at its box for ever, so it is killed, and waited for before the
    // runtime folder is removed.
    first.kill();
    first.waitForFinished();
}
#endif
