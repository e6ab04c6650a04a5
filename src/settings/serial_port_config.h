#pragma once

#include "settings/settings_values.h"

#include <QString>

namespace zelvio::settings {

enum class StopBits { One, OneAndHalf, Two };
enum class Parity { None, Odd, Even, Mark, Space };
enum class FlowControl { Hardware, Software, None, Custom };

// Line settings for a serial port, from the texts the settings boxes show. The port objects apply
// them; keeping the mapping here lets it be tested without a device.
struct SerialPortConfig {
    QString portName; // "Com1" … "Com9"; empty when no port is selected
    qint32 baudRate = 9600;
    int dataBits = 8;
    StopBits stopBits = StopBits::One;
    Parity parity = Parity::None;
    FlowControl flowControl = FlowControl::Custom;

    bool operator==(const SerialPortConfig &) const = default;
};

// Texts compare case-insensitively with the value names; any other text (an empty box, "Custom"
// baud) gives 9600 baud, 8 data bits, 1 stop bit, no parity and custom flow control.
qint32 baudRateFromText(const QString &text);
int dataBitsFromText(const QString &text);
StopBits stopBitsFromText(const QString &text);
Parity parityFromText(const QString &text);
FlowControl flowControlFromText(const QString &text);

SerialPortConfig displayPortConfig(const DisplaySettings &display);
// The scale port's parity and flow control are fixed by the scale protocol, not by the boxes.
SerialPortConfig scalePortConfig(const ScaleSettings &scale);

} // namespace zelvio::settings
