#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace zelvio::devices {

// A serial port this machine has (a USB adapter, a built-in port).
struct MachineSerialPort {
    QString systemLocation; // "/dev/ttyUSB0"
    QString description;    // "FT232R USB UART"
    QString manufacturer;   // "FTDI"

    bool operator==(const MachineSerialPort &) const = default;
};

// The serial ports of this machine, as the system lists them.
QList<MachineSerialPort> machineSerialPorts();

// One entry of the settings window's port lists.
struct SerialPortChoice {
    QString comName;     // "Com1" … "Com9"; empty for a port of the machine that no name maps to
    QString devicePath;  // the device the entry stands for
    QString description; // the machine's description of the device; empty when it has none
    bool present = false; // the machine has this device now
    // The text of the entry: "Com3 (/dev/ttyUSB0 - FT232R USB UART)", "Com2 (/dev/ttyS1 - takılı değil)",
    // "/dev/ttyACM0 - USB Serial".
    QString caption() const;

    bool operator==(const SerialPortChoice &) const = default;
};

// "Com1" … "Com9", each with the device it maps to (`devicePathOf`, e.g. the settings' port
// mapping), then every port of `machine` that none of them maps to, so that an adapter can be picked
// from the list instead of being typed into a settings file.
QList<SerialPortChoice> serialPortChoices(const std::function<QString(const QString &comName)> &devicePathOf,
                                          const QList<MachineSerialPort> &machine);

} // namespace zelvio::devices
