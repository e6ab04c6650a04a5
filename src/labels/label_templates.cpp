/*
 * Finds the label templates below the program folder and lists their names in a stable Turkish
 * order.
 */
#include "labels/label_templates.h"

#include "reportengine/template_listing.h"

#include <QCollator>
#include <QDir>
#include <QLocale>
#include <algorithm>

namespace zelvio::labels {

namespace {
constexpr qsizetype kExtensionLength = 4; // ".fr3"
}

QString labelTemplateFolder(const QString &programDir)
{
    return QDir(programDir).filePath(QStringLiteral("rapor/barkod"));
}

void sortTemplateNames(QStringList &names)
{
    QCollator collator{QLocale(QLocale::Turkish, QLocale::Turkey)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
        const int c = collator.compare(a, b);
        // Names the collator finds equal, such as "Cam" and "cam", fall back to code-unit order,
        // putting "Cam" first; std::sort alone promises no order for equals.
        return c != 0 ? c < 0 : a < b;
    });
}

QStringList labelTemplateNames(const QString &folder)
{
    QStringList names = reportengine::listTemplates(folder);
    for (QString &name : names)
        name.chop(kExtensionLength);
    // Sorting follows the chop so that the extension takes no part in the comparison.
    sortTemplateNames(names);
    return names;
}

} // namespace zelvio::labels
