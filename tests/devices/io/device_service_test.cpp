/*
 * Runs DeviceService over a virtual serial cable: the service opens one end, and the test plays
 * the pole display or the scale on the other. Display tests call the sale steps and compare the
 * bytes that arrive; scale tests send readings and wait for signals, which need the running event
 * loop that qWaitFor provides. Stopping the cable stands for an unplugged adapter. A lost device
 * has to show up as a state, never as an exception in the sale, and has to work again once the
 * cable is back.
 */
#include "devices/io/device_service.h"

#include "display_frames.h"

#include "qt_printers.h"
#include "required_tools.h"
#include "serial_cable.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace zelvio::devices {
namespace {

using test::joined;
using test::receive;
using test::send;
using test::showFrames;
using util::Money;
using util::Quantity;

// The framework builds a new fixture for each test, so a cable stopped in one test does not affect
// the next.
class DevicePty : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_TOOL("socat");
        QString error;
        // A fatal failure in SetUp keeps the test body from running, so no test works on a cable
        // that did not come up.
        ASSERT_TRUE(pty.start(&error)) << error.toStdString();
    }

    // The device's end of the cable.
    std::unique_ptr<QSerialPort> openDeviceEnd() { return test::openDeviceEnd(pty.endB); }

    // The service gets endA and leaves endB to the test. The baud rate stays at 9600 for every
    // protocol, which does no harm here because a pseudo-terminal passes bytes on at any setting.
    DisplayDeviceConfig displayConfig(DisplayProtocol protocol = DisplayProtocol::TwoLine9600) const
    {
        DisplayDeviceConfig c;
        c.inUse = true;
        c.protocol = protocol;
        c.devicePath = pty.endA;
        c.line.baudRate = 9600;
        c.line.flowControl = settings::FlowControl::None;
        c.texts = {QStringLiteral("Kavrena Market"), QStringLiteral("www.zelvio.com.tr")};
        return c;
    }

    // The device path is what gets opened, while the caption is what the cashier reads: the status
    // texts below name Com3 and not the path.
    ScaleDeviceConfig scaleConfig(ScaleMake make) const
    {
        ScaleDeviceConfig c;
        c.inUse = true;
        c.make = make;
        c.unit = WeightUnit::Kilogram;
        c.devicePath = pty.endA;
        c.portCaption = QStringLiteral("Com3");
        return c;
    }

    // As a member it outlives the service and the device end, which are locals of the test body.
    test::SerialCable pty;
};

TEST_F(DevicePty, SaleAtTheCounterReachesTheDisplayInOrder)
{
    auto device = openDeviceEnd();
    ASSERT_TRUE(device);
    DeviceService service;
    service.configureDisplay(displayConfig());
    PoleDisplay &display = service.display();

    display.greetNextCustomer(); // start-up after login
    // Arrives as "Sut" and "2 AD": the display gets plain ASCII letters and a shortened unit.
    display.productAdded(QStringLiteral("Süt"), Quantity::fromInt(2), QStringLiteral("ADET"), Money::parseDb(u"12.5"));
    // Writes nothing with this protocol: no frame is expected between the product and ODENECEK
    // TUTAR. On the single-line display used further down, the same call sends the new total.
    display.totalsRecomputed(Money::parseDb(u"12.5"));
    display.showTotal(Money::parseDb(u"12.5"));
    display.paymentChosen(frames::Payment::Cash, Money::parseDb(u"12.5"));
    display.saleCompleted(Money::parseDb(u"12.5"), Money::parseDb(u"7.5"));
    // Written right before the port closes: must arrive all the same.
    display.greetNextCustomer();

    // Stands between the first and the second line of each expected frame.
    const QByteArray lc("\x1F\x42\x0D");
    // Second lines with an amount fill 20 characters: TOPLAM: takes 7, then 8 blanks, then 5 for
    // 12,50. The texts are centred or padded with blanks, so a lost blank fails the comparison.
    const DisplayFrames expected = {
        "\x0C" "    HOSGELDINIZ", lc, "   Kavrena Market",
        "\x0C" "Sut", lc, "2 AD            12,5",
        "\x0C" "ODENECEK TUTAR", lc, "TOPLAM:        12,50",
        "\x0C" "NAKIT ODEME", lc, "TOPLAM:        12,50",
        "\x0C" "   PARA USTU: 7,50TL", lc, "  TESEKKUR EDERIZ",
        "\x0C" "    HOSGELDINIZ", lc, "   Kavrena Market",
    };
    // The joined length also tells receive how many bytes to collect.
    const QByteArray want = joined(expected);
    EXPECT_EQ(showFrames({receive(*device, want.size())}), showFrames({want}));
    // Ready does not mean that the port is open: the last greeting has just closed it.
    EXPECT_EQ(service.displayState(), DisplayState::Ready);
}

TEST_F(DevicePty, UnpluggedDisplayClosesAndTheSaleGoesOnUntilItIsBack)
{
    DeviceService service;
    // Attached before the display is configured, so that no change of state is missed.
    QSignalSpy states(&service, &DeviceService::displayStateChanged);
    service.configureDisplay(displayConfig(DisplayProtocol::FortyChar4800));
    PoleDisplay &display = service.display();
    {
        auto device = openDeviceEnd();
        ASSERT_TRUE(device);
        display.greetNextCustomer();
        display.productAdded(QStringLiteral("Ekmek"), Quantity::fromInt(1), QStringLiteral("ADET"), Money::fromInt(10));
        // Two messages of 40 characters, one for the greeting and one for the product; this
        // protocol sends both lines as one block.
        EXPECT_EQ(receive(*device, 80).size(), 80);
        EXPECT_EQ(service.displayState(), DisplayState::Ready);
    }

    pty.stop(); // the USB adapter pulled mid-sale
    // All three steps of the sale run against a missing port; each must return normally, and the
    // failure is visible only in the state checked next.
    EXPECT_NO_THROW({
        display.productAdded(QStringLiteral("Süt"), Quantity::fromInt(1), QStringLiteral("ADET"), Money::fromInt(20));
        display.paymentChosen(frames::Payment::Card, Money::fromInt(30));
        display.saleCompleted(Money::fromInt(30), Money());
    });
    EXPECT_EQ(service.displayState(), DisplayState::Unavailable);
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.last()[0].value<DisplayState>(), DisplayState::Unavailable);

    // Plugged in again: the next customer's greeting finds it.
    QString error;
    // The display is not configured again: the path it already holds is valid once more, since the
    // cable returns under the same name.
    ASSERT_TRUE(pty.start(&error)) << error.toStdString();
    auto device = openDeviceEnd();
    ASSERT_TRUE(device);
    display.greetNextCustomer();
    // Each half is padded to 20 characters: 12 letters and 8 blanks, then 14 and 6.
    EXPECT_EQ(receive(*device, 40), QByteArray("HOS GELDINIZ        Kavrena Market      "));
    EXPECT_EQ(service.displayState(), DisplayState::Ready);
}

TEST_F(DevicePty, DisplayPulledWhileIdleIsNoticedWithoutAWrite)
{
    DeviceService service;
    service.configureDisplay(displayConfig(DisplayProtocol::SingleLine2400));
    PoleDisplay &display = service.display();
    auto device = openDeviceEnd();
    ASSERT_TRUE(device);
    display.greetNextCustomer();
    display.totalsRecomputed(Money::fromInt(5)); // leaves the port open
    // The literals are split because a hex escape takes every hex digit that follows: "\x180.00"
    // would be read as the escape \x180. Here the greeting is just a zero amount, so both messages
    // together make 10 bytes.
    EXPECT_EQ(receive(*device, 10), QByteArray("\x18" "0.00" "\x18" "5.00"));
    device.reset();

    pty.stop();
    // The open port reports the vanished device by itself; it is closed, not polled forever.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.displayState() == DisplayState::Unavailable; }));
    // A write after the loss must be as harmless as one before it.
    EXPECT_NO_THROW(display.totalsRecomputed(Money::fromInt(6)));
}

TEST_F(DevicePty, ScaleReadingsReachTheWeightSignal)
{
    auto device = openDeviceEnd();
    ASSERT_TRUE(device);
    DeviceService service;
    QSignalSpy weights(&service, &DeviceService::weightChanged);
    ASSERT_TRUE(service.configureScale(scaleConfig(ScaleMake::CasEr)));
    EXPECT_EQ(service.scaleState(), ScaleState::Connected);
    // The weight is optional and stays empty until a first reading has arrived, although the port
    // is already open.
    EXPECT_FALSE(service.weight());

    // A reading split across writes, noise, then a second reading in the same write as the tail.
    send(*device, QByteArray("\0\0ST,GS,+00", 11));
    // Not a wait for anything: a pause so the two writes usually reach the reader as two reads, as a
    // real scale's do. The result must not depend on it (the parser's own tests cover every split).
    QThread::msleep(50);
    // The first part completes the split reading to ST,GS,+001.250kg. The line with # must produce
    // no signal, so the second signal is already the one for 002.125.
    send(*device, "1.250kg\r\n#\r\nST,GS,+002.125kg\r\n");

    ASSERT_TRUE(QTest::qWaitFor([&] { return weights.size() >= 2; })) << weights.size();
    // The signal carries the number for calculating and, as its second argument, the digits as the
    // scale sent them, without sign and unit.
    EXPECT_EQ(weights[0][0].value<Quantity>(), Quantity::parseDb(u"1.25"));
    EXPECT_EQ(weights[0][1].toString(), QStringLiteral("001.250"));
    EXPECT_EQ(weights[1][1].toString(), QStringLiteral("002.125"));
    // Asserted, not merely expected, because the next line dereferences the optional.
    ASSERT_TRUE(service.weight());
    EXPECT_EQ(*service.weight(), Quantity::parseDb(u"2.125"));
    EXPECT_EQ(service.weightCaption(), QStringLiteral("002.125"));

    // The product taken off: an empty scale leaves no weight to sell.
    send(*device, "ST,GS,+000.000kg\r\n");
    // A zero reading is still signalled and still sets the caption; only the weight becomes empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return weights.size() >= 3; }));
    EXPECT_FALSE(service.weight());
    EXPECT_EQ(service.weightCaption(), QStringLiteral("000.000"));
}

TEST_F(DevicePty, LostScaleIsRetriedUntilItComesBack)
{
    DeviceService service;
    // Kept short so that a retry falls well within the default timeout of qWaitFor.
    service.setScaleRetryInterval(100);
    QSignalSpy weights(&service, &DeviceService::weightChanged);
    ASSERT_TRUE(service.configureScale(scaleConfig(ScaleMake::CasSw)));
    {
        auto device = openDeviceEnd();
        ASSERT_TRUE(device);
        // This make sends a bare number with leading blanks, without the ST,GS prefix of the other
        // one.
        send(*device, "  1.250\r\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.weight().has_value(); }));
    }

    pty.stop();
    // Nothing is sent or asked here; the service has to notice the loss by itself while the event
    // loop runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.scaleState() == ScaleState::Unavailable; }));
    EXPECT_FALSE(service.weight()); // a weight from a scale that is gone is not sold
    EXPECT_EQ(service.weightCaption(), QString());
    EXPECT_EQ(service.scaleStatusText(), QStringLiteral("Teraziden Com3 portundan veri alınamıyor!"));

    QString error;
    ASSERT_TRUE(pty.start(&error)) << error.toStdString();
    // Waits for the reconnect before sending, so that the reading finds the service listening.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.scaleState() == ScaleState::Connected; }));
    auto device = openDeviceEnd();
    ASSERT_TRUE(device);
    send(*device, "  0.750\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.weight().has_value(); }));
    EXPECT_EQ(*service.weight(), Quantity::parseDb(u"0.75"));
    EXPECT_EQ(service.scaleStatusText(), QString());
}

// Does not use the fixture, whose SetUp would already have plugged the cable in.
TEST(DeviceService, ScaleOnAMissingPortIsReportedAndRetried)
{
    REQUIRE_TOOL("socat");
    test::SerialCable pty; // not started yet: the adapter is not plugged in
    DeviceService service;
    service.setScaleRetryInterval(100);
    ScaleDeviceConfig c;
    c.inUse = true;
    c.make = ScaleMake::CasSw;
    c.devicePath = pty.endA;
    c.portCaption = QStringLiteral("Com3");
    // False reports the failed opening, yet the settings are kept: the service connects below
    // without being configured again.
    EXPECT_FALSE(service.configureScale(c));
    EXPECT_EQ(service.scaleState(), ScaleState::Unavailable);
    // The error text holds the device path for whoever looks into the fault; the status text for
    // the cashier has only the caption.
    EXPECT_TRUE(service.scaleErrorText().contains(pty.endA)) << service.scaleErrorText().toStdString();
    EXPECT_EQ(service.scaleStatusText(), QStringLiteral("Teraziden Com3 portundan veri alınamıyor!"));

    QString error;
    ASSERT_TRUE(pty.start(&error)) << error.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.scaleState() == ScaleState::Connected; }));
    // The same settings applied again keep the open port.
    QSignalSpy states(&service, &DeviceService::scaleStateChanged);
    // No state change means that the port was neither closed nor reopened.
    EXPECT_TRUE(service.configureScale(c));
    EXPECT_TRUE(states.isEmpty());

    // Switched off: closed, no more state to report.
    c.inUse = false;
    // Switching off counts as success, since there is nothing left to open.
    EXPECT_TRUE(service.configureScale(c));
    EXPECT_EQ(service.scaleState(), ScaleState::Off);
}

TEST(DeviceService, DisplayOnAMissingPortDoesNotStopTheSale)
{
    DeviceService service;
    DisplayDeviceConfig c;
    c.inUse = true;
    c.protocol = DisplayProtocol::TwoLine9600;
    // A path that does not exist takes the place of the cable, so this test runs without socat.
    c.devicePath = QStringLiteral("/dev/zelvio-no-such-tty");
    service.configureDisplay(c);
    EXPECT_NO_THROW({
        service.display().greetNextCustomer();
        service.display().productAdded(QStringLiteral("Süt"), Quantity::fromInt(1), QStringLiteral("ADET"),
                                       Money::fromInt(20));
        service.display().tillClosing();
    });
    // The display object and the service must both tell of the failure that the sale steps kept to
    // themselves.
    EXPECT_FALSE(service.display().CustomerDisplayCheck());
    EXPECT_EQ(service.displayState(), DisplayState::Unavailable);
}

} // namespace
} // namespace zelvio::devices
