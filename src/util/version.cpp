/*
 * Joins four numbers fixed at build time into one dotted text; the argument plays no part.
 */
#include "util/version.h"

namespace zelvio::util {

QString GetVersion(const QString &sFileName)
{
    Q_UNUSED(sFileName);
    return QStringLiteral("%1.%2.%3.%4")
        .arg(ZELVIO_VERSION_MAJOR)
        .arg(ZELVIO_VERSION_MINOR)
        .arg(ZELVIO_VERSION_PATCH)
        .arg(ZELVIO_VERSION_BUILD);
}

} // namespace zelvio::util
