/*
 * Moves a Settings object between memory and three files in one folder: the flag file, an ini file
 * for printer, scale, margin and key sizes, and a second ini file for the display. Choices travel
 * as list indices, which indexFromText checks against the choice lists on the way in and indexText
 * writes on the way out. load fills the object it is given, so a value it skips keeps what the
 * caller had there. serialDevicePath stands apart and looks up a port's device in the parameters
 * file on each call.
 */
#include "settings/settings_store.h"

#include "util/inifile.h"

#include <QDir>
#include <QLocale>

#include <utility>

namespace zelvio::settings {

namespace {

// The loaders below take this text as "no value", and indexText produces the same text for a
// choice with nothing selected.
const QString kNotSet = QStringLiteral("-1");

// An index into `list`, or -1 (nothing selected) for "-1", for text that is not a whole number and
// for numbers beyond the list: a hand-edited file must not select something that does not exist.
int indexFromText(const QString &text, const QStringList &list)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // For the 17 baud rates "7" gives 7, while "17" is one past the last index and gives -1, as
    // does "abc".
    return ok && value >= 0 && value < list.size() ? value : -1;
}

QString indexText(int index)
{
    // Any negative index is written as -1, so the files hold a single form for "nothing selected".
    return QString::number(index < 0 ? -1 : index);
}

// Ties the ini helpers to one path. It keeps no contents of its own: each read or write is a
// separate call with that path.
class IniFile {
public:
    explicit IniFile(QString path) : m_path(std::move(path)) {}
    QString read(const QString &section, const QString &key) const { return util::load_inifile(m_path, section, key); }
    void write(const QString &section, const QString &key, const QString &value) const
    {
        util::save_inifile(m_path, section, key, value);
    }

private:
    QString m_path;
};

// Section names, and last a key name, as they stand in the files. Like the key texts further down,
// they are part of the file format: load and save must use the same spelling, or a saved value is
// not found again.
const QString kPrinter = QStringLiteral("Printer");
const QString kScale = QStringLiteral("terazi");
const QString kMargin = QStringLiteral("kar");
const QString kKeys = QStringLiteral("tus");
const QString kDisplay = QStringLiteral("display");
const QString kPorts = QStringLiteral("Portlar");
const QString kVendorAddress = QStringLiteral("WebAdres");

void loadDisplay(const IniFile &ini, DisplaySettings &d)
{
    d.onOff = indexFromText(ini.read(kDisplay, QStringLiteral("cOnOff")), choices::onOff());
    d.model = indexFromText(ini.read(kDisplay, QStringLiteral("cModel")), choices::displayModels());
    d.port = indexFromText(ini.read(kDisplay, QStringLiteral("b_port")), choices::ports());
    d.baudRate = indexFromText(ini.read(kDisplay, QStringLiteral("b_boudrate")), choices::baudRates());
    d.dataBits = indexFromText(ini.read(kDisplay, QStringLiteral("b_databits")), choices::dataBits());
    d.stopBits = indexFromText(ini.read(kDisplay, QStringLiteral("b_stopbits")), choices::stopBits());
    d.parity = indexFromText(ini.read(kDisplay, QStringLiteral("b_parity")), choices::parities());
    d.flowControl = indexFromText(ini.read(kDisplay, QStringLiteral("b_flowcontrol")), choices::flowControls());
    const QString address = ini.read(kDisplay, kVendorAddress).trimmed();
    d.vendorAddress = address == kNotSet ? QString() : address;
    if (d.port < 0) {
        // No usable display settings at all: the whole port setting starts over, the on/off choice
        // and the address stay as read.
        const int onOff = d.onOff;
        // Both values have to be copied out before the next assignment resets the whole struct;
        // the model goes back to its default along with the line settings.
        const QString vendorAddress = d.vendorAddress;
        d = DisplaySettings{};
        d.onOff = onOff;
        d.vendorAddress = vendorAddress;
    }
}

void loadScale(const IniFile &ini, ScaleSettings &s)
{
    const int unit = indexFromText(ini.read(kScale, QStringLiteral("t_gramaj")), choices::weightUnits());
    // The weight unit always has a selection: anything unusable becomes index 0, "Gram".
    s.weightUnit = unit < 0 ? 0 : unit;

    const QString portText = ini.read(kScale, QStringLiteral("t_Port"));
    bool portIsNumber = false;
    const int port = portText.toInt(&portIsNumber);
    // The cases differ on purpose of the result: "abc" and "-1" give -1 and lead to the defaults
    // further down, "2" selects Com3, and "12" keeps the port that was in s before the call.
    if (!portIsNumber) {
        s.port = -1;
    } else if (port == -1) {
        s.port = -1; // saved with nothing selected
    } else if (port >= 0 && port < choices::ports().size()) {
        s.port = port;
    }
    // any other number (a port beyond Com9) leaves the previous choice

    const QString makeText = ini.read(kScale, QStringLiteral("TeraziMarka"));
    bool makeIsNumber = false;
    const int make = makeText.toInt(&makeIsNumber);
    // Text that is no number selects the "SEÇİNİZ" entry at 0, whereas a number outside the list,
    // -1 included, leaves nothing selected: "3" gives "CAS SW" and "9" gives -1.
    if (!makeIsNumber)
        s.make = choice::MakeNotChosen;
    else
        s.make = make >= 0 && make < choices::scaleMakes().size() ? make : -1;

    s.baudRate = indexFromText(ini.read(kScale, QStringLiteral("t_boudrate")), choices::baudRates());
    s.dataBits = indexFromText(ini.read(kScale, QStringLiteral("t_databits")), choices::dataBits());
    s.stopBits = indexFromText(ini.read(kScale, QStringLiteral("t_stopbits")), choices::stopBits());
    // This must follow the reads above, because without a port it replaces the rate, data bits and
    // stop bits just read: the result is Com1 with 9600 baud, 8 data bits and 1 stop bit. The
    // on/off choice is read afterwards and is not affected.
    if (s.port < 0) {
        s.port = 0;
        s.baudRate = choice::Baud9600;
        s.dataBits = choice::DataBits8;
        s.stopBits = choice::StopBits1;
    }
    s.onOff = indexFromText(ini.read(kScale, QStringLiteral("teraziOnOff")), choices::onOff());
}

} // namespace

SettingsStore::SettingsStore(QString folder)
    : m_folder(std::move(folder))
{
}

QString SettingsStore::flagFilePath() const
{
    return QDir(m_folder).filePath(QStringLiteral("Parametreler.dat"));
}

QString SettingsStore::parametersIniPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("Parametreler.ini"));
}

QString SettingsStore::displayIniPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("musteri_display.ini"));
}

FlagFileOutcome SettingsStore::load(Settings &settings) const
{
    // The returned outcome speaks of the flag file alone; the ini values are read whatever it is.
    const FlagFileOutcome outcome = loadFlagFile(flagFilePath(), settings.flags);
    const IniFile parameters(parametersIniPath());
    const IniFile display(displayIniPath());

    const QString printer = parameters.read(kPrinter, QStringLiteral("bfYazici"));
    settings.receiptPrinter = printer == kNotSet ? QString() : printer;

    loadDisplay(display, settings.display);
    loadScale(parameters, settings.scale);

    settings.profitMargin = marginFromText(parameters.read(kMargin, QStringLiteral("karMarji")));

    const QString width = parameters.read(kKeys, QStringLiteral("tusEn"));
    const QString height = parameters.read(kKeys, QStringLiteral("tusBoy"));
    // Only "-1" brings in the default size. Any other text is taken over as it stands, without a
    // check that it is a number.
    settings.keyWidth = width == kNotSet ? QString::fromUtf16(kDefaultKeyWidth) : width;
    settings.keyHeight = height == kNotSet ? QString::fromUtf16(kDefaultKeyHeight) : height;
    return outcome;
}

void SettingsStore::save(const Settings &settings) const
{
    // The flag file goes first: if saveFlagFile throws, neither ini file has been touched yet.
    saveFlagFile(flagFilePath(), settings.flags);
    const IniFile parameters(parametersIniPath());
    const IniFile display(displayIniPath());

    parameters.write(kPrinter, QStringLiteral("bfYazici"), settings.receiptPrinter);

    const DisplaySettings &d = settings.display;
    display.write(kDisplay, QStringLiteral("cOnOff"), indexText(d.onOff));
    display.write(kDisplay, QStringLiteral("cModel"), indexText(d.model));
    display.write(kDisplay, QStringLiteral("b_port"), indexText(d.port));
    display.write(kDisplay, QStringLiteral("b_boudrate"), indexText(d.baudRate));
    display.write(kDisplay, QStringLiteral("b_databits"), indexText(d.dataBits));
    display.write(kDisplay, QStringLiteral("b_stopbits"), indexText(d.stopBits));
    display.write(kDisplay, QStringLiteral("b_parity"), indexText(d.parity));
    display.write(kDisplay, QStringLiteral("b_flowcontrol"), indexText(d.flowControl));
    display.write(kDisplay, kVendorAddress, d.vendorAddress);

    const ScaleSettings &s = settings.scale;
    // The scale shares the parameters file with the printer, margin and key sizes, while the
    // display section above has a file to itself. The section with the device paths, kPorts, is
    // only read in this class, so saving does not write any entry there.
    parameters.write(kScale, QStringLiteral("t_gramaj"), indexText(s.weightUnit));
    parameters.write(kScale, QStringLiteral("teraziOnOff"), indexText(s.onOff));
    parameters.write(kScale, QStringLiteral("TeraziMarka"), indexText(s.make));
    parameters.write(kScale, QStringLiteral("t_Port"), indexText(s.port));
    parameters.write(kScale, QStringLiteral("t_boudrate"), indexText(s.baudRate));
    parameters.write(kScale, QStringLiteral("t_databits"), indexText(s.dataBits));
    parameters.write(kScale, QStringLiteral("t_stopbits"), indexText(s.stopBits));

    parameters.write(kMargin, QStringLiteral("karMarji"), marginText(settings.profitMargin));
    parameters.write(kKeys, QStringLiteral("tusEn"), settings.keyWidth);
    parameters.write(kKeys, QStringLiteral("tusBoy"), settings.keyHeight);
}

// Finds the name in ports() without regard to case and builds the device from its position; a name
// not in the list gives an empty path.
QString SettingsStore::defaultSerialDevicePath(const QString &portName)
{
    const QStringList &ports = choices::ports();
    for (int i = 0; i < ports.size(); ++i) {
        if (ports[i].compare(portName, Qt::CaseInsensitive) != 0)
            continue;
#ifdef Q_OS_WIN
        // Windows counts its ports from 1 and the ttyS devices count from 0, so "Com3" at position
        // 2 becomes COM3 here and /dev/ttyS2 in the other branch.
        return QStringLiteral("COM%1").arg(i + 1);
#else
        return QStringLiteral("/dev/ttyS%1").arg(i);
#endif
    }
    return {};
}

QString SettingsStore::serialDevicePath(const QString &portName) const
{
    // The default path doubles as the check of the name, so it is worked out even when the file
    // holds an entry for this port.
    const QString fallback = defaultSerialDevicePath(portName);
    if (fallback.isEmpty())
        return {}; // only the names the boxes offer map to a device
    const QString configured = util::load_inifile(parametersIniPath(), kPorts, portName.trimmed());
    // An entry for Com3 set to /dev/ttyUSB0, for example, wins over the default path; "-1" means
    // there is none.
    return configured == kNotSet ? fallback : configured;
}

// The comma matters when the text is read back: it makes marginFromText choose the display form,
// so 12.5 is written as 12,5 and read as the same number.
QString marginText(util::Rate margin) { return margin.toDbText().replace(QLatin1Char('.'), QLatin1Char(',')); }

util::Rate marginFromText(const QString &text)
{
    const QString plain = text.trimmed();
    // With a comma it is the display form (dots group thousands); without one a point marks decimals.
    const auto units = plain.contains(QLatin1Char(',')) ? util::fixed_detail::parseDisplay(plain, util::Rate::decimals)
                                                        : util::fixed_detail::parseDb(plain, util::Rate::decimals);
    // "1.250,5" has a comma and is read as 1250.5, but "1.250" has none and is read as 1.25. Blank
    // text and text that cannot be parsed both give -1; the blank case is tested here, so it does
    // not depend on what the parser makes of it.
    return units && !plain.isEmpty() ? util::Rate::fromUnits(*units) : util::Rate::fromInt(-1);
}

} // namespace zelvio::settings
