/*
 * Opens serial ports through SerialPortFactory and checks the line settings, the data carried and
 * the error reports. The SerialPair fixture starts a virtual cable with two ends, so a test can
 * write at one end and read at the other without hardware. One test goes through a settings file
 * that maps a port name to a device; the last needs no cable, because its device does not exist.
 */
#include "platform/serial_port_factory.h"

#include "settings/settings_store.h"
#include "util/inifile.h"

#include "qt_printers.h"
#include "required_tools.h"
#include "serial_cable.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zelvio::platform {
namespace {

using settings::FlowControl;
using settings::Parity;
using settings::SerialPortConfig;
using settings::StopBits;

// Two serial ports joined by a cable: what is written to one end is read at the other.
class SerialPair : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can count on a
    // running cable.
    void SetUp() override
    {
        REQUIRE_TOOL("socat");
        ASSERT_TRUE(dir_.isValid());
        QString error;
        ASSERT_TRUE(cable_.start(&error)) << error.toStdString();
    }

    test::SerialCable cable_;
    // References into cable_, so they show its present value; cable_ is declared first because
    // members are initialised in that order.
    const QString &endA = cable_.endA;
    const QString &endB = cable_.endB;
    QString dir() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

TEST_F(SerialPair, OpensWithTheLineSettingsAndCarriesBytesBothWays)
{
    struct Case {
        const char *name;
        SerialPortConfig config;
    };
    const Case cases[] = {
        {"display 9600 8N1", {QStringLiteral("Com1"), 9600, 8, StopBits::One, Parity::None, FlowControl::None}},
        {"scale 4800 7E2", {QStringLiteral("Com2"), 4800, 7, StopBits::Two, Parity::Even, FlowControl::Custom}},
        {"19200 8O1 xon/xoff", {QStringLiteral("Com3"), 19200, 8, StopBits::One, Parity::Odd, FlowControl::Software}},
        {"2400 hardware", {QStringLiteral("Com4"), 2400, 8, StopBits::One, Parity::None, FlowControl::Hardware}},
    };
    const SerialPortFactory factory;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        auto a = factory.open(endA, c.config, &error);
        ASSERT_TRUE(a) << error.toStdString();
        auto b = factory.open(endB, c.config, &error);
        ASSERT_TRUE(b) << error.toStdString();

        EXPECT_EQ(a->baudRate(), c.config.baudRate);
        // The cast works because the QSerialPort::DataBits values equal the bit counts: 7 becomes
        // Data7.
        EXPECT_EQ(a->dataBits(), static_cast<QSerialPort::DataBits>(c.config.dataBits));
        EXPECT_EQ(a->stopBits(), SerialPortFactory::toQt(c.config.stopBits));
        EXPECT_EQ(a->parity(), SerialPortFactory::toQt(c.config.parity));
        EXPECT_EQ(a->flowControl(), SerialPortFactory::toQt(c.config.flowControl));

        const QByteArray greeting("HOSGELDINIZ\r\n");
        ASSERT_EQ(a->write(greeting), greeting.size());
        // write() only puts the bytes in the port's buffer, and no event loop is running to send
        // them, so the test has to wait for the transfer.
        ASSERT_TRUE(a->waitForBytesWritten(3000));
        // The size includes the line ending: 11 letters plus CR and LF make 13 bytes.
        EXPECT_EQ(test::receive(*b, greeting.size()), greeting);

        const QByteArray weight("ST,GS+  1.250kg\r\n");
        // The way back is tested too, as a cable joined in one direction only would pass the check
        // above.
        b->write(weight);
        ASSERT_TRUE(b->waitForBytesWritten(3000));
        EXPECT_EQ(test::receive(*a, weight.size()), weight);
    }
}

TEST_F(SerialPair, PortNameIsFoundThroughTheSettings)
{
    // Written before the store is built. It maps "Com3" to the cable's real device path, so
    // opening "Com3" can succeed only by looking the name up.
    util::save_inifile(QDir(dir()).filePath(QStringLiteral("Parametreler.ini")), QStringLiteral("Portlar"),
                       QStringLiteral("Com3"), endA);
    const settings::SettingsStore store(dir());
    SerialPortConfig config;
    config.portName = QStringLiteral("Com3");
    QString error;
    auto port = SerialPortFactory().open(store, config, &error);
    ASSERT_TRUE(port) << error.toStdString();
    // The port carries the device path found in the settings, not the name "Com3".
    EXPECT_EQ(port->portName(), endA);

    config.portName.clear(); // no port chosen in the box
    EXPECT_FALSE(SerialPortFactory().open(store, config, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(SerialPortFactory, MissingDeviceIsReportedNotThrown)
{
    QString error;
    auto port = SerialPortFactory().open(QStringLiteral("/dev/zelvio-no-such-tty"), SerialPortConfig{}, &error);
    EXPECT_FALSE(port);
    // The message has to name the device, so that the user can tell which port failed.
    EXPECT_TRUE(error.contains(QStringLiteral("/dev/zelvio-no-such-tty"))) << error.toStdString();
}

} // namespace
} // namespace zelvio::platform
