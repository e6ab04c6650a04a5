#pragma once

#include "settings/serial_port_config.h"

#include <QSerialPort>
#include <QString>

#include <memory>

namespace zelvio::settings {
class SettingsStore;
}

namespace zelvio::platform {

// Opens the customer display's and the scale's serial ports with the line settings chosen in the
// settings window. Kept apart from the devices so that their tests can open a pseudo-terminal
// instead of a real port.
class SerialPortFactory {
public:
    virtual ~SerialPortFactory() = default;

    // Opens `devicePath` (e.g. "/dev/ttyS0", "/dev/ttyUSB0", "COM3") for reading and writing with
    // the settings of `config` (its port name is ignored here). Returns null and sets `errorText`
    // when the port cannot be opened or refuses a setting.
    virtual std::unique_ptr<QSerialPort> open(const QString &devicePath, const settings::SerialPortConfig &config,
                                              QString *errorText = nullptr) const;

    // The same, with the device found from the config's port name ("Com1" …) in the settings.
    std::unique_ptr<QSerialPort> open(const settings::SettingsStore &store, const settings::SerialPortConfig &config,
                                      QString *errorText = nullptr) const;

    // Applies the line settings to an open port; false when the driver refuses one of them.
    static bool apply(QSerialPort &port, const settings::SerialPortConfig &config);

    static QSerialPort::StopBits toQt(settings::StopBits value);
    static QSerialPort::Parity toQt(settings::Parity value);
    static QSerialPort::FlowControl toQt(settings::FlowControl value);
};

} // namespace zelvio::platform
