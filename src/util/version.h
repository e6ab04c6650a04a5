#pragma once

#include <QString>

namespace zelvio::util {

// The program's version as "major.minor.release.build". The numbers are compiled in from the build
// system, so `sFileName` (the executable asked about) is not read; it is kept for the callers' sake.
QString GetVersion(const QString &sFileName = QString());

} // namespace zelvio::util
