/*
 * Exercises saving and loading of all settings against real files in a temporary folder: the flag
 * file, the parameters ini and the display ini. Values reach the store either through save() or
 * through set(), which writes single ini keys past the store, and come back through load() or
 * get(). That split lets the tests check key names and damaged values separately from the round
 * trip. The later tests need no store: they cover the scale switch, margin texts, the choice of
 * printer and the choice lists whose positions are what the files keep.
 */
#include "settings/settings_store.h"
#include "settings/serial_port_config.h"

#include "util/inifile.h"

#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zelvio::settings {
namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    // Each call builds a new store on the same folder, so nothing can pass from a save to a load
    // except through the files.
    SettingsStore store() const { return SettingsStore(dir.path()); }
    QString ini() const { return store().parametersIniPath(); }
    QString displayIni() const { return store().displayIniPath(); }
    // set() and get() take the section and key literally and bypass the store, so a renamed key in
    // the store shows up as a failing test.
    void set(const QString &file, const char *section, const char *key, const QString &value) const
    {
        util::save_inifile(file, QString::fromLatin1(section), QString::fromLatin1(key), value);
    }
    QString get(const QString &file, const char *section, const char *key) const
    {
        return util::load_inifile(file, QString::fromLatin1(section), QString::fromLatin1(key));
    }
    // Loads into fresh default Settings. Where load() keeps the value it finds in the target, as
    // with an out-of-range scale port, the result therefore depends on these defaults;
    // ScalePortTest fills the target itself for that reason.
    Settings loaded() const
    {
        Settings s;
        store().load(s);
        return s;
    }

    QTemporaryDir dir;
};

// Missing is an ordinary outcome here: the settings stay equal to the defaults, and the checks
// after that spell out what those defaults are, such as a margin of -1 and keys of 112 by 76.
TEST_F(SettingsStoreTest, FirstRunWithoutFilesGivesTheDefaults)
{
    Settings s;
    EXPECT_EQ(store().load(s), FlagFileOutcome::Missing);
    EXPECT_EQ(s, Settings{});

    EXPECT_EQ(s.flags, FlagList());
    EXPECT_FALSE(s.display.isOn());
    EXPECT_EQ(displayPortConfig(s.display).portName, QStringLiteral("Com1"));
    EXPECT_FALSE(s.scale.isOn());
    const SerialPortConfig scale = scalePortConfig(s.scale);
    EXPECT_EQ(scale.portName, QStringLiteral("Com1"));
    EXPECT_EQ(scale.baudRate, 9600);
    EXPECT_EQ(scale.dataBits, 8);
    EXPECT_EQ(scale.stopBits, StopBits::One);
    EXPECT_EQ(s.profitMargin, util::Rate::fromInt(-1));
    EXPECT_EQ(s.keyWidth, QStringLiteral("112"));
    EXPECT_EQ(s.keyHeight, QStringLiteral("76"));
    EXPECT_TRUE(s.receiptPrinter.isEmpty());
    // reading never creates files
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// Gives values that differ from the defaults across all groups, so a field left out of save() or
// load() breaks the round trip. A newly added setting needs a changed value here, or its loss goes
// unnoticed.
Settings everythingChanged()
{
    Settings s;
    s.flags.toggle(flag::PrintInfoReceipt, CheckState::Checked);
    s.flags.toggle(flag::ShowNumericKeypad, CheckState::Unchecked);
    s.flags.toggle(flag::HideTaskbar, CheckState::Checked);
    s.receiptPrinter = QStringLiteral("Fiş Yazıcısı İ");
    // Filled by position: on/off, model, port, baud rate, data bits, stop bits, parity, flow
    // control. The numbers are list indices, and the key table further down expects the same ones,
    // so both have to change together.
    s.display = DisplaySettings{1, 2, 4, 6, 2, 2, 3, 1};
    s.display.vendorAddress = QStringLiteral("www.örnek-market.com.tr");
    // Also by position: on/off, weight unit, make, port, baud rate, data bits, stop bits.
    s.scale = ScaleSettings{1, 1, 4, 8, 13, 1, 1};
    s.profitMargin = util::Rate::parseDb(u"12.5");
    s.keyWidth = QStringLiteral("140");
    s.keyHeight = QStringLiteral("abc"); // kept as typed
    return s;
}

// Cannot notice a key that is misspelled or swapped the same way in save() and load(); the test
// after this one pins the names.
TEST_F(SettingsStoreTest, SaveThenLoadRoundTripsEverything)
{
    const Settings saved = everythingChanged();
    store().save(saved);

    Settings s;
    EXPECT_EQ(store().load(s), FlagFileOutcome::Loaded);
    EXPECT_EQ(s, saved);
}

// The spelling of sections and keys, "boudrate" included, is part of the file format, so
// correcting one would cut off files already saved. The margin goes in as 12.5 and must be stored
// with a comma, as 12,5.
TEST_F(SettingsStoreTest, KeysLandWhereOtherPartsOfTheProgramReadThem)
{
    store().save(everythingChanged());
    struct Expect {
        QString file;
        const char *section;
        const char *key;
        const char16_t *value;
    };
    const Expect expected[] = {
        {ini(), "Printer", "bfYazici", u"Fiş Yazıcısı İ"},
        {ini(), "terazi", "teraziOnOff", u"1"},
        {ini(), "terazi", "t_gramaj", u"1"},
        {ini(), "terazi", "TeraziMarka", u"4"},
        {ini(), "terazi", "t_Port", u"8"},
        {ini(), "terazi", "t_boudrate", u"13"},
        {ini(), "terazi", "t_databits", u"1"},
        {ini(), "terazi", "t_stopbits", u"1"},
        {ini(), "kar", "karMarji", u"12,5"},
        {ini(), "tus", "tusEn", u"140"},
        {ini(), "tus", "tusBoy", u"abc"},
        {displayIni(), "display", "cOnOff", u"1"},
        {displayIni(), "display", "cModel", u"2"},
        {displayIni(), "display", "b_port", u"4"},
        {displayIni(), "display", "b_boudrate", u"6"},
        {displayIni(), "display", "b_databits", u"2"},
        {displayIni(), "display", "b_stopbits", u"2"},
        {displayIni(), "display", "b_parity", u"3"},
        {displayIni(), "display", "b_flowcontrol", u"1"},
        {displayIni(), "display", "WebAdres", u"www.örnek-market.com.tr"},
    };
    for (const Expect &e : expected) {
        SCOPED_TRACE(e.key);
        EXPECT_EQ(get(e.file, e.section, e.key), QString::fromUtf16(e.value));
    }
}

// -1 is written out as text rather than leaving the key away, because for some keys a missing
// value means something else: a scale port that is missing resets the whole line. The margin is -1
// here simply because that is its default.
TEST_F(SettingsStoreTest, NothingSelectedIsSavedAsMinusOne)
{
    Settings s;
    s.display.onOff = -1;
    s.scale.make = -1;
    s.scale.baudRate = -1;
    store().save(s);
    EXPECT_EQ(get(displayIni(), "display", "cOnOff"), QStringLiteral("-1"));
    EXPECT_EQ(get(ini(), "terazi", "TeraziMarka"), QStringLiteral("-1"));
    EXPECT_EQ(get(ini(), "terazi", "t_boudrate"), QStringLiteral("-1"));
    EXPECT_EQ(get(ini(), "kar", "karMarji"), QStringLiteral("-1"));
    EXPECT_EQ(loaded().scale.baudRate, -1);
}

// The section "Terazi" differs from the store's own "terazi" only in case, so this also shows that
// saving does not drop a key it does not know from a section of nearly the same name.
TEST_F(SettingsStoreTest, SavingKeepsOtherWindowsSections)
{
    set(ini(), "Etiket", "EtiketTipi", QStringLiteral("3"));
    set(ini(), "Terazi", "teraziPortNo", QStringLiteral("5"));
    store().save(Settings{});
    EXPECT_EQ(get(ini(), "Etiket", "EtiketTipi"), QStringLiteral("3"));
    EXPECT_EQ(get(ini(), "Terazi", "teraziPortNo"), QStringLiteral("5"));
}

TEST_F(SettingsStoreTest, FlagFileOfAnotherBuildIsDeletedButIniSettingsStillLoad)
{
    QList<FlagItem> foreign = FlagList().items();
    foreign[flag::PrintInfoReceipt].state = CheckState::Checked;
    foreign[flag::RefuseOutOfStock].caption = QStringLiteral("Stokta olmayan ürünlerin satışına izin verme");
    QFile f(store().flagFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(formatFlagFile(foreign));
    // Closed by hand because load() runs while f is still in scope; the bytes have to be on disk
    // by then, and Windows does not normally delete a file that is held open.
    f.close();
    set(ini(), "tus", "tusEn", QStringLiteral("90"));

    Settings s;
    EXPECT_EQ(store().load(s), FlagFileOutcome::Discarded);
    EXPECT_FALSE(QFile::exists(store().flagFilePath()));
    EXPECT_EQ(s.flags, FlagList());
    EXPECT_EQ(s.keyWidth, QStringLiteral("90"));
}

// Without a valid port the saved baud rate 5 and parity 2 are ignored and the line settings return
// to their defaults. On/off and the address are read on their own, and the address is trimmed.
TEST_F(SettingsStoreTest, DisplayWithoutPortStartsOverButKeepsOnOff)
{
    set(displayIni(), "display", "cOnOff", QStringLiteral("1"));
    set(displayIni(), "display", "b_boudrate", QStringLiteral("5"));
    set(displayIni(), "display", "b_parity", QStringLiteral("2"));
    set(displayIni(), "display", "WebAdres", QStringLiteral(" www.market.com.tr "));
    DisplaySettings expected;
    expected.onOff = 1;
    expected.vendorAddress = QStringLiteral("www.market.com.tr");
    EXPECT_EQ(loaded().display, expected);

    // a port beyond Com9 counts as none
    set(displayIni(), "display", "b_port", QStringLiteral("9"));
    EXPECT_EQ(loaded().display, expected);

    set(displayIni(), "display", "b_port", QStringLiteral("2"));
    // Baud rate 5 and parity 2 reappear once the port is valid, so the earlier loads only ignored
    // those keys and did not erase them. Port 2 means Com3, as positions count from 0 and 8 is the
    // last one.
    const DisplaySettings d = loaded().display;
    EXPECT_EQ(d.port, 2);
    EXPECT_EQ(d.baudRate, 5);
    EXPECT_EQ(d.parity, 2);
    EXPECT_EQ(d.dataBits, -1); // missing while a port is set: nothing selected
}

// One saved port text, the port already selected before loading, and what must be selected
// afterwards.
struct ScalePortCase {
    const char *name;
    const char16_t *portText; // nullptr: key missing
    int previousPort;
    int port;
    int baudRate; // with t_boudrate=10 in the file
};

class ScalePortTest : public SettingsStoreTest, public ::testing::WithParamInterface<ScalePortCase> {};

TEST_P(ScalePortTest, SavedPortIsSelectedOnlyWhenValid)
{
    const ScalePortCase &c = GetParam();
    set(ini(), "terazi", "t_boudrate", QStringLiteral("10"));
    set(ini(), "terazi", "teraziOnOff", QStringLiteral("1"));
    if (c.portText)
        set(ini(), "terazi", "t_Port", QString::fromUtf16(c.portText));

    Settings s;
    // Set before load() so that a kept choice can be told from a reset: in the first fallback case
    // 5 must turn into 0, while in the "9" case it must stay 5.
    s.scale.port = c.previousPort;
    store().load(s);
    EXPECT_EQ(s.scale.port, c.port);
    EXPECT_EQ(s.scale.baudRate, c.baudRate);
    EXPECT_TRUE(s.scale.isOn()); // the on/off choice is read on its own
}

// A number that is too large keeps the previous port and still takes baud rate 10 from the file. A
// missing key or a text that is no number resets the line instead: port 0 and baud rate index 7,
// with the saved 10 ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, ScalePortTest,
    ::testing::Values(
        ScalePortCase{"Valid", u"3", 5, 3, 10},
        ScalePortCase{"LastPort", u"8", 0, 8, 10},
        ScalePortCase{"NineKeepsPreviousChoice", u"9", 5, 5, 10},
        ScalePortCase{"LargeKeepsPreviousChoice", u"42", 2, 2, 10},
        // none selected or unreadable: Com1 at 9600 8 1, whatever else was saved
        ScalePortCase{"MissingFallsBackToCom1", nullptr, 5, 0, 7},
        ScalePortCase{"NotANumberFallsBackToCom1", u"Com4", 5, 0, 7}),
    [](const auto &info) { return std::string(info.param.name); });

// A missing make reads as -1, and so does 7, which lies beyond the five entries of the list. Text
// that is no number reads as 0, the first entry, so the word "TEM" does not select the entry of
// that name.
TEST_F(SettingsStoreTest, ScaleMakeAndUnitReading)
{
    EXPECT_EQ(loaded().scale.make, -1);
    EXPECT_EQ(loaded().scale.weightUnit, 0);
    set(ini(), "terazi", "TeraziMarka", QStringLiteral("TEM"));
    set(ini(), "terazi", "t_gramaj", QStringLiteral("1"));
    EXPECT_EQ(loaded().scale.make, 0);
    EXPECT_EQ(loaded().scale.weightUnit, 1);
    set(ini(), "terazi", "TeraziMarka", QStringLiteral("3"));
    EXPECT_EQ(loaded().scale.make, 3);
    set(ini(), "terazi", "TeraziMarka", QStringLiteral("7"));
    EXPECT_EQ(loaded().scale.make, -1);
}

// Switching on fills in a make only when none was chosen. Switching off and on again must keep
// make 3, and switching off with nothing chosen must not pick one.
TEST(ScaleSwitch, SwitchingOnWithoutMakePicksTem)
{
    ScaleSettings s;
    s.switchTo(choice::On);
    EXPECT_EQ(s.make, choice::MakeTem);
    EXPECT_FALSE(s.lineSettingsEditable());

    s.make = 3; // a chosen make stays
    s.switchTo(choice::Off);
    s.switchTo(choice::On);
    EXPECT_EQ(s.make, 3);

    ScaleSettings off;
    off.make = choice::MakeNotChosen;
    off.switchTo(choice::Off);
    EXPECT_EQ(off.make, choice::MakeNotChosen);
    EXPECT_TRUE(off.lineSettingsEditable());
}

// Both -1 and an empty text stand for "no size given" and load as the defaults 112 and 76.
TEST_F(SettingsStoreTest, KeySizeMinusOneMeansDefaultSize)
{
    set(ini(), "tus", "tusEn", QStringLiteral("-1"));
    set(ini(), "tus", "tusBoy", QString());
    EXPECT_EQ(loaded().keyWidth, QStringLiteral("112"));
    EXPECT_EQ(loaded().keyHeight, QStringLiteral("76"));
}

struct MarginCase {
    const char16_t *value; // database form
    const char16_t *text;
};

// Runs each value both ways: to text with a decimal comma, without trailing zeros or an exponent,
// and back to the same Rate. 0.00001 is there because small numbers easily slip into exponent
// form.
TEST(Margin, WrittenWithCommaInShortestForm)
{
    const MarginCase cases[] = {{u"12.5", u"12,5"}, {u"25", u"25"},       {u"-1", u"-1"},
                                {u"0.1", u"0,1"},   {u"33.33", u"33,33"}, {u"0", u"0"}, {u"0.00001", u"0,00001"}};
    for (const MarginCase &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        const util::Rate value = util::Rate::parseDb(QString::fromUtf16(c.value));
        EXPECT_EQ(marginText(value), QString::fromUtf16(c.text));
        EXPECT_EQ(marginFromText(QString::fromUtf16(c.text)), value);
    }
}

// A dot is the decimal sign when there is no comma, so "12.5" is 12.5; with a comma present it
// only groups digits, so "1.234,5" is 1234.5. Spaces around the number are ignored, and a text
// that cannot be read as one number gives -1.
TEST(Margin, ReadsHandEditedTexts)
{
    const MarginCase cases[] = {{u"12.5", u"12.5"}, {u"1234.5", u"1.234,5"}, {u"20", u" 20 "},
                                {u"-1", u"yüzde 20"}, {u"-1", u""}, {u"-1", u"12,5,5"}};
    for (const MarginCase &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(marginFromText(QString::fromUtf16(c.text)), util::Rate::parseDb(QString::fromUtf16(c.value)));
    }
}

// The arguments are the saved name, the installed printers and the fallback. A saved name that is
// no longer installed, or an empty one, gives the fallback.
TEST(ReceiptPrinter, SavedPrinterOnlyWhileInstalled)
{
    const QStringList installed = {QStringLiteral("Kasa"), QStringLiteral("Ofis")};
    EXPECT_EQ(resolveReceiptPrinter(QStringLiteral("Ofis"), installed, QStringLiteral("Kasa")), QStringLiteral("Ofis"));
    EXPECT_EQ(resolveReceiptPrinter(QStringLiteral("Eski"), installed, QStringLiteral("Kasa")), QStringLiteral("Kasa"));
    EXPECT_EQ(resolveReceiptPrinter(QString(), installed, QStringLiteral("Kasa")), QStringLiteral("Kasa"));
}

// Without an entry, the built-in path counts from 0, so Com1 becomes ttyS0; that part is checked
// only off Windows. An entry under "Portlar" overrides it, and the port name matches in any case.
// Com10 stays empty even with an entry, because only Com1 to Com9 are accepted.
TEST_F(SettingsStoreTest, SerialDevicePaths)
{
#ifndef Q_OS_WIN
    EXPECT_EQ(store().serialDevicePath(QStringLiteral("Com1")), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(store().serialDevicePath(QStringLiteral("Com9")), QStringLiteral("/dev/ttyS8"));
#endif
    set(ini(), "Portlar", "Com3", QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(store().serialDevicePath(QStringLiteral("Com3")), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(store().serialDevicePath(QStringLiteral("COM3")), QStringLiteral("/dev/ttyUSB0"));
    // only the names the boxes offer
    set(ini(), "Portlar", "Com10", QStringLiteral("/dev/ttyUSB9"));
    EXPECT_TRUE(store().serialDevicePath(QStringLiteral("Com10")).isEmpty());
    EXPECT_TRUE(store().serialDevicePath(QString()).isEmpty());
}

// Saved files hold positions in these lists, so inserting or reordering an entry would silently
// change the meaning of settings already on disk.
TEST(ChoiceLists, IndicesStoredInFilesPointAtTheseTexts)
{
    EXPECT_EQ(choices::baudRates().size(), 17);
    EXPECT_EQ(choices::textAt(choices::baudRates(), choice::Baud9600), QStringLiteral("9600"));
    EXPECT_EQ(choices::textAt(choices::baudRates(), 15), QStringLiteral("256000"));
    // The 17th baud rate, index 16, is an empty text, which baudRateFromText turns into 9600.
    EXPECT_TRUE(choices::baudRates().last().isEmpty());
    EXPECT_EQ(choices::ports().first(), QStringLiteral("Com1"));
    EXPECT_EQ(choices::ports().last(), QStringLiteral("Com9"));
    EXPECT_EQ(choices::ports().size(), 9);
    EXPECT_EQ(choices::scaleMakes(), (QStringList{QStringLiteral("SEÇİNİZ"), QStringLiteral("TEM"),
                                                  QStringLiteral("DİKOMSAN"), QStringLiteral("CAS SW"),
                                                  QStringLiteral("CAS ER")}));
    EXPECT_EQ(choices::textAt(choices::flowControls(), choice::FlowNone), QStringLiteral("None"));
    EXPECT_EQ(choices::textAt(choices::dataBits(), choice::DataBits8), QStringLiteral("8"));
    EXPECT_EQ(choices::textAt(choices::onOff(), choice::On), QStringLiteral("Açık"));
    EXPECT_EQ(choices::textAt(choices::displayModels(), 3), QStringLiteral("2400 - TEK SATIR"));
    // -1 is a regular stored value for "nothing selected", and 9 is one past the last port; both
    // must give an empty text instead of reading outside the list.
    EXPECT_TRUE(choices::textAt(choices::ports(), -1).isEmpty());
    EXPECT_TRUE(choices::textAt(choices::ports(), 9).isEmpty());
}

} // namespace
} // namespace zelvio::settings
