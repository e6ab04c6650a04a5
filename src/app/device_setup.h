#pragma once

#include "devices/io/device_config.h"
#include "settings/settings_values.h"

#include <QString>

#include <functional>

namespace zelvio::session {
class AppContext;
}

namespace zelvio::app {

// The company name the display greets with: FIRMA_ADI of the company data, empty while that has not
// been read (before login).
QString displayCompanyName(session::AppContext &context);
// The texts the display's message routines need besides their own.
devices::DisplayTexts displayTexts(session::AppContext &context, const settings::DisplaySettings &display);

// The settings as the device service takes them; the "Com" names resolve through the settings'
// port mapping, or through `portDevice` when given (the settings window's mapping not saved yet).
using PortDevice = std::function<QString(const QString &comName)>;
devices::DisplayDeviceConfig displayConfig(session::AppContext &context, const settings::DisplaySettings &display,
                                           const PortDevice &portDevice = {});
devices::ScaleDeviceConfig scaleConfig(session::AppContext &context, const settings::ScaleSettings &scale,
                                       const PortDevice &portDevice = {});

// Puts the saved settings on the context's device service (nothing without one). Returns false when
// the scale is in use and its port could not be opened (the service keeps trying).
bool applySavedDeviceSettings(session::AppContext &context);

} // namespace zelvio::app
