/*
 * Turns the selected indices of the settings boxes into line settings for a serial port.
 * displayPortConfig and scalePortConfig fetch the text of a box with textAt and hand it to a
 * converter, which looks it up again through position. A text not found there becomes a default,
 * so an index of -1 still yields a value, except for the port name, which stays empty.
 */
#include "settings/serial_port_config.h"

#include "settings/choice_lists.h"

namespace zelvio::settings {

namespace {

// The position of `text` in `names` (case-insensitive), or -1.
int position(const QString &text, const QStringList &names)
{
    for (int i = 0; i < names.size(); ++i) {
        // Empty names are skipped so that an empty text can never match the blank last entry of
        // baudRates().
        if (!names[i].isEmpty() && names[i].compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

qint32 baudRateFromText(const QString &text)
{
    // Only the standard rates of the list are accepted; "Custom" has no rate of its own.
    if (position(text, choices::baudRates()) <= 0)
        return 9600;
    return text.trimmed().toInt();
}

int dataBitsFromText(const QString &text)
{
    const int i = position(text, choices::dataBits());
    // The list starts at 5 and rises by one: "7" is at position 2, giving 5 + 2 = 7.
    return i < 0 ? 8 : 5 + i;
}

StopBits stopBitsFromText(const QString &text)
{
    switch (position(text, choices::stopBits())) {
    case 1:
        return StopBits::OneAndHalf;
    case 2:
        return StopBits::Two;
    default:
        return StopBits::One;
    }
}

Parity parityFromText(const QString &text)
{
    const int i = position(text, choices::parities());
    // The cast relies on Parity listing its values in the order of parities(): "Even" is position
    // 2 in both.
    return i < 0 ? Parity::None : static_cast<Parity>(i);
}

FlowControl flowControlFromText(const QString &text)
{
    const int i = position(text, choices::flowControls());
    // The same order rule ties FlowControl to flowControls(). An unknown text gives Custom here,
    // not None.
    return i < 0 ? FlowControl::Custom : static_cast<FlowControl>(i);
}

SerialPortConfig displayPortConfig(const DisplaySettings &d)
{
    SerialPortConfig c;
    c.portName = choices::textAt(choices::ports(), d.port);
    c.baudRate = baudRateFromText(choices::textAt(choices::baudRates(), d.baudRate));
    c.dataBits = dataBitsFromText(choices::textAt(choices::dataBits(), d.dataBits));
    c.stopBits = stopBitsFromText(choices::textAt(choices::stopBits(), d.stopBits));
    c.parity = parityFromText(choices::textAt(choices::parities(), d.parity));
    c.flowControl = flowControlFromText(choices::textAt(choices::flowControls(), d.flowControl));
    return c;
}

SerialPortConfig scalePortConfig(const ScaleSettings &s)
{
    SerialPortConfig c;
    c.portName = choices::textAt(choices::ports(), s.port);
    c.baudRate = baudRateFromText(choices::textAt(choices::baudRates(), s.baudRate));
    c.dataBits = dataBitsFromText(choices::textAt(choices::dataBits(), s.dataBits));
    c.stopBits = stopBitsFromText(choices::textAt(choices::stopBits(), s.stopBits));
    c.parity = Parity::None;
    // The scale signals with DSR; there is no matching choice, so the port object sets its own lines.
    c.flowControl = FlowControl::Custom;
    return c;
}

} // namespace zelvio::settings
