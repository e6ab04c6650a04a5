/*
 * Checks the list from which a serial port is chosen: Com1 to Com9 first, each with the device it
 * is mapped to, then the machine's ports that no Com name covers. Mapping and port list are passed
 * in, so the main test gives the same result on any computer.
 */
#include "devices/io/serial_port_choices.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace zelvio::devices {
namespace {

TEST(SerialPortChoices, ComNamesWithTheirDevicesThenTheMachinesOtherPorts)
{
    const QList<MachineSerialPort> machine = {
        {QStringLiteral("/dev/ttyS0"), QString(), QString()},
        {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FT232R USB UART"), QStringLiteral("FTDI")},
        {QStringLiteral("/dev/ttyACM0"), QStringLiteral("USB Serial"), QStringLiteral("Arduino")},
    };
    // Com names count from 1 and ttyS devices from 0, so Com1 becomes /dev/ttyS0. Com3 is the
    // exception and points to the USB adapter.
    const auto mapping = [](const QString &name) {
        if (name == u"Com3")
            return QStringLiteral("/dev/ttyUSB0");
        return QStringLiteral("/dev/ttyS%1").arg(name.mid(3).toInt() - 1);
    };
    const QList<SerialPortChoice> choices = serialPortChoices(mapping, machine);

    QStringList captions;
    for (const SerialPortChoice &c : choices)
        captions.append(c.caption());
    // ttyS0 exists but has no description, so its caption shows the path alone. ttyUSB0 is not
    // listed again at the end because Com3 already covers it.
    EXPECT_EQ(captions, (QStringList{
                            QStringLiteral("Com1 (/dev/ttyS0)"),
                            QStringLiteral("Com2 (/dev/ttyS1 - takılı değil)"),
                            QStringLiteral("Com3 (/dev/ttyUSB0 - FT232R USB UART, FTDI)"),
                            QStringLiteral("Com4 (/dev/ttyS3 - takılı değil)"),
                            QStringLiteral("Com5 (/dev/ttyS4 - takılı değil)"),
                            QStringLiteral("Com6 (/dev/ttyS5 - takılı değil)"),
                            QStringLiteral("Com7 (/dev/ttyS6 - takılı değil)"),
                            QStringLiteral("Com8 (/dev/ttyS7 - takılı değil)"),
                            QStringLiteral("Com9 (/dev/ttyS8 - takılı değil)"),
                            QStringLiteral("/dev/ttyACM0 - USB Serial, Arduino"),
                        }));
    EXPECT_EQ(choices[2].comName, QStringLiteral("Com3"));
    EXPECT_TRUE(choices[2].present);
    EXPECT_FALSE(choices[1].present);
    // Index 9 is the first entry after the nine Com names; an empty name marks a port without one.
    EXPECT_TRUE(choices[9].comName.isEmpty());
    EXPECT_EQ(choices[9].devicePath, QStringLiteral("/dev/ttyACM0"));
}

// On a machine without serial ports the loop has no entries, and the test only shows that the call
// returns.
TEST(SerialPortChoices, MachinePortsAreListedWithoutCrashing)
{
    // Whatever this machine has; each entry has a device path.
    for (const MachineSerialPort &p : machineSerialPorts())
        EXPECT_FALSE(p.systemLocation.isEmpty());
}

} // namespace
} // namespace zelvio::devices
