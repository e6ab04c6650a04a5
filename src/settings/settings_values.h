#pragma once

#include "settings/choice_lists.h"
#include "settings/flag_list.h"
#include "util/fixed_point.h"

#include <QString>

namespace zelvio::settings {

// Box selections are indices into the lists of choice_lists.h; -1 means nothing is selected.

// "musteri_display.ini", section display.
struct DisplaySettings {
    int onOff = -1; // cOnOff: none selected counts as off
    int model = 0;  // cModel
    int port = 0;   // b_port
    int baudRate = choice::Baud9600;  // b_boudrate
    int dataBits = choice::DataBits8; // b_databits
    int stopBits = choice::StopBits1; // b_stopbits
    int parity = choice::ParityNone;  // b_parity
    int flowControl = choice::FlowNone; // b_flowcontrol
    // WebAdres: the web address the 40-character display shows while the till is closed; empty
    // for the program's own.
    QString vendorAddress;

    bool isOn() const { return onOff == choice::On; }
    bool operator==(const DisplaySettings &) const = default;
};

// "Parametreler.ini", section terazi.
struct ScaleSettings {
    int onOff = -1;      // teraziOnOff: none selected counts as off
    int weightUnit = 0;  // t_gramaj
    int make = -1;       // TeraziMarka
    int port = 0;        // t_Port
    int baudRate = choice::Baud9600;  // t_boudrate
    int dataBits = choice::DataBits8; // t_databits
    int stopBits = choice::StopBits1; // t_stopbits

    bool isOn() const { return onOff == choice::On; }
    // The line settings may be changed only while the scale is off: the port stays open while on.
    bool lineSettingsEditable() const { return !isOn(); }
    // The "Terazi Kullanıma" box changed. Switching on without a make chosen picks "TEM", the make
    // most shops have, so that the reader has a protocol to parse.
    void switchTo(int newOnOff);
    bool operator==(const ScaleSettings &) const = default;
};

inline constexpr const char16_t *kDefaultKeyWidth = u"112";
inline constexpr const char16_t *kDefaultKeyHeight = u"76";

// Everything the settings window holds, as a value. Default-constructed it is what a first run
// without any settings file gives.
struct Settings {
    FlagList flags;
    QString receiptPrinter;  // [Printer] bfYazici; empty: the system's default printer
    DisplaySettings display;
    ScaleSettings scale;
    util::Rate profitMargin = util::Rate::fromInt(-1); // [kar] karMarji in percent, exact; -1: not set
    // [tus] tusEn / tusBoy, kept as typed: a text that is not a number is saved unchanged and only
    // the quick-sale keys fall back to their own sizes.
    QString keyWidth = QString::fromUtf16(kDefaultKeyWidth);
    QString keyHeight = QString::fromUtf16(kDefaultKeyHeight);

    bool operator==(const Settings &) const = default;
};

// The printer for receipts: the saved one while it is still installed, otherwise the system's
// default, without asking.
QString resolveReceiptPrinter(const QString &saved, const QStringList &installed, const QString &systemDefault);

} // namespace zelvio::settings
