#include "devices/io/device_config.h"

#include "settings/choice_lists.h"

namespace zelvio::devices {

DisplayDeviceConfig displayDeviceConfig(const settings::DisplaySettings &display, const QString &devicePath,
                                        const DisplayTexts &texts)
{
    DisplayDeviceConfig c;
    c.inUse = display.isOn();
    // The protocol follows the box's text, not the rate the port falls back to: "Custom" or an
    // empty box opens the port at 9600 but sends nothing.
    c.protocol = displayProtocolForBaudText(settings::choices::textAt(settings::choices::baudRates(), display.baudRate));
    c.devicePath = devicePath;
    c.line = settings::displayPortConfig(display);
    c.texts = texts;
    return c;
}

ScaleDeviceConfig scaleDeviceConfig(const settings::ScaleSettings &scale, const QString &devicePath)
{
    ScaleDeviceConfig c;
    c.inUse = scale.isOn();
    c.make = scaleMakeFromText(settings::choices::textAt(settings::choices::scaleMakes(), scale.make));
    c.unit = scale.weightUnit == 1 ? WeightUnit::Kilogram : WeightUnit::Gram;
    c.devicePath = devicePath;
    c.line = settings::scalePortConfig(scale);
    c.portCaption = c.line.portName;
    return c;
}

} // namespace zelvio::devices
