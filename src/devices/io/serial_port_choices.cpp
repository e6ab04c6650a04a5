/*
 * Builds the list of selectable ports by joining the configured "Com" names with the ports the
 * system reports. Names come first in their own order, then the machine's remaining ports. The two
 * sides are matched by exact device path, and caption() turns an entry into its text.
 */
#include "devices/io/serial_port_choices.h"

#include "settings/choice_lists.h"

#include <QSerialPortInfo>

namespace zelvio::devices {

QList<MachineSerialPort> machineSerialPorts()
{
    QList<MachineSerialPort> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        ports.append({info.systemLocation(), info.description(), info.manufacturer()});
    return ports;
}

namespace {

QString describe(const MachineSerialPort &port)
{
    if (port.description.isEmpty())
        return port.manufacturer;
    // "FT232R USB UART" with "FTDI" gives "FT232R USB UART, FTDI", while "FTDI Adapter" already
    // contains the name and stays as it is.
    if (port.manufacturer.isEmpty() || port.description.contains(port.manufacturer))
        return port.description;
    return QStringLiteral("%1, %2").arg(port.description, port.manufacturer);
}

} // namespace

QString SerialPortChoice::caption() const
{
    QString device = devicePath;
    if (!present)
        device += QStringLiteral(" - takılı değil");
    else if (!description.isEmpty())
        device += QStringLiteral(" - ") + description;
    if (comName.isEmpty())
        return device;
    return QStringLiteral("%1 (%2)").arg(comName, device);
}

QList<SerialPortChoice> serialPortChoices(const std::function<QString(const QString &comName)> &devicePathOf,
                                          const QList<MachineSerialPort> &machine)
{
    // The result points into `machine` and is used only during this call.
    const auto find = [&machine](const QString &path) -> const MachineSerialPort * {
        for (const MachineSerialPort &port : machine) {
            if (port.systemLocation == path)
                return &port;
        }
        return nullptr;
    };

    QList<SerialPortChoice> choices;
    QStringList mapped;
    for (const QString &name : settings::choices::ports()) {
        SerialPortChoice choice;
        choice.comName = name;
        choice.devicePath = devicePathOf(name);
        if (const MachineSerialPort *port = find(choice.devicePath)) {
            choice.present = true;
            choice.description = describe(*port);
        }
        // Noted even when the device is absent. Two names mapped to one path both keep their
        // entries, and that port is not listed again below.
        mapped.append(choice.devicePath);
        choices.append(choice);
    }
    for (const MachineSerialPort &port : machine) {
        if (mapped.contains(port.systemLocation))
            continue;
        // With no "Com" name, caption() shows the device text without brackets.
        choices.append({QString(), port.systemLocation, describe(port), true});
    }
    return choices;
}

} // namespace zelvio::devices
