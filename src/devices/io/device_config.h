#pragma once

#include "devices/pole_display_frames.h"
#include "devices/scale_stream_parser.h"
#include "settings/serial_port_config.h"
#include "settings/settings_values.h"

#include <QString>

namespace zelvio::devices {

// What the device service needs to drive the customer display, as plain values.
struct DisplayDeviceConfig {
    bool inUse = false;                                 // "Cihaz Kullanıma" is "Açık"
    DisplayProtocol protocol = DisplayProtocol::None;   // from the baud box's text
    QString devicePath;                                 // "/dev/ttyS0", "/dev/ttyUSB0", "COM1"
    settings::SerialPortConfig line;                    // baud, data bits, stop bits, parity, flow
    DisplayTexts texts;                                 // company name, vendor's web address

    bool operator==(const DisplayDeviceConfig &) const = default;
};

// What the device service needs to read the counter scale.
struct ScaleDeviceConfig {
    bool inUse = false; // "Terazi Kullanıma" is "Açık"
    ScaleMake make = ScaleMake::None;
    WeightUnit unit = WeightUnit::Gram;
    QString devicePath;
    QString portCaption; // "Com3": the name the status text gives the port
    settings::SerialPortConfig line;

    bool operator==(const ScaleDeviceConfig &) const = default;
};

// The same from the settings window's values; `devicePath` is where the chosen "Com" name maps to
// (settings::SettingsStore::serialDevicePath).
DisplayDeviceConfig displayDeviceConfig(const settings::DisplaySettings &display, const QString &devicePath,
                                        const DisplayTexts &texts);
ScaleDeviceConfig scaleDeviceConfig(const settings::ScaleSettings &scale, const QString &devicePath);

} // namespace zelvio::devices
