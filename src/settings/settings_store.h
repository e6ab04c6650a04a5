#pragma once

#include "settings/flag_file.h"
#include "settings/settings_values.h"

#include <QString>

namespace zelvio::settings {

// The three settings files of one installation, all in one folder (the program's folder):
// "Parametreler.dat" (flags), "Parametreler.ini" (printer, scale, margin, key size, serial device
// paths) and "musteri_display.ini" (customer display). Other windows keep their own sections in
// "Parametreler.ini"; saving here rewrites only the keys listed below and leaves theirs alone.
//
// Serial device paths: the boxes offer "Com1" … "Com9"; each name maps to a device through
// [Portlar] in "Parametreler.ini", e.g. Com1=/dev/ttyS0 or Com3=/dev/ttyUSB0. A missing entry gives
// /dev/ttyS0 … /dev/ttyS8 (COM1 … COM9 on Windows).
class SettingsStore {
public:
    explicit SettingsStore(QString folder);

    QString flagFilePath() const;
    QString parametersIniPath() const;
    QString displayIniPath() const;

    // Reads all three files into `settings`. Missing files and keys give the defaults without a
    // message. What `settings` already holds matters in one place only: a saved scale port index
    // beyond the list keeps the port selected before.
    FlagFileOutcome load(Settings &settings) const;

    // Writes the flag file, then every key, in the window's order. Throws util::FileError when a
    // file cannot be written.
    void save(const Settings &settings) const;

    QString serialDevicePath(const QString &portName) const;
    static QString defaultSerialDevicePath(const QString &portName);

private:
    QString m_folder;
};

// The margin as the file holds it: shortest decimal text with a comma ("12,5", "-1").
QString marginText(util::Rate margin);
// The margin from the file, exactly; a text that is no number reads as -1 (not set). A point is
// accepted as the decimal separator too, for files edited by hand.
util::Rate marginFromText(const QString &text);

} // namespace zelvio::settings
