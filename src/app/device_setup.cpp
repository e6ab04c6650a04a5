/*
 * Turns device settings into the configurations the device service takes, and hands them over.
 * Display and scale follow the same path: the settings name a port, the name is resolved to a
 * device, and the devices library combines the two, with the display also getting its texts.
 * applySavedDeviceSettings runs this for the saved settings, without a port override.
 */
#include "app/device_setup.h"

#include "datastore/dataset.h"
#include "datastore/dm.h"
#include "devices/io/device_service.h"
#include "session/app_context.h"
#include "settings/serial_port_config.h"

namespace zelvio::app {

namespace {

// An empty std::function tests false, so callers that leave out the last argument get the mapping
// from the settings store.
QString devicePath(session::AppContext &context, const QString &comName, const PortDevice &portDevice)
{
    if (portDevice)
        return portDevice(comName);
    return context.settings().store().serialDevicePath(comName);
}

} // namespace

QString displayCompanyName(session::AppContext &context)
{
    const datastore::Dataset *firma = context.dm().mqFirma;
    // A missing, closed or empty dataset gives an empty name, so the field is read only when there
    // is a row.
    if (!firma || !firma->isOpen() || firma->isEmpty())
        return {};
    return firma->value(QStringLiteral("FIRMA_ADI")).toString().trimmed();
}

devices::DisplayTexts displayTexts(session::AppContext &context, const settings::DisplaySettings &display)
{
    devices::DisplayTexts texts;
    texts.companyName = displayCompanyName(context);
    texts.vendorAddress = display.vendorAddress.isEmpty() ? QString::fromUtf16(devices::kDefaultVendorAddress)
                                                          : display.vendorAddress;
    return texts;
}

devices::DisplayDeviceConfig displayConfig(session::AppContext &context, const settings::DisplaySettings &display,
                                           const PortDevice &portDevice)
{
    const QString device = devicePath(context, settings::displayPortConfig(display).portName, portDevice);
    return devices::displayDeviceConfig(display, device, displayTexts(context, display));
}

devices::ScaleDeviceConfig scaleConfig(session::AppContext &context, const settings::ScaleSettings &scale,
                                       const PortDevice &portDevice)
{
    const QString device = devicePath(context, settings::scalePortConfig(scale).portName, portDevice);
    return devices::scaleDeviceConfig(scale, device);
}

bool applySavedDeviceSettings(session::AppContext &context)
{
    devices::DeviceService *service = context.devices();
    if (!service)
        return true;
    const settings::Settings &saved = context.settings().current();
    // The display goes first and has no say in the result, which is the scale's alone.
    service->configureDisplay(displayConfig(context, saved.display));
    return service->configureScale(scaleConfig(context, saved.scale));
}

} // namespace zelvio::app
