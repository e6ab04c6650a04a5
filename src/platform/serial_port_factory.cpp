/*
 * Translates the stored serial settings into QSerialPort values and opens ports with them. The
 * open() that takes a settings store only finds the device path and hands over to the other
 * open(), which creates the port, runs apply() and then opens it. The caller receives ownership of
 * an open port, or null.
 */
#include "platform/serial_port_factory.h"

#include "settings/settings_store.h"

#include <algorithm>

namespace zelvio::platform {

// One leaves the switch and shares the final return with any value outside the enum. Without a
// default label the compiler can warn when a new enumerator is not handled; the other two
// conversions work the same way.
QSerialPort::StopBits SerialPortFactory::toQt(settings::StopBits value)
{
    switch (value) {
    case settings::StopBits::OneAndHalf:
        return QSerialPort::OneAndHalfStop;
    case settings::StopBits::Two:
        return QSerialPort::TwoStop;
    case settings::StopBits::One:
        break;
    }
    return QSerialPort::OneStop;
}

QSerialPort::Parity SerialPortFactory::toQt(settings::Parity value)
{
    switch (value) {
    case settings::Parity::Odd:
        return QSerialPort::OddParity;
    case settings::Parity::Even:
        return QSerialPort::EvenParity;
    case settings::Parity::Mark:
        return QSerialPort::MarkParity;
    case settings::Parity::Space:
        return QSerialPort::SpaceParity;
    case settings::Parity::None:
        break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::FlowControl SerialPortFactory::toQt(settings::FlowControl value)
{
    switch (value) {
    case settings::FlowControl::Hardware:
        return QSerialPort::HardwareControl;
    case settings::FlowControl::Software:
        return QSerialPort::SoftwareControl;
    case settings::FlowControl::None:
    case settings::FlowControl::Custom:
        // "Custom": the device code drives DTR/RTS itself, so the driver must not.
        break;
    }
    return QSerialPort::NoFlowControl;
}

bool SerialPortFactory::apply(QSerialPort &port, const settings::SerialPortConfig &config)
{
    // Out-of-range values are moved to the nearest limit instead of being refused: 9 becomes 8 and
    // 4 becomes 5.
    const auto dataBits = static_cast<QSerialPort::DataBits>(std::clamp(config.dataBits, 5, 8));
    // The chain stops at the first refused setting, so after false the earlier settings are
    // already in place and the later ones untouched.
    return port.setBaudRate(config.baudRate) && port.setDataBits(dataBits)
        && port.setStopBits(toQt(config.stopBits)) && port.setParity(toQt(config.parity))
        && port.setFlowControl(toQt(config.flowControl));
}

std::unique_ptr<QSerialPort> SerialPortFactory::open(const QString &devicePath, const settings::SerialPortConfig &config,
                                                     QString *errorText) const
{
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(devicePath);
    // Settings made before open() are applied by open() itself, so a refused setting shows up as a
    // failed open rather than a port that silently runs at the wrong speed.
    if (!apply(*port, config) || !port->open(QIODevice::ReadWrite)) {
        // Covers both a refused setting and a failed open. The text is not cleared on success, so
        // callers should test the returned pointer.
        if (errorText)
            *errorText = QStringLiteral("%1: %2").arg(devicePath, port->errorString());
        return nullptr;
    }
    return port;
}

// Not virtual itself, but it ends in the virtual overload, so a subclass that replaces that one is
// reached from here too.
std::unique_ptr<QSerialPort> SerialPortFactory::open(const settings::SettingsStore &store,
                                                     const settings::SerialPortConfig &config, QString *errorText) const
{
    const QString device = store.serialDevicePath(config.portName);
    if (device.isEmpty()) {
        if (errorText)
            *errorText = QStringLiteral("Seri port seçilmemiş.");
        return nullptr;
    }
    return open(device, config, errorText);
}

} // namespace zelvio::platform
