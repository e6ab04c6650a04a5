/*
 * Covers the two steps from a saved choice to a usable serial line: box indices select texts, and
 * texts become typed port values. Anything unknown at either step ends in a fixed default, so a
 * configuration always comes out.
 */
#include "settings/serial_port_config.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace zelvio::settings {
namespace {

TEST(SerialPortConfig, TextsMapCaseInsensitively)
{
    EXPECT_EQ(baudRateFromText(QStringLiteral("2400")), 2400);
    EXPECT_EQ(baudRateFromText(QStringLiteral("115200")), 115200);
    EXPECT_EQ(dataBitsFromText(QStringLiteral("7")), 7);
    EXPECT_EQ(stopBitsFromText(QStringLiteral("1.5")), StopBits::OneAndHalf);
    EXPECT_EQ(stopBitsFromText(QStringLiteral("2")), StopBits::Two);
    EXPECT_EQ(parityFromText(QStringLiteral("even")), Parity::Even);
    EXPECT_EQ(parityFromText(QStringLiteral("SPACE")), Parity::Space);
    EXPECT_EQ(flowControlFromText(QStringLiteral("hardware")), FlowControl::Hardware);
    EXPECT_EQ(flowControlFromText(QStringLiteral("None")), FlowControl::None);
}

TEST(SerialPortConfig, AnyOtherTextGivesTheFallbackLine)
{
    for (const QString &text : {QString(), QStringLiteral("Custom"), QStringLiteral("9601"), QStringLiteral("xyz")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(baudRateFromText(text), 9600);
    }
    EXPECT_EQ(dataBitsFromText(QString()), 8);
    EXPECT_EQ(stopBitsFromText(QStringLiteral("3")), StopBits::One);
    EXPECT_EQ(parityFromText(QString()), Parity::None);
    EXPECT_EQ(flowControlFromText(QString()), FlowControl::Custom);
}

// Settings hold list positions, not values: port 2 is the third entry, Com3, and data bits 2
// selects the text "7".
TEST(SerialPortConfig, DisplayAndScaleFromBoxes)
{
    DisplaySettings d;
    d.port = 2;
    d.baudRate = 6; // "4800"
    d.dataBits = 2;
    d.stopBits = 2;
    d.parity = 1;
    d.flowControl = 0;
    EXPECT_EQ(displayPortConfig(d),
              (SerialPortConfig{QStringLiteral("Com3"), 4800, 7, StopBits::Two, Parity::Odd, FlowControl::Hardware}));

    // With -1 in every box no text is selected, and the result must equal a default-constructed
    // SerialPortConfig.
    DisplaySettings none;
    none.port = -1;
    none.baudRate = -1;
    none.dataBits = -1;
    none.stopBits = -1;
    none.parity = -1;
    none.flowControl = -1;
    EXPECT_EQ(displayPortConfig(none), SerialPortConfig{});

    // Only port and baud rate are set; 8 data bits and one stop bit come from the defaults of
    // ScaleSettings, with parity None and flow control Custom.
    ScaleSettings s;
    s.port = 8;
    s.baudRate = 9; // "19200"
    EXPECT_EQ(scalePortConfig(s),
              (SerialPortConfig{QStringLiteral("Com9"), 19200, 8, StopBits::One, Parity::None, FlowControl::Custom}));
}

} // namespace
} // namespace zelvio::settings
