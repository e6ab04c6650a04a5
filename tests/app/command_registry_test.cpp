/*
 * Tests the command and window registries on a real toolbar form, with scripted message boxes and
 * a data module that stays closed. A test fills the registry of the fixture, builds the toolbar
 * where it needs one and then starts commands by button, action, key or direct call. What happened
 * is read from counters, from the texts the prompter collected and from the log in a temporary
 * folder. The hooks capture local variables of the test by reference, so they may run only while
 * its body does.
 */
#include "app/command_registry.h"
#include "app/kavrena_form.h"
#include "app/program_commands.h"
#include "app/window_registry.h"

#include "context_test.h"
#include "datastore/dm.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>

namespace zelvio::app {
namespace {

// A window as later windows are written: built from the context, opened with Giris.
class TDeneme_Form : public QDialog {
public:
    // Counts constructions, so a test can tell a window made on demand from one that is used
    // again.
    TDeneme_Form(session::AppContext &, QWidget *parent) : QDialog(parent) { ++made; }
    int Giris()
    {
        // Reports success without showing the dialog, so no modal loop holds up the test.
        ++opened;
        return Accepted;
    }
    // Static because the registry makes the instance and the tests read the counts without holding
    // it. The counts outlive a test, so SetUp sets them back to 0.
    static inline int made = 0;
    static inline int opened = 0;
};

// Commands need no database: the context stands on a data module that is never opened.
class CommandRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal check: without the folder, SetUp stops before the context is given its path.
        ASSERT_TRUE(dir.isValid());
        // The order follows the dependencies: the window registry needs the context, the command
        // registry needs both. The tables start empty for each test.
        context = std::make_unique<test::TestContext>(dm, prompter, dir.path());
        windows = std::make_unique<WindowRegistry>(context->get(), &form);
        commands = std::make_unique<CommandRegistry>(context->get(), *windows);
        TDeneme_Form::made = TDeneme_Form::opened = 0;
    }
    // Kept out of SetUp so that a test can add its commands first; the screen command test builds
    // first on purpose.
    void build() { commands->build(*form.AnaToolbar, form.toolbarCommandsEnd); }

    // The toolbar and its menus as the user sees them: one line per entry, sub-menus indented,
    // separators as "---", hidden entries marked.
    static void dumpMenu(const QMenu *menu, const QString &indent, QStringList &out)
    {
        for (const QAction *a : menu->actions()) {
            if (a->isSeparator()) {
                out << indent + QStringLiteral("---");
                continue;
            }
            // An entry that has a sub-menu and is hidden would get both marks, " >" before "
            // (gizli)".
            out << indent + a->text() + (a->menu() ? QStringLiteral(" >") : QString())
                       + (a->isVisible() ? QString() : QStringLiteral(" (gizli)"));
            // Two more spaces per level, so the depth of an entry can be read from its indent in
            // the expected list.
            if (a->menu())
                dumpMenu(a->menu(), indent + QStringLiteral("  "), out);
        }
    }
    QStringList dump() const
    {
        QStringList out;
        for (QAction *a : form.AnaToolbar->actions()) {
            // Toolbar entries whose widget is no tool button, such as separators, are left out of
            // the dump.
            auto *button = qobject_cast<QToolButton *>(form.AnaToolbar->widgetForAction(a));
            if (!button)
                continue;
            out << button->text() + (button->menu() ? QStringLiteral(" v") : QString());
            if (button->menu())
                dumpMenu(button->menu(), QStringLiteral("  "), out);
        }
        return out;
    }
    QString log() const
    {
        // A log that cannot be opened reads as an empty text, so a check for a message fails in
        // the normal way.
        QFile f(QDir(dir.path()).filePath(QStringLiteral("Zelvio.Log")));
        // The log is written in the Turkish Windows code page.
        return f.open(QIODevice::ReadOnly) ? QStringDecoder("windows-1254").decode(f.readAll()) : QString();
    }

    // The order of these members matters, as they are destroyed from the last to the first: the
    // registries go before the form and the context they were given, the data module before its
    // prompter, and the folder last.
    QTemporaryDir dir;
    test::ScriptedPrompter prompter;
    datastore::TDM dm{prompter};
    std::unique_ptr<test::TestContext> context;
    TKavrena_Form form;
    std::unique_ptr<WindowRegistry> windows;
    std::unique_ptr<CommandRegistry> commands;
};

TEST_F(CommandRegistryTest, TheProgramsToolbarAndMenusKeepTheirCaptionsSeparatorsAndOrder)
{
    // No login and no permission test come before the dump, so the list shows the toolbar as it is
    // straight after the build.
    addProgramCommands(*commands, {});
    build();
    // One string per line of dump(): " v" marks a button with a menu, " >" an entry with a
    // sub-menu. The whole list is compared at once, so a caption, separator or position changed in
    // the program's table has to be changed here as well.
    const QStringList expected{
        "ÜRÜNLER",
        "İŞLEMLER",
        "RAPORLAR v",
        "  Ürün Listesi Raporu",
        "  Ürün Listesi Raporu (Detaylı)",
        "  ---",
        "  Ürün Ekstresi Raporu",
        "  ---",
        "  Ürün Değer Raporu",
        "  ---",
        "  Ürün Satış Miktarları",
        "  Marka Gruplu Satış Miktarları",
        "  ---",
        "  Toplam Alış Miktarları",
        "  Toplam Satış Miktarları",
        "  Toplam Alım Satım Miktarları",
        "  Satılmayan Ürünler Raporu",
        "  ---",
        "  Ciro Raporu",
        "  Satış Döküm Raporu",
        "  ---",
        "  Min. Stok Listesi Raporu",
        "  ---",
        "  Günlük Satışları Dışarı Aktar",
        "TANIMLAR v",
        "  Şirket Bilgileri",
        "  Döviz Kurları",
        "  ---",
        "  Kdv Tanımları",
        "  Birim Tanımları",
        "  Marka Tanımları",
        "  Plasiyer Tanımları",
        "  NPlu Barkod Tanımları",
        "  ---",
        "  Teraziler >",
        "    SM300 (Digi)",
        "    LS-2 Serisi (Perkon)",
        "    CAS Terazi",
        "  Barkod Etiket >",
        "    Etiket Ayarı",
        "    Toplu Etiket Baskı",
        "  Diğer İşlemler >",
        "    Ürün Fiyatlarını Güncelle",
        "    Tüm İşlemleri Sil",
        "  Excel Stok Yükle",
        "  Envanter",
        "  ---",
        "  Parametreler",
        "  Kullanıcı Tanımları (gizli)",
        "  ---",
        "  Yedekle",
        "  Yedekten Dön",
        "  ---",
        "  Zelvio Hakkında",
        "İŞ SONU",
    };
    EXPECT_EQ(dump(), expected);
    // The report commands carry their template's name.
    EXPECT_EQ(commands->action(QStringLiteral("aRapor_kvrp00a"))->data().toString(), QStringLiteral("kvrp00a"));
    EXPECT_EQ(commands->action(QStringLiteral("aRapor_gunlukSatis"))->data().toString(), QStringLiteral("gunlukSatis"));
}

TEST_F(CommandRegistryTest, EveryPermissionPathSitsOnItsCommand)
{
    // The toolbar is not built here; the paths are read straight from the table of commands.
    addProgramCommands(*commands, {});
    // Command id and permission path, with one backslash between the levels. A path is not derived
    // from the menu captions: "SM300 (Digi)" in the menu has "TERAZİYE GÖNDER (DİGİ SM300)" in its
    // path. A new caption therefore does not call for a new path.
    const std::pair<const char *, const char *> table[] = {
        {"btnUrunler", "ÜRÜNLER"},
        {"btnIslemler", "İŞLEMLER"},
        {"btnRaporlar", "RAPORLAR"},
        {"btnTanimlar", "TANIMLAR"},
        {"aSirketBilgileri", "TANIMLAR\\ŞİRKET BİLGİLERİ"},
        {"aDovizKurlari", "TANIMLAR\\DÖVİZ KURLARI"},
        {"aKdvTanimlari", "TANIMLAR\\KDV TANIMLARI"},
        {"aBirimTanimlari", "TANIMLAR\\BİRİM TANIMLARI"},
        {"aMarkaTanimlari", "TANIMLAR\\MARKA TANIMLARI"},
        {"aPlasiyerTanimlari", "TANIMLAR\\PLASİYER TANIMLARI"},
        {"aNPluBarkodTanimlari", "TANIMLAR\\NPLU BARKOD TANIMLARI"},
        {"aParametreler", "TANIMLAR\\PARAMETRELER"},
        {"aTumIslemleriSil", "TANIMLAR\\DİĞER İŞLEMLER\\TÜM İŞLEMLERİ SİL"},
        {"aFiyatGuncelle", "TANIMLAR\\DİĞER İŞLEMLER\\ÜRÜN FİYATLARINI GÜNCELLE"},
        {"aEtiketAyari", "TANIMLAR\\BARKOD ETİKET\\ETİKET AYARI"},
        {"aTopluEtiketBaski", "TANIMLAR\\BARKOD ETİKET\\TOPLU ETİKET BASKI"},
        {"aSM300", "TANIMLAR\\TERAZİLER\\TERAZİYE GÖNDER (DİGİ SM300)"},
        {"aYedekle", "TANIMLAR\\YEDEKLE"},
        {"aYedektenDon", "TANIMLAR\\YEDEKTEN DÖN"},
    };
    QMap<QString, QString> expected;
    // The ids are plain ASCII, but the paths hold Turkish letters and must be read as UTF-8.
    for (const auto &[id, path] : table)
        expected.insert(QString::fromLatin1(id), QString::fromUtf8(path));
    QMap<QString, QString> actual;
    for (const Command &c : commands->commands()) {
        // Commands without a permission are passed over. One that gains a path and is not in the
        // table above makes the maps differ, just as a lost or misspelt path does.
        if (!c.permission.isEmpty())
            actual.insert(c.id, c.permission);
    }
    EXPECT_EQ(actual, expected);
}

TEST_F(CommandRegistryTest, AWindowIsMadeOnFirstUseOnceAndTheCommandsHooksRun)
{
    // The first window is registered with its type and can be made; the second has only a name and
    // stands for one still to come.
    windows->add<TDeneme_Form>(QStringLiteral("TDeneme_Form"));
    windows->add(QStringLiteral("TGelecek_Form"));
    int after = 0;
    int afterEach = 0;
    // The menu has to be added before its items, because a command that names an unknown parent is
    // refused.
    commands->add({QStringLiteral("mnuDeneme"), QStringLiteral("DENEME"), {}, true});
    Command open{QStringLiteral("aDeneme"), QStringLiteral("Deneme"), QStringLiteral("mnuDeneme")};
    open.window = QStringLiteral("TDeneme_Form");
    open.after = [&] { ++after; };
    commands->add(open);
    Command later{QStringLiteral("aGelecek"), QStringLiteral("Gelecek"), QStringLiteral("mnuDeneme")};
    later.window = QStringLiteral("TGelecek_Form");
    later.after = [&] { ++after; };
    commands->add(later);
    build();
    // One hook for the whole registry, unlike after, which belongs to a single command.
    commands->afterEachCommand = [&] { ++afterEach; };
    // Registering the window and building the toolbar must not construct it.
    EXPECT_EQ(TDeneme_Form::made, 0);

    // Two ways to the same command, through its action and by id: the window is made once and
    // opened twice.
    commands->action(QStringLiteral("aDeneme"))->trigger();
    commands->trigger(QStringLiteral("aDeneme"));
    EXPECT_EQ(TDeneme_Form::made, 1);
    EXPECT_EQ(TDeneme_Form::opened, 2);
    EXPECT_EQ(after, 2);
    // The registry makes its windows children of the form it was given in SetUp.
    EXPECT_EQ(windows->existing(QStringLiteral("TDeneme_Form"))->parent(), &form);

    // A window still to come says so, and its after-step does not run.
    commands->trigger(QStringLiteral("aGelecek"));
    EXPECT_EQ(prompter.texts(), QStringList{CommandRegistry::notAvailableText()});
    EXPECT_EQ(after, 2);
    // Two runs of aDeneme and one of aGelecek: the common hook also runs after a command whose
    // window is not there, where the command's own after-step is left out.
    EXPECT_EQ(afterEach, 3);
}

TEST_F(CommandRegistryTest, PermissionsDisableAndTheAdministratorsCommandsStayHis)
{
    // Both commands raise the same counter, so a single check at the end of the refusals covers
    // them together.
    int runs = 0;
    Command guarded{QStringLiteral("btnKorunan"), QStringLiteral("KORUNAN")};
    guarded.permission = QStringLiteral("KORUNAN");
    guarded.run = [&] { ++runs; };
    commands->add(guarded);
    Command admin{QStringLiteral("btnYonetici"), QStringLiteral("YÖNETİCİ")};
    admin.administratorOnly = true;
    admin.run = [&] { ++runs; };
    commands->add(admin);
    build();
    // Hidden from the start, before anyone has logged in.
    EXPECT_FALSE(commands->action(QStringLiteral("btnYonetici"))->isVisible());

    // In these tests 1 stands for a denied path and 2 for an allowed one. The button is expected
    // to follow at once, with no call to updateEnabled in between.
    context->get().session().setPermissionTest([](const QString &path) { return path == QLatin1String("KORUNAN") ? 1 : 2; });
    EXPECT_FALSE(commands->button(QStringLiteral("btnKorunan"))->isEnabled());
    // Qt ignores a click on a disabled button, so the direct call on the next line is what tests
    // the registry's own refusal.
    commands->button(QStringLiteral("btnKorunan"))->click();
    commands->trigger(QStringLiteral("btnKorunan"));
    // Hidden is not enough: the administrator's command refuses anyone else.
    context->logIn(QStringLiteral("kasiyer"));
    // The command has no permission path and the test above denies only "KORUNAN", so the refusal
    // has to come from administratorOnly.
    commands->trigger(QStringLiteral("btnYonetici"));
    EXPECT_EQ(runs, 0);

    // The flag makes this login an administrator's. Showing the commands is a separate call, made
    // on the next line.
    context->logIn(QStringLiteral("velko"), true);
    commands->showAdministratorCommands(true);
    EXPECT_TRUE(commands->action(QStringLiteral("btnYonetici"))->isVisible());
    commands->trigger(QStringLiteral("btnYonetici"));
    // The first run of the whole test: the three earlier attempts left the counter at 0.
    EXPECT_EQ(runs, 1);
}

TEST_F(CommandRegistryTest, ScreenCommandsFollowTheirRuleButNeverOutliveTheirPermission)
{
    // Built while still empty, so the commands below have to work without another build.
    build();
    // The counter adds its keys once it exists, after the toolbar was built.
    bool lines = false;
    int runs = 0;
    Command pay{QStringLiteral("aOde"), QStringLiteral("ÖDE")};
    pay.key = QKeySequence(Qt::Key_F2);
    // Marks a command that belongs to a screen; it gets an action but no button on the toolbar.
    pay.onScreen = true;
    // The rule is a function, asked again on each update, so it can follow a state that changes
    // after the command was added.
    pay.enabled = [&] { return lines; };
    pay.run = [&] { ++runs; };
    commands->add(pay);
    // A copy shares the rule and the counter, so the two commands differ in what matters here by
    // the permission alone. The id has to change because a second use of it is refused.
    Command guarded = pay;
    guarded.id = QStringLiteral("aKorunan");
    guarded.key = QKeySequence(Qt::Key_F3);
    guarded.permission = QStringLiteral("KORUNAN");
    commands->add(guarded);
    Command toggle{QStringLiteral("aIade"), QStringLiteral("İADE")};
    toggle.onScreen = true;
    toggle.checkable = true;
    commands->add(toggle);
    EXPECT_EQ(commands->button(QStringLiteral("aOde")), nullptr); // no toolbar button of its own
    context->get().session().setPermissionTest([](const QString &path) { return path == QLatin1String("KORUNAN") ? 1 : 2; });

    const auto enabled = [&](const char *id) { return commands->action(QString::fromLatin1(id))->isEnabled(); };
    EXPECT_FALSE(enabled("aOde"));
    EXPECT_FALSE(enabled("aKorunan"));
    // A direct call is held to the rule as well, not just the key or a button.
    commands->trigger(QStringLiteral("aOde"));
    EXPECT_EQ(runs, 0);

    lines = true;
    // The rule reads a plain variable that announces no change, so the registry has to be told to
    // ask again.
    commands->updateEnabled();
    EXPECT_TRUE(enabled("aOde"));
    EXPECT_FALSE(enabled("aKorunan")); // the rule allows it, the permission still does not
    commands->trigger(QStringLiteral("aOde"));
    commands->trigger(QStringLiteral("aKorunan"));
    // One run from two calls: aOde ran, aKorunan was stopped by its permission.
    EXPECT_EQ(runs, 1);

    // A toggle asked for directly changes its state as its key or button would.
    commands->trigger(QStringLiteral("aIade"));
    EXPECT_TRUE(commands->action(QStringLiteral("aIade"))->isChecked());
    commands->trigger(QStringLiteral("aIade"));
    EXPECT_FALSE(commands->action(QStringLiteral("aIade"))->isChecked());
}

// A denied window is out of reach by every way in: its toolbar button, its menu item, its key and a
// direct call; the next login's rights apply at once, both ways.
TEST_F(CommandRegistryTest, ADeniedWindowIsReachedByNoPathUntilALoginAllowsIt)
{
    // The counter of opened windows is the evidence in this test: it must stand still while access
    // is denied, whichever way is tried.
    windows->add<TDeneme_Form>(QStringLiteral("TDeneme_Form"));
    commands->add({QStringLiteral("mnuDeneme"), QStringLiteral("DENEME"), {}, true});
    Command item{QStringLiteral("aDeneme"), QStringLiteral("Deneme"), QStringLiteral("mnuDeneme")};
    item.permission = QStringLiteral("DENEME\\PENCERE");
    item.window = QStringLiteral("TDeneme_Form");
    item.key = QKeySequence(Qt::Key_F7);
    commands->add(item);
    Command button{QStringLiteral("btnDeneme"), QStringLiteral("DENEME PENCERESİ")};
    // The button and the menu item share one permission and one window, so a single denied path
    // has to close both.
    button.permission = item.permission;
    button.window = item.window;
    commands->add(button);
    build();
    form.show();
    // Qt delivers shortcuts to the active window, so F7 would do nothing if the form were not
    // active yet.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    // The permission test below holds a reference to this list and looks into it at each question,
    // so the rights change by editing the list.
    QStringList denied{item.permission};
    // A new login with the rights now in the list. The checks after it expect buttons and actions
    // to be up to date without a call to updateEnabled.
    const auto logInWith = [&](const char *name) {
        context->logIn(QString::fromLatin1(name));
        context->get().session().setPermissionTest([&denied](const QString &path) { return denied.contains(path) ? 1 : 2; });
    };
    // Five attempts: the toolbar button, the menu item, the key and a direct call for each of the
    // two commands. With access allowed, each one opens the window once.
    const auto tryEveryPath = [&] {
        commands->button(QStringLiteral("btnDeneme"))->click();
        commands->action(QStringLiteral("aDeneme"))->trigger();
        QTest::keyClick(&form, Qt::Key_F7);
        commands->trigger(QStringLiteral("aDeneme"));
        commands->trigger(QStringLiteral("btnDeneme"));
    };

    logInWith("kasiyer");
    EXPECT_FALSE(commands->button(QStringLiteral("btnDeneme"))->isEnabled());
    EXPECT_FALSE(commands->action(QStringLiteral("aDeneme"))->isEnabled());
    tryEveryPath();
    EXPECT_EQ(TDeneme_Form::opened, 0);
    // The refusal is silent: no message box for any of the five attempts.
    EXPECT_TRUE(prompter.shown.empty());

    denied.clear();
    logInWith("mudur");
    EXPECT_TRUE(commands->button(QStringLiteral("btnDeneme"))->isEnabled());
    EXPECT_TRUE(commands->action(QStringLiteral("aDeneme"))->isEnabled());
    tryEveryPath();
    // Five more than the 0 of the denied round, so no path was skipped and none opened the window
    // twice.
    EXPECT_EQ(TDeneme_Form::opened, 5);

    denied = {item.permission};
    logInWith("kasiyer");
    tryEveryPath();
    // Still 5: a right that the earlier login had is gone with the new one, though the window
    // already exists.
    EXPECT_EQ(TDeneme_Form::opened, 5);
    EXPECT_FALSE(commands->action(QStringLiteral("aDeneme"))->isEnabled());
}

TEST_F(CommandRegistryTest, AKeyRunsItsCommand)
{
    int runs = 0;
    // The command sits in a drop-down menu that is not opened here, so the key has to work while
    // the menu is closed.
    commands->add({QStringLiteral("mnuDeneme"), QStringLiteral("DENEME"), {}, true});
    Command keyed{QStringLiteral("aTusla"), QStringLiteral("Tuşla"), QStringLiteral("mnuDeneme")};
    keyed.key = QKeySequence(Qt::Key_F9);
    keyed.run = [&] { ++runs; };
    commands->add(keyed);
    build();
    form.show();
    // The key press is a real event sent to the form, and a shortcut needs its window to be
    // active.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_F9);
    EXPECT_EQ(runs, 1);
}

TEST_F(CommandRegistryTest, AFailingCommandStopsAtItsBoundaryAndTheNextOneRuns)
{
    int runs = 0;
    Command failing{QStringLiteral("btnBozuk"), QStringLiteral("BOZUK")};
    // A plain standard exception, not one of the program's own types, so the boundary has to catch
    // the general kind.
    failing.run = [] { throw std::runtime_error("beklenmeyen durum"); };
    // Uses the counter of the working command: if the after-step ran in spite of the error, the
    // check for 0 below would fail.
    failing.after = [&] { ++runs; };
    commands->add(failing);
    Command working{QStringLiteral("btnSaglam"), QStringLiteral("SAĞLAM")};
    working.run = [&] { ++runs; };
    commands->add(working);
    build();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // A real click, through Qt's event dispatch: the error ends at the command's boundary.
    QTest::mouseClick(commands->button(QStringLiteral("btnBozuk")), Qt::LeftButton);
    // The user sees the text of the exception once, and the same text goes to the log behind a
    // "|".
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("beklenmeyen durum")});
    EXPECT_TRUE(log().contains(QStringLiteral("|beklenmeyen durum")));
    EXPECT_EQ(runs, 0);

    QTest::mouseClick(commands->button(QStringLiteral("btnSaglam")), Qt::LeftButton);
    // The failure leaves the registry usable: the next click runs its command as usual.
    EXPECT_EQ(runs, 1);
}

// A drop-down button whose menu closed with the pointer elsewhere looked pressed until the pointer
// crossed it again: the open menu had taken the mouse, so the button never heard that it had left and
// still believed the pointer was over it. That belief is set here by hand, as the desktop leaves it.
TEST_F(CommandRegistryTest, AMenuButtonLooksPlainAgainOnceItsMenuClosesWithThePointerElsewhere)
{
    addProgramCommands(*commands, {});
    build();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Two of the program's own drop-down buttons, each tried with the pointer away from it and on
    // it.
    for (const char *id : {"btnRaporlar", "btnTanimlar"}) {
        QToolButton *button = commands->button(QString::fromLatin1(id));
        ASSERT_TRUE(button && button->menu());
        const QPoint onButton = button->mapToGlobal(button->rect().center());
        // In the middle of the form, 20 pixels above its lower edge and so away from the buttons.
        const QPoint elsewhere = form.mapToGlobal(QPoint(form.width() / 2, form.height() - 20));

        for (const bool pointerStays : {false, true}) {
            SCOPED_TRACE(std::string(id) + (pointerStays ? " pointer still on the button" : " pointer moved away"));
            QCursor::setPos(pointerStays ? onButton : elsewhere);
            // Lets the events of the pointer's move arrive first; handled later, they could
            // overwrite the attribute set on the next line.
            QTest::qWait(20);
            button->setAttribute(Qt::WA_UnderMouse, true);

            // showMenu() does not return until the menu is closed, so the closing is queued
            // beforehand and runs inside the menu's own event loop.
            QTimer::singleShot(0, button->menu(), [&] { button->menu()->hide(); });
            button->showMenu();
            // Leaves time for work queued when the menu closed before the button is looked at.
            QTest::qWait(50);

            EXPECT_FALSE(button->isDown());
            // Both directions count: the mark goes when the pointer is elsewhere and stays when it
            // is still on the button. Clearing it in every case would fail the second round.
            EXPECT_EQ(button->underMouse(), pointerStays);
        }
    }
}

TEST_F(CommandRegistryTest, ATableMistakeIsCaughtWhenTheCommandIsAdded)
{
    // No menu called "mnuYok" was added, so the item would have no place to go.
    EXPECT_THROW(commands->add({QStringLiteral("aYetim"), QStringLiteral("Yetim"), QStringLiteral("mnuYok")}),
                 std::logic_error);
    commands->add({QStringLiteral("btnBir"), QStringLiteral("BİR")});
    // The id alone decides: another caption does not make the command a different one.
    EXPECT_THROW(commands->add({QStringLiteral("btnBir"), QStringLiteral("İKİ")}), std::logic_error);
    windows->add(QStringLiteral("TDeneme_Form"));
    // Window names are unique in the same way, also for windows registered by name only.
    EXPECT_THROW(windows->add(QStringLiteral("TDeneme_Form")), std::logic_error);
}

} // namespace
} // namespace zelvio::app
