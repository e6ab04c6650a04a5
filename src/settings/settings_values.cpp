/*
 * Supplies fallbacks for two settings: a scale make when the scale is switched on without one, and
 * the system's printer when the saved one is gone.
 */
#include "settings/settings_values.h"

namespace zelvio::settings {

void ScaleSettings::switchTo(int newOnOff)
{
    onOff = newOnOff;
    if (isOn() && (make < 0 || make == choice::MakeNotChosen))
        make = choice::MakeTem;
}

QString resolveReceiptPrinter(const QString &saved, const QStringList &installed, const QString &systemDefault)
{
    if (!saved.isEmpty() && installed.contains(saved))
        return saved;
    return systemDefault;
}

} // namespace zelvio::settings
