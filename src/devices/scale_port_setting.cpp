/*
 * Loads and stores the scale port under one fixed ini section and key, which both functions share.
 */
#include "devices/scale_port_setting.h"

#include "util/inifile.h"

namespace zelvio::devices {

namespace {

const QString kSection = QStringLiteral("Terazi");
const QString kKey = QStringLiteral("teraziPortNo");

} // namespace

QString loadDigiPort(const QString &parametersIni)
{
    const QString value = util::load_inifile(parametersIni, kSection, kKey);
    // A "-1" from load_inifile counts as no value and is replaced by "0".
    return value == QLatin1String("-1") ? QStringLiteral("0") : value;
}

void saveDigiPort(const QString &parametersIni, const QString &port)
{
    util::save_inifile(parametersIni, kSection, kKey, port);
}

} // namespace zelvio::devices
