#pragma once

#include <QString>
#include <QStringList>

namespace zelvio::labels {

// The label templates' folder below the program folder.
QString labelTemplateFolder(const QString &programDir);

// The template names of the folder (file names without ".fr3") in the order the label window lists
// them. The saved choice is an index into this list, so the order must not depend on the file
// system: Turkish alphabetical order, letter case ignored ("ılık" before "ince", "çay" between
// "cam" and "dere"); names equal but for case keep a fixed order among themselves.
QStringList labelTemplateNames(const QString &folder);
void sortTemplateNames(QStringList &names);

} // namespace zelvio::labels
