/*
 * Drives the settings window through its widgets and checks what reaches the settings service, the
 * device service, the files and the counter screen. A test seeds ini values and replaces the
 * printer or port lists first, then builds a window with loaded(), because Load() is where they
 * are read. The tests pin down a split in timing: port boxes act on the device service at once,
 * while flags, panels and files wait for btnPost, and btnVazgec puts the ports back. The window,
 * context and device service live in the fixture, and newRun() replaces them on the same folder to
 * stand for a restart.
 */
#include "app/parametreler_form.h"

#include "context_test.h"
#include "datastore/dm.h"
#include "devices/io/device_service.h"
#include "required_tools.h"
#include "serial_cable.h"

#include "settings/choice_lists.h"
#include "settings/flag_list.h"
#include "util/inifile.h"

#include "qt_printers.h"
#include "scripted_prompter.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace zelvio::app {
namespace {

namespace flag = settings::flag;

// Remembers the last thing the settings window did to each part of the counter screen.
struct RecordingPanels : MainWindowPanels {
    void setScalePanelVisible(bool v) override { scale = v; }
    void setQuickSalePanelVisible(bool v) override { quickSale = v; }
    void setDiscountPanelVisible(bool v) override { discount = v; }
    void setPicturePanelVisible(bool v) override { picture = v; }
    void setKeypadVisible(bool v) override { keypad = v; }
    void setPurchasePriceColumnAllowed(bool v) override { purchasePrice = v; }
    void setStatusText(const QString &text) override { status = text; }

    // Empty means the setter has not been called since the last reset, which is different from a
    // call with false. An empty optional compares unequal to false, so EXPECT_EQ(panels.scale,
    // false) also proves that the call was made. Tests clear the fields with panels = {} or
    // std::nullopt to tell a new call from an older one.
    std::optional<bool> scale, quickSale, discount, picture, keypad, purchasePrice;
    std::optional<QString> status;
};

// The settings window needs no database: its context stands on a data module that is never opened.
class ParametrelerFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Checked first because newRun() hands the folder's path to the context; a failed ASSERT
        // leaves SetUp() here and the test body does not run.
        ASSERT_TRUE(dir.isValid());
        newRun();
    }

    // A fresh context with its own device service, as a new start of the program has.
    void newRun()
    {
        // The order follows who refers to whom: the window is built on the context, and the
        // context holds a plain pointer to the device service. Assigning a new service destroys
        // the old one, so the window and the context must be gone by then.
        form.reset();
        context.reset();
        deviceService = std::make_unique<devices::DeviceService>();
        context = std::make_unique<test::TestContext>(dm, prompter, dir.path());
        // The fixture keeps ownership; the context gets the bare pointer, which stays valid until
        // the next newRun() or the end of the test.
        context->get().setDevices(deviceService.get());
    }
    // Connected is the one state that counts as open. Off and Unavailable both give false, so
    // tests that care which of the two it is ask scaleState() directly.
    bool scaleOpen() const { return deviceService->scaleState() == devices::ScaleState::Connected; }
    const settings::SerialPortConfig &displayLine() const { return deviceService->displayConfig().line; }
    const settings::SerialPortConfig &scaleLine() const { return deviceService->scaleConfig().line; }

    std::unique_ptr<TParametreler_Form> makeForm(MainWindowPanels *onScreen)
    {
        auto form = std::make_unique<TParametreler_Form>(context->get(), onScreen);
        // Both lambdas read the fixture's members when they are called, not now. A test can
        // therefore assign printers or machinePorts at any time before Load(), and the result does
        // not depend on the hardware of the machine running the tests.
        form->setPrinterSource([this] { return printers; });
        form->setMachinePortSource([this] { return machinePorts; });
        return form;
    }
    std::unique_ptr<TParametreler_Form> makeForm() { return makeForm(&panels); }
    settings::SettingsService &service() { return context->get().settings(); }
    // Opens another window on the same context, so the settings service carries over between calls
    // in one test; use newRun() first for a restart. The assignment destroys the previous window,
    // so a reference from an earlier loaded() must not be used afterwards.
    TParametreler_Form &loaded()
    {
        form = makeForm();
        form->Load();
        return *form;
    }

    QString iniPath() const { return QDir(dir.path()).filePath(QStringLiteral("Parametreler.ini")); }
    QString displayIniPath() const { return QDir(dir.path()).filePath(QStringLiteral("musteri_display.ini")); }
    // Writes to Parametreler.ini; the display's keys live in the other file and are not reachable
    // from here. The section and key are plain ASCII, while the value is a QString because printer
    // names carry Turkish letters.
    void setIni(const char *section, const char *key, const QString &value) const
    {
        util::save_inifile(iniPath(), QString::fromLatin1(section), QString::fromLatin1(key), value);
    }
    // Counts plain files, not folders. An empty list is how the tests prove that nothing has been
    // saved yet.
    QStringList filesInFolder() const { return QDir(dir.path()).entryList(QDir::Files); }

    static QList<int> tickedFlags(const QListWidget &list)
    {
        // A header row has no check state, so its data is an invalid QVariant whose toInt() is 0,
        // the same as Qt::Unchecked, and it drops out without a special case. The result is in row
        // order, so expected lists must be written in ascending flag order.
        QList<int> ticked;
        for (int i = 0; i < list.count(); ++i) {
            if (list.item(i)->data(Qt::CheckStateRole).toInt() == Qt::Checked)
                ticked << i;
        }
        return ticked;
    }
    static void tick(TParametreler_Form &form, int index, bool on)
    {
        // The row number in ParamList is the flag number, so a flag constant can be used directly
        // as the index.
        form.ParamList->item(index)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }

    // The order of these members matters, since they are destroyed in reverse: the window goes
    // first, then the context, the device service, the data module and the prompter it was built
    // with, and the folder last. Anything the window uses must be declared above form.
    QTemporaryDir dir;
    RecordingPanels panels;
    test::ScriptedPrompter prompter;
    datastore::TDM dm{prompter};
    std::unique_ptr<devices::DeviceService> deviceService;
    std::unique_ptr<test::TestContext> context;
    // The first part is the list of installed printers, the second the name the window falls back
    // to when the saved printer is not in that list.
    PrinterChoices printers{{QStringLiteral("Kasa Yazıcısı"), QStringLiteral("Ofis Yazıcısı")},
                            QStringLiteral("Ofis Yazıcısı")};
    // The serial ports "this machine" has; none unless a test plugs some in.
    QList<devices::MachineSerialPort> machinePorts;
    std::unique_ptr<TParametreler_Form> form;
};

TEST_F(ParametrelerFormTest, ControlsCarryTheirNamesAndCaptions)
{
    TParametreler_Form &f = loaded();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Zelvio"));
    ASSERT_EQ(f.pages->count(), 2);
    EXPECT_EQ(f.pages->tabText(0), QStringLiteral("PARAMETRELER"));
    EXPECT_EQ(f.pages->tabText(1), QStringLiteral("DONANIM"));

    const char *names[] = {"ParamList",  "karMarji",   "bfYazici",     "tusEn",         "tusBoy",
                           "cOnOff",     "cModel",     "b_port",       "b_boudrate",    "b_databits",
                           "b_stopbits", "b_parity",   "b_flowcontrol", "teraziOnOff",  "t_gramaj",
                           "TeraziMarka", "t_Port",    "t_boudrate",   "t_databits",    "t_stopbits",
                           "btnPost"};
    // findChild() goes by object name, so this fails for a widget that exists as a member but was
    // never given its name.
    for (const char *name : names)
        EXPECT_NE(f.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(f.btnPost->text(), QStringLiteral("Kaydet"));
    EXPECT_EQ(f.btnVazgec->text(), QStringLiteral("Vazgeç"));
    EXPECT_EQ(f.btnKasaAcik->text(), QStringLiteral("Kasa Açık"));
    EXPECT_EQ(f.btnKasaKapali->text(), QStringLiteral("Kasa Kapalı"));
}

TEST_F(ParametrelerFormTest, FirstRunShowsTheDefaultsAndWritesNothing)
{
    TParametreler_Form &f = loaded();

    ASSERT_EQ(f.ParamList->count(), flag::Count);
    QListWidgetItem *header = f.ParamList->item(0);
    EXPECT_EQ(header->text(), QStringLiteral("Satış Ekranı"));
    // The header is neither checkable nor holding a check state. Both are needed: the flag stops
    // the user from ticking it, and the missing state keeps a check box from being drawn.
    EXPECT_FALSE(header->flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(header->data(Qt::CheckStateRole).isValid());
    EXPECT_EQ(f.ParamList->item(13)->text(), QStringLiteral("Her satış sonunda bilgi fişi yazdırılsın"));
    EXPECT_EQ(tickedFlags(*f.ParamList), (QList<int>{flag::ShowNumericKeypad, flag::OnlineBarcodeLookup}));

    EXPECT_EQ(f.karMarji->text(), QStringLiteral("-1"));
    EXPECT_EQ(f.tusEn->text(), QStringLiteral("112"));
    EXPECT_EQ(f.tusBoy->text(), QStringLiteral("76"));
    EXPECT_EQ(f.bfYazici->currentText(), QStringLiteral("Ofis Yazıcısı"));

    // A third state beside 0 (off) and 1 (on): nothing has been chosen yet. The device service
    // treats it as off, as the checks of scaleState() and inUse below show.
    EXPECT_EQ(f.cOnOff->currentIndex(), -1);
    // The port labels end in "takılı değil" (not plugged in) because machinePorts is empty here,
    // and Com1 falls back to /dev/ttyS0 without an entry in "Portlar". The texts are compared as
    // UTF-8 for the Turkish letters.
    const std::pair<QComboBox *, const char *> boxes[] = {
        {f.cModel, "9600 - BIXOLON BCD-1000"}, {f.b_port, "Com1 (/dev/ttyS0 - takılı değil)"}, {f.b_boudrate, "9600"},
        {f.b_databits, "8"},                   {f.b_stopbits, "1"},        {f.b_parity, "None"},
        {f.b_flowcontrol, "None"},             {f.t_gramaj, "Gram"},       {f.t_Port, "Com1 (/dev/ttyS0 - takılı değil)"},
        {f.t_boudrate, "9600"},                {f.t_databits, "8"},        {f.t_stopbits, "1"},
    };
    for (const auto &[box, text] : boxes)
        EXPECT_EQ(box->currentText(), QString::fromUtf8(text)) << box->objectName().toStdString();
    EXPECT_EQ(f.teraziOnOff->currentIndex(), -1);
    EXPECT_EQ(f.TeraziMarka->currentIndex(), -1);
    EXPECT_TRUE(f.t_Port->isEnabled());

    // Load() itself sets these panels, so the counter screen matches the settings before anything
    // is saved.
    EXPECT_EQ(panels.scale, false);
    EXPECT_EQ(panels.quickSale, true);
    EXPECT_EQ(panels.picture, false);
    EXPECT_FALSE(panels.status.has_value());
    EXPECT_EQ(deviceService->scaleState(), devices::ScaleState::Off);
    EXPECT_FALSE(deviceService->displayConfig().inUse);
    EXPECT_EQ(displayLine().baudRate, 9600);
    EXPECT_EQ(deviceService->displayConfig().devicePath, QStringLiteral("/dev/ttyS0"));
    EXPECT_FALSE(f.CustomerDisplayCheck());
    EXPECT_TRUE(prompter.shown.empty());
    // Defaults stay in memory: loading must not create the ini or flag files.
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(ParametrelerFormTest, SavedSettingsComeBackInAFreshWindow)
{
    // A pseudo terminal gives a path that can really be opened as a serial port, so the scale can
    // connect without hardware.
    test::PseudoTerminal pty;
    ASSERT_FALSE(pty.path().isEmpty());
    // Box indexes start at 0 and port names at 1, so index 4 chosen in t_Port below is Com5 and
    // leads to this path.
    setIni("Portlar", "Com5", pty.path());

    TParametreler_Form &f = loaded();
    tick(f, flag::ConfirmEachSale, true);
    tick(f, flag::CashierEntersWeighedValues, true);
    tick(f, flag::HideQuickSaleKeys, true);
    tick(f, flag::HideTaskbar, true);
    // One of the flags that starts ticked is switched off, so the round trip also proves that a
    // cleared flag is not replaced by its default on the next start.
    tick(f, flag::OnlineBarcodeLookup, false);
    f.karMarji->setValue(1234.5);
    f.bfYazici->setCurrentText(QStringLiteral("Kasa Yazıcısı"));
    f.tusEn->setText(QStringLiteral("geniş")); // kept as typed, not a number
    f.tusBoy->setText(QStringLiteral("80"));
    f.cOnOff->setCurrentIndex(1);
    f.cModel->setCurrentIndex(2);
    f.b_port->setCurrentIndex(3);
    f.b_boudrate->setCurrentIndex(6);
    f.b_databits->setCurrentIndex(2);
    f.b_stopbits->setCurrentIndex(2);
    f.b_parity->setCurrentIndex(4);
    f.b_flowcontrol->setCurrentIndex(0);
    f.t_gramaj->setCurrentIndex(1);
    f.TeraziMarka->setCurrentIndex(3);
    f.t_Port->setCurrentIndex(4);
    f.t_boudrate->setCurrentIndex(9);
    f.t_databits->setCurrentIndex(1);
    f.t_stopbits->setCurrentIndex(1);
    f.teraziOnOff->setCurrentIndex(1); // last: the line boxes lock while the scale is on
    ASSERT_TRUE(scaleOpen()) << prompter.last().toStdString();

    // Forgets the calls Load() made, so the values checked after the click come from the save.
    panels = {};
    f.btnPost->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(panels.quickSale, false); // flag 6 applied on save
    EXPECT_EQ(panels.scale, true);      // the scale panel follows the saved switch
    // The box shows a point for thousands and a comma for decimals, while the file gets "1234,5"
    // without grouping, as the table below expects.
    EXPECT_EQ(f.karMarji->text(), QStringLiteral("1.234,5"));

    struct Key {
        bool display;
        const char *section;
        const char *key;
        const char *value;
    };
    // Combo boxes are stored by index, not by text, so inserting or reordering entries in a choice
    // list would change the meaning of files already saved. The printer is the exception and is
    // stored by name.
    const Key keys[] = {
        {false, "Printer", "bfYazici", "Kasa Yazıcısı"},
        {true, "display", "cOnOff", "1"},          {true, "display", "cModel", "2"},
        {true, "display", "b_port", "3"},          {true, "display", "b_boudrate", "6"},
        {true, "display", "b_databits", "2"},      {true, "display", "b_stopbits", "2"},
        {true, "display", "b_parity", "4"},        {true, "display", "b_flowcontrol", "0"},
        {false, "terazi", "teraziOnOff", "1"},     {false, "terazi", "t_gramaj", "1"},
        {false, "terazi", "TeraziMarka", "3"},     {false, "terazi", "t_Port", "4"},
        {false, "terazi", "t_boudrate", "9"},      {false, "terazi", "t_databits", "1"},
        {false, "terazi", "t_stopbits", "1"},      {false, "kar", "karMarji", "1234,5"},
        {false, "tus", "tusEn", "geniş"},          {false, "tus", "tusBoy", "80"},
    };
    for (const Key &k : keys) {
        EXPECT_EQ(util::load_inifile(k.display ? displayIniPath() : iniPath(), QString::fromLatin1(k.section),
                                     QString::fromLatin1(k.key)),
                  QString::fromUtf8(k.value))
            << k.section << "/" << k.key;
    }

    // Taken as a copy, because newRun() destroys both this window and the service it came from.
    const settings::Settings saved = f.edited();
    EXPECT_EQ(service().current(), saved);
    newRun();
    TParametreler_Form &again = loaded();
    EXPECT_EQ(again.edited(), saved);
    EXPECT_EQ(service().current(), saved);
    EXPECT_EQ(tickedFlags(*again.ParamList),
              (QList<int>{flag::ConfirmEachSale, flag::CashierEntersWeighedValues, flag::HideQuickSaleKeys,
                          flag::ShowNumericKeypad, flag::HideTaskbar}));
    EXPECT_EQ(again.karMarji->text(), QStringLiteral("1.234,5"));
    EXPECT_EQ(again.bfYazici->currentText(), QStringLiteral("Kasa Yazıcısı"));
    EXPECT_EQ(again.tusEn->text(), QStringLiteral("geniş"));
    EXPECT_EQ(again.b_parity->currentText(), QStringLiteral("Space"));
    EXPECT_EQ(again.TeraziMarka->currentText(), QStringLiteral("CAS SW"));
    // The item's data holds the bare name; its visible text also carries the device path, so it is
    // not suited for this comparison.
    EXPECT_EQ(again.t_Port->currentData().toString(), QStringLiteral("Com5"));
    // The saved switch made Load() open the scale, and the line boxes lock while it is on, just as
    // when the user switches it on by hand.
    EXPECT_FALSE(again.t_Port->isEnabled());
    EXPECT_TRUE(scaleOpen());
    // Index 9 of t_boudrate stands for 19200 and index 6 of b_boudrate for 4800. This ties the
    // stored indexes to the rates that reach the ports.
    EXPECT_EQ(scaleLine().baudRate, 19200);
    EXPECT_EQ(displayLine().baudRate, 4800);
    EXPECT_EQ(panels.scale, true);
    EXPECT_EQ(panels.quickSale, false);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ParametrelerFormTest, SaleWithoutDocumentAndInfoReceiptExcludeEachOther)
{
    // Both orders are tried because the rule is that the later tick wins, not that one flag has
    // priority over the other.
    const std::pair<int, int> cases[] = {
        {flag::SaleWithoutDocument, flag::PrintInfoReceipt},
        {flag::PrintInfoReceipt, flag::SaleWithoutDocument},
    };
    for (const auto &[first, second] : cases) {
        // Nothing was saved in the previous pass, so the new window starts again with both flags
        // unticked.
        TParametreler_Form &f = loaded();
        tick(f, first, true);
        tick(f, second, true);
        EXPECT_EQ(f.ParamList->item(first)->checkState(), Qt::Unchecked) << first;
        EXPECT_EQ(f.ParamList->item(second)->checkState(), Qt::Checked) << second;
        EXPECT_FALSE(f.flag(first));
        EXPECT_TRUE(f.flag(second));
        // Unticking the second one does not bring the first back.
        tick(f, second, false);
        EXPECT_FALSE(f.flag(first));
        EXPECT_EQ(f.ParamList->item(first)->checkState(), Qt::Unchecked);
    }
}

TEST_F(ParametrelerFormTest, ReceiptPrinterFallsBackSilently)
{
    struct Case {
        const char *name;
        QString saved;
        PrinterChoices installed;
        QString shown;
    };
    const QString kasa = QStringLiteral("Kasa Yazıcısı");
    const QString ofis = QStringLiteral("Ofis Yazıcısı");
    const Case cases[] = {
        {"still installed", kasa, {{kasa, ofis}, ofis}, kasa},
        {"removed since", QStringLiteral("Eski Yazıcı"), {{kasa, ofis}, ofis}, ofis},
        {"never chosen", QString(), {{kasa, ofis}, kasa}, kasa},
        {"no printers at all", kasa, {{}, QString()}, QString()},
    };
    for (const Case &c : cases) {
        if (!c.saved.isEmpty())
            setIni("Printer", "bfYazici", c.saved);
        printers = c.installed;
        TParametreler_Form &f = loaded();
        EXPECT_EQ(f.bfYazici->currentText(), c.shown) << c.name;
        EXPECT_EQ(f.edited().receiptPrinter, c.shown) << c.name;
        // Load() puts the fallback into the service as well, without a save, so what the window
        // shows and what the program uses agree.
        EXPECT_EQ(service().current().receiptPrinter, c.shown) << c.name; // what the receipt prints on
        // A saved printer that is no longer installed is not added to the list as an extra entry.
        EXPECT_EQ(f.bfYazici->count(), c.installed.installed.size()) << c.name;
        EXPECT_TRUE(prompter.shown.empty()) << c.name;
    }
}

struct PanelFlagCase {
    int flag;
    // Points at the field of RecordingPanels that this flag should change, so one test body serves
    // several panels.
    std::optional<bool> RecordingPanels::*panel;
    // The direction of the flag: false for a "Hide" flag, whose tick makes the panel disappear,
    // true for a "Show" flag.
    bool visibleWhenTicked;
};

class PanelFlagTest : public ParametrelerFormTest, public ::testing::WithParamInterface<PanelFlagCase> {};

TEST_P(PanelFlagTest, AToggledFlagActsOnTheScreenWhenSavedAndNotBefore)
{
    const PanelFlagCase c = GetParam();
    TParametreler_Form &f = loaded();
    // Both values are worked out before the loop starts: first the opposite of the present state,
    // then the state itself. HideDiscount starts unticked, so it runs as true, then false, and
    // each pass is a real change.
    for (const bool on : {!f.flag(c.flag), f.flag(c.flag)}) {
        panels.*c.panel = std::nullopt;
        tick(f, c.flag, on);
        EXPECT_FALSE((panels.*c.panel).has_value()) << "flag " << c.flag << " ticked " << on;
        EXPECT_NE(service().flag(c.flag), on) << "the rest of the program still reads the saved flag";
        f.btnPost->click();
        // For HideDiscount visibleWhenTicked is false: ticked gives true == false, so the panel
        // must be hidden, and unticked gives false == false, so it must be shown.
        EXPECT_EQ(panels.*c.panel, on == c.visibleWhenTicked) << "flag " << c.flag << " ticked " << on;
        EXPECT_EQ(service().flag(c.flag), on);
    }
    // Saving again with this flag unchanged leaves its panel alone.
    panels.*c.panel = std::nullopt;
    f.btnPost->click();
    EXPECT_FALSE((panels.*c.panel).has_value());
}

// ShowNumericKeypad is ticked by default, so its row runs the other way round from the rest: off
// first, then on.
INSTANTIATE_TEST_SUITE_P(Flags, PanelFlagTest,
                         ::testing::Values(PanelFlagCase{flag::HideDiscount, &RecordingPanels::discount, false},
                                           PanelFlagCase{flag::ShowNumericKeypad, &RecordingPanels::keypad, true},
                                           PanelFlagCase{flag::ShowPurchasePrice, &RecordingPanels::purchasePrice, true},
                                           PanelFlagCase{flag::ShowProductPicture, &RecordingPanels::picture, true}));

TEST_F(ParametrelerFormTest, WindowWorksWithoutACounterScreen)
{
    // Built before the ini values are written, which works because the constructor does not settle
    // them; Load() does.
    form = makeForm(nullptr);
    TParametreler_Form &f = *form;
    setIni("terazi", "teraziOnOff", QStringLiteral("1"));
    // With the scale on and its port unopenable, Load() reaches the point where it would report to
    // the status bar. The null screen has to be tolerated there and again when the save applies
    // HideDiscount.
    setIni("Portlar", "Com1", QStringLiteral("/nonexistent"));
    f.Load();
    tick(f, flag::HideDiscount, true);
    f.btnPost->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(service().flag(flag::HideDiscount));
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("Parametreler.dat"))));
}

TEST_F(ParametrelerFormTest, ScalePortThatCannotBeOpenedAtLoadIsReportedInTheStatusBar)
{
    // The index as stored under t_Port and the name the message must show: index 2 is Com3.
    const std::pair<int, const char *> cases[] = {{0, "Com1"}, {2, "Com3"}};
    for (const auto &[port, name] : cases) {
        setIni("terazi", "teraziOnOff", QStringLiteral("1"));
        setIni("terazi", "t_Port", QString::number(port));
        setIni("Portlar", name, QStringLiteral("/nonexistent"));
        panels = {};
        TParametreler_Form &f = loaded();
        EXPECT_EQ(panels.status, QStringLiteral("Teraziden %1 portundan veri alınamıyor!").arg(QLatin1String(name)));
        // The panel follows the port rather than the setting here: a scale that is on but cannot
        // be read gets no panel.
        EXPECT_EQ(panels.scale, false);
        EXPECT_EQ(deviceService->scaleState(), devices::ScaleState::Unavailable);
        // The setting itself stays on; only this run goes without the scale.
        EXPECT_TRUE(service().current().scale.isOn());
        EXPECT_EQ(f.teraziOnOff->currentText(), QStringLiteral("Açık"));
        EXPECT_TRUE(prompter.shown.empty());
    }
}

TEST_F(ParametrelerFormTest, SwitchingTheScaleOnOpensThePortAndOffClosesIt)
{
    test::PseudoTerminal pty;
    ASSERT_FALSE(pty.path().isEmpty());
    setIni("Portlar", "Com2", pty.path());
    TParametreler_Form &f = loaded();
    // Chosen before the switch, because switching on opens the port named at that moment and then
    // locks this box.
    f.t_Port->setCurrentIndex(1);

    panels = {};
    f.teraziOnOff->setCurrentIndex(1);
    EXPECT_TRUE(scaleOpen()) << prompter.last().toStdString();
    // No make had been chosen, so switching on fills in TEM.
    EXPECT_EQ(f.TeraziMarka->currentText(), QStringLiteral("TEM"));
    EXPECT_FALSE(panels.scale.has_value()); // the counter's panel waits for the save
    for (QComboBox *box : {f.t_Port, f.t_boudrate, f.t_databits, f.t_stopbits})
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    // The weight unit is not part of the serial line, so it stays open to change while the port is
    // in use.
    EXPECT_TRUE(f.t_gramaj->isEnabled());

    f.teraziOnOff->setCurrentIndex(0);
    EXPECT_EQ(deviceService->scaleState(), devices::ScaleState::Off);
    for (QComboBox *box : {f.t_Port, f.t_boudrate, f.t_databits, f.t_stopbits})
        EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();

    // A make already chosen is kept.
    f.TeraziMarka->setCurrentIndex(4);
    f.teraziOnOff->setCurrentIndex(1);
    EXPECT_EQ(f.TeraziMarka->currentText(), QStringLiteral("CAS ER"));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ParametrelerFormTest, SwitchingTheScaleOnToAMissingPortShowsTheErrorAndStaysOpen)
{
    setIni("Portlar", "Com1", QStringLiteral("/nonexistent"));
    TParametreler_Form &f = loaded();
    // Shown so that isVisible() below says something: a window that was never shown would be
    // invisible in any case.
    f.show();
    f.teraziOnOff->setCurrentIndex(1);

    // A failure caused by the user's own click comes up as an error box, unlike a failure during
    // Load(), which goes to the status bar.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, test::ScriptedPrompter::Shown::Error);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("Com1: "))) << prompter.last().toStdString();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(scaleOpen());
    // The failed opening does not turn the switch back. The edit stays on in the window, and the
    // service keeps the old value because nothing was saved.
    EXPECT_TRUE(f.edited().scale.isOn());
    EXPECT_FALSE(service().current().scale.isOn());
    EXPECT_EQ(f.TeraziMarka->currentText(), QStringLiteral("TEM"));
}

TEST_F(ParametrelerFormTest, PortBoxesApplyToThePortsAtOnce)
{
    // The path need not exist: with both devices switched off the boxes change the configuration
    // without an error box coming up.
    setIni("Portlar", "Com3", QStringLiteral("/nonexistent/com3"));
    TParametreler_Form &f = loaded();

    f.b_port->setCurrentIndex(2);
    EXPECT_EQ(deviceService->displayConfig().devicePath, QStringLiteral("/nonexistent/com3"));
    f.b_boudrate->setCurrentText(QStringLiteral("2400"));
    EXPECT_EQ(displayLine().baudRate, 2400);
    // The display protocol changes with the baud rate; the model box is not touched in this test.
    EXPECT_EQ(deviceService->displayConfig().protocol, devices::DisplayProtocol::SingleLine2400);
    f.b_databits->setCurrentText(QStringLiteral("7"));
    EXPECT_EQ(displayLine().dataBits, 7);
    f.b_stopbits->setCurrentText(QStringLiteral("2"));
    EXPECT_EQ(displayLine().stopBits, settings::StopBits::Two);
    f.b_parity->setCurrentText(QStringLiteral("Even"));
    EXPECT_EQ(displayLine().parity, settings::Parity::Even);
    f.b_flowcontrol->setCurrentText(QStringLiteral("Software"));
    EXPECT_EQ(displayLine().flowControl, settings::FlowControl::Software);

    f.t_Port->setCurrentIndex(2);
    EXPECT_EQ(deviceService->scaleConfig().devicePath, QStringLiteral("/nonexistent/com3"));
    f.t_boudrate->setCurrentText(QStringLiteral("38400"));
    EXPECT_EQ(scaleLine().baudRate, 38400);
    f.t_databits->setCurrentText(QStringLiteral("6"));
    EXPECT_EQ(scaleLine().dataBits, 6);
    f.t_stopbits->setCurrentText(QStringLiteral("1.5"));
    EXPECT_EQ(scaleLine().stopBits, settings::StopBits::OneAndHalf);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ParametrelerFormTest, KasaAcikAndKasaKapaliTestTheDisplayAsTheBoxesStand)
{
    REQUIRE_TOOL("socat");
    test::SerialCable cable;
    QString error;
    ASSERT_TRUE(cable.start(&error)) << error.toStdString();
    // This end plays the display. It is opened before the buttons are pressed so that it is there
    // to receive what they send.
    auto device = test::openDeviceEnd(cable.endB);
    ASSERT_TRUE(device);
    setIni("Portlar", "Com4", cable.endA);

    TParametreler_Form &f = loaded();
    f.b_port->setCurrentIndex(3);
    f.b_boudrate->setCurrentText(QStringLiteral("4800"));
    // "Cihaz Kullanıma" is still "Kapalı": the buttons test the device all the same.
    f.btnKasaAcik->click();
    EXPECT_TRUE(f.CustomerDisplayCheck());
    f.WebAdres->setText(QStringLiteral("www.market.com.tr")); // the shop's own address, not saved yet
    f.btnKasaKapali->click();

    // Two messages of 40 characters, a display of two rows of 20. "HOS GELDINIZ" has 12 characters
    // and is padded with 28 spaces across both rows; "KASA KAPALI" takes 11 plus 9 in the first
    // row and the address 17 plus 3 in the second. The 80 bytes must arrive in this order.
    const QByteArray want = QByteArray("HOS GELDINIZ").leftJustified(40, ' ') +
                            QByteArray("KASA KAPALI").leftJustified(20, ' ') +
                            QByteArray("www.market.com.tr").leftJustified(20, ' ');
    EXPECT_EQ(test::receive(*device, want.size()), want);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ParametrelerFormTest, PortListsOfferTheMachinesPortsAndNameANewOneOnSave)
{
    test::PseudoTerminal pty;
    ASSERT_FALSE(pty.path().isEmpty());
    setIni("Portlar", "Com1", QStringLiteral("/dev/ttyUSB0"));
    // Device path, description and manufacturer. The second port leaves the manufacturer empty,
    // and its label must then end after the description without a comma.
    machinePorts = {{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FT232R USB UART"), QStringLiteral("FTDI")},
                    {pty.path(), QStringLiteral("USB Serial"), QString()}};
    TParametreler_Form &f = loaded();

    for (QComboBox *box : {f.b_port, f.t_Port}) {
        // Nine names, Com1 to Com9, plus one row for the pseudo terminal, which has no name yet.
        // The FTDI adapter gets no row of its own because Com1 already points to it.
        ASSERT_EQ(box->count(), 10) << box->objectName().toStdString();
        EXPECT_EQ(box->itemText(0), QStringLiteral("Com1 (/dev/ttyUSB0 - FT232R USB UART, FTDI)"));
        EXPECT_EQ(box->itemText(1), QStringLiteral("Com2 (/dev/ttyS1 - takılı değil)"));
        EXPECT_EQ(box->itemText(9), pty.path() + QStringLiteral(" - USB Serial"));
        EXPECT_EQ(box->itemData(8).toString(), QStringLiteral("Com9"));
    }

    // The adapter without a name takes the first name whose device is not here: Com2.
    f.t_Port->setCurrentIndex(9);
    // Choosing the unnamed row gives its device a name: the extra row disappears, and the
    // selection moves from index 9 to the row of Com2, index 1.
    EXPECT_EQ(f.t_Port->currentIndex(), 1);
    EXPECT_EQ(f.t_Port->currentText(), QStringLiteral("Com2 (%1 - USB Serial)").arg(pty.path()));
    EXPECT_EQ(f.edited().scale.port, 1);
    EXPECT_EQ(f.b_port->count(), 9); // the other list knows the new name too
    // The display takes the FTDI adapter, which has its name already.
    f.b_port->setCurrentIndex(0);
    EXPECT_EQ(deviceService->displayConfig().devicePath, QStringLiteral("/dev/ttyUSB0"));

    f.teraziOnOff->setCurrentIndex(1);
    EXPECT_TRUE(scaleOpen()) << prompter.last().toStdString();
    EXPECT_EQ(deviceService->scaleConfig().devicePath, pty.path());
    // Nothing is written before "Kaydet" …
    EXPECT_EQ(util::load_inifile(iniPath(), QStringLiteral("Portlar"), QStringLiteral("Com2")), QStringLiteral("-1"));
    f.btnPost->click();
    // … which writes the name with the settings.
    EXPECT_EQ(util::load_inifile(iniPath(), QStringLiteral("Portlar"), QStringLiteral("Com2")), pty.path());
    // Both entries are needed: the index says Com2, and "Portlar" says which device that is. The
    // index alone would lead to /dev/ttyS1 at the next start.
    EXPECT_EQ(util::load_inifile(iniPath(), QStringLiteral("terazi"), QStringLiteral("t_Port")), QStringLiteral("1"));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ParametrelerFormTest, VazgecDropsTheEditsAndPutsThePortsBack)
{
    TParametreler_Form &f = loaded();
    const settings::Settings saved = service().current();
    // Created after Load(), so anything the service announced while loading is not counted.
    QSignalSpy changed(&service(), &settings::SettingsService::changed);
    panels = {};
    tick(f, flag::HideDiscount, true);
    tick(f, flag::ShowPurchasePrice, true);
    tick(f, flag::ShowProductPicture, true);
    f.karMarji->setValue(30);
    f.tusEn->setText(QStringLiteral("150"));
    f.b_boudrate->setCurrentText(QStringLiteral("4800"));
    ASSERT_EQ(displayLine().baudRate, 4800); // the port follows its box at once
    EXPECT_EQ(service().current(), saved);

    f.btnVazgec->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_TRUE(filesInFolder().isEmpty());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(service().current(), saved);
    // The window's own widgets go back too, not just the service, so opening the same window again
    // would not show the dropped edits.
    EXPECT_EQ(tickedFlags(*f.ParamList), (QList<int>{flag::ShowNumericKeypad, flag::OnlineBarcodeLookup}));
    EXPECT_FALSE(f.flag(flag::HideDiscount));
    EXPECT_EQ(f.edited().profitMargin, util::Rate::fromInt(-1));
    EXPECT_EQ(f.tusEn->text(), QStringLiteral("112"));
    // The port had already followed its box, so giving up the edits has to set the line back to
    // the saved rate as well.
    EXPECT_EQ(displayLine().baudRate, 9600);
    // The flags never reached the counter screen.
    EXPECT_FALSE(panels.discount.has_value());
    EXPECT_FALSE(panels.purchasePrice.has_value());
}

TEST_F(ParametrelerFormTest, KaydetHandsTheEditsToTheServiceOnce)
{
    TParametreler_Form &f = loaded();
    QSignalSpy changed(&service(), &settings::SettingsService::changed);
    tick(f, flag::RefuseOutOfStock, true);
    f.karMarji->setValue(25);
    EXPECT_FALSE(service().flag(flag::RefuseOutOfStock));
    EXPECT_EQ(service().current().profitMargin, util::Rate::fromInt(-1));
    EXPECT_EQ(changed.count(), 0);

    f.btnPost->click();
    ASSERT_EQ(changed.count(), 1);
    // The signal carries the settings from before the save, while current() already gives the new
    // ones, so a receiver can compare the two and act on what changed.
    const auto before = changed.at(0).at(0).value<settings::Settings>();
    EXPECT_FALSE(before.flags.isChecked(flag::RefuseOutOfStock));
    EXPECT_TRUE(service().flag(flag::RefuseOutOfStock));
    EXPECT_EQ(service().current().profitMargin, util::Rate::fromInt(25));
}

TEST_F(ParametrelerFormTest, AFileThatCannotBeWrittenKeepsTheWindowAndTheSavedSettings)
{
    TParametreler_Form &f = loaded();
    f.show();
    tick(f, flag::RefuseOutOfStock, true);
    // A folder where the flag file should be: it cannot be written.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Parametreler.dat")));
    f.btnPost->click();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, test::ScriptedPrompter::Shown::Error);
    // The window stays open with the tick still in place, so the user can try again without
    // entering the edits anew, and the service must not run ahead of the file.
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.flag(flag::RefuseOutOfStock));
    EXPECT_FALSE(service().flag(flag::RefuseOutOfStock));
}

TEST_F(ParametrelerFormTest, GirisReturnsWhichButtonClosedTheWindow)
{
    struct Case {
        const char *name;
        std::function<void(TParametreler_Form &)> close;
        int result;
        bool saved;
    };
    const Case cases[] = {
        {"Kaydet", [](TParametreler_Form &f) { f.btnPost->click(); }, QDialog::Accepted, true},
        {"Vazgeç", [](TParametreler_Form &f) { f.btnVazgec->click(); }, QDialog::Rejected, false},
        {"Escape", [](TParametreler_Form &f) { QTest::keyClick(f.ParamList, Qt::Key_Escape); }, QDialog::Rejected,
         false},
    };
    for (const Case &c : cases) {
        // The flag file tells whether this pass saved. Without removing it, the file left by
        // "Kaydet" would make the "Vazgeç" pass look like a save.
        QFile::remove(QDir(dir.path()).filePath(QStringLiteral("Parametreler.dat")));
        form = makeForm();
        TParametreler_Form &f = *form;
        // Left disabled on purpose, to see that Giris() enables the panel again before the user
        // gets to the window.
        f.displayPanel->setEnabled(false);
        // Giris() does not return until the window is closed, so the closing step is queued
        // beforehand and runs inside its event loop. The captured references stay valid because
        // the call ends within this pass.
        QTimer::singleShot(0, &f, [&] {
            EXPECT_TRUE(f.displayPanel->isEnabled());
            c.close(f);
        });
        EXPECT_EQ(f.Giris(), c.result) << c.name;
        EXPECT_EQ(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("Parametreler.dat"))), c.saved) << c.name;
    }
}

TEST_F(ParametrelerFormTest, EnterMovesOnAndNeverSavesFromAField)
{
    TParametreler_Form &f = loaded();
    f.show();
    f.activateWindow();
    // Focus moves reliably only in an active window, and the check of focusWidget() below depends
    // on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

    f.tusEn->setFocus();
    QTest::keyClick(f.tusEn, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(filesInFolder().isEmpty());
    EXPECT_EQ(f.focusWidget(), f.tusBoy);

    // Space ticks the flag under the cursor.
    f.ParamList->setFocus();
    // Sets the current row without ticking it, so the flag can change only through the key press
    // that follows.
    f.ParamList->setCurrentRow(flag::PreviewReceipt);
    QTest::keyClick(f.ParamList, Qt::Key_Space);
    EXPECT_TRUE(f.flag(flag::PreviewReceipt));

    // Enter on the focused button presses it.
    f.btnPost->setFocus();
    QTest::keyClick(f.btnPost, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("Parametreler.dat"))));
}

} // namespace
} // namespace zelvio::app
