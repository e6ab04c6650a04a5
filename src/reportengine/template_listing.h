#pragma once

#include <QStringList>

namespace zelvio::reportengine {

// The template files of a folder, for the label window's template list: the names (with extension)
// of the "*.fr3" files directly in `folder` (letter case of the extension ignored, as on the shop's
// other systems), in the order the file system gives them; sub-folders are skipped. A missing folder
// or one without templates gives an empty list.
QStringList listTemplates(const QString &folder);

} // namespace zelvio::reportengine
