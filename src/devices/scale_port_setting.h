#pragma once

#include <QString>

namespace zelvio::devices {

// The port number last given to the Digi transfer: "Parametreler.ini", section Terazi, key
// teraziPortNo. Only the scale export reads and writes it.

// "0" when the file has no usable value yet.
QString loadDigiPort(const QString &parametersIni);
// Throws util::FileError when the file cannot be written.
void saveDigiPort(const QString &parametersIni, const QString &port);

} // namespace zelvio::devices
