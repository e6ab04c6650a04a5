/*
 * Lists a folder's template files by name pattern.
 */
#include "reportengine/template_listing.h"

#include <QDir>

namespace zelvio::reportengine {

QStringList listTemplates(const QString &folder)
{
    QDir dir(folder);
    // QDir takes an empty path as the working directory, which must not be listed.
    if (folder.isEmpty() || !dir.exists())
        return {};
    return dir.entryList({QStringLiteral("*.fr3")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
}

} // namespace zelvio::reportengine
