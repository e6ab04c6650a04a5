#include "platform/serial_port_factory.h"

#include "settings/settings_store.h"
#include "util/inifile.h"

#include "qt_printers.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace zelvio::platform {
namespace {

using settings::FlowControl;
using settings::Parity;
using settings::SerialPortConfig;
using settings::StopBits;

// Two pseudo-terminals joined by socat: what is written to one end is read at the other, as with
// a null-modem cable between two serial ports.
class SerialPair : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
        if (socat.isEmpty())
            GTEST_SKIP() << "socat is not installed";
        ASSERT_TRUE(dir_.isValid());
        endA = QDir(dir_.path()).filePath(QStringLiteral("ttyA"));
        endB = QDir(dir_.path()).filePath(QStringLiteral("ttyB"));
        socat_.start(socat, {QStringLiteral("-d"), QStringLiteral("-d"),
                             QStringLiteral("pty,raw,echo=0,link=") + endA,
                             QStringLiteral("pty,raw,echo=0,link=") + endB});
        ASSERT_TRUE(socat_.waitForStarted());
        for (int i = 0; i < 500 && !(QFileInfo::exists(endA) && QFileInfo::exists(endB)); ++i)
            QThread::msleep(10);
        ASSERT_TRUE(QFileInfo::exists(endA) && QFileInfo::exists(endB)) << socat_.readAllStandardError().toStdString();
    }

    void TearDown() override
    {
        if (socat_.state() != QProcess::NotRunning) {
            socat_.terminate();
            socat_.waitForFinished(3000);
        }
    }

    static QByteArray readAtLeast(QSerialPort &port, qsizetype size)
    {
        QByteArray got = port.readAll();
        while (got.size() < size && port.waitForReadyRead(3000))
            got += port.readAll();
        return got;
    }

    QString endA;
    QString endB;
    QString dir() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QProcess socat_;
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
        EXPECT_EQ(a->dataBits(), static_cast<QSerialPort::DataBits>(c.config.dataBits));
        EXPECT_EQ(a->stopBits(), SerialPortFactory::toQt(c.config.stopBits));
        EXPECT_EQ(a->parity(), SerialPortFactory::toQt(c.config.parity));
        EXPECT_EQ(a->flowControl(), SerialPortFactory::toQt(c.config.flowControl));

        const QByteArray greeting("HOSGELDINIZ\r\n");
        ASSERT_EQ(a->write(greeting), greeting.size());
        ASSERT_TRUE(a->waitForBytesWritten(3000));
        EXPECT_EQ(readAtLeast(*b, greeting.size()), greeting);

        const QByteArray weight("ST,GS+  1.250kg\r\n");
        b->write(weight);
        ASSERT_TRUE(b->waitForBytesWritten(3000));
        EXPECT_EQ(readAtLeast(*a, weight.size()), weight);
    }
}

TEST_F(SerialPair, PortNameIsFoundThroughTheSettings)
{
    util::save_inifile(QDir(dir()).filePath(QStringLiteral("Parametreler.ini")), QStringLiteral("Portlar"),
                       QStringLiteral("Com3"), endA);
    const settings::SettingsStore store(dir());
    SerialPortConfig config;
    config.portName = QStringLiteral("Com3");
    QString error;
    auto port = SerialPortFactory().open(store, config, &error);
    ASSERT_TRUE(port) << error.toStdString();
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
    EXPECT_TRUE(error.contains(QStringLiteral("/dev/zelvio-no-such-tty"))) << error.toStdString();
}

} // namespace
} // namespace zelvio::platform
