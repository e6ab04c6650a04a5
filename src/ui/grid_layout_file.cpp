#include "ui/grid_layout_file.h"

#include "util/errors.h"
#include "util/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <algorithm>
#include <vector>

namespace zelvio::ui {

namespace {

const QString notSet = QStringLiteral("-1");

struct SavedColumn {
    int logical;
    int visual;
    int width;
    bool visible;
};

} // namespace

void saveGridLayout(const QHeaderView &header, const QStringList &keys, const QString &file, const QString &view)
{
    // Written beside the old file first, so a failed write leaves the previous layout intact.
    const QString temp = file + QStringLiteral(".tmp");
    QFile::remove(temp);
    const int count = std::min<int>(header.count(), int(keys.size()));
    for (int logical = 0; logical < count; ++logical) {
        if (keys[logical].isEmpty())
            continue;
        const QString value = QStringLiteral("%1;%2;%3")
                                  .arg(header.visualIndex(logical))
                                  .arg(header.sectionSize(logical))
                                  .arg(header.isSectionHidden(logical) ? 0 : 1);
        util::save_inifile(temp, view, keys[logical], value);
    }
    if (!QFileInfo::exists(temp)) // a grid without columns still leaves its (empty) file
        util::save_inifile(temp, view, QStringLiteral("Columns"), QStringLiteral("0"));
    if (QFileInfo::exists(file) && !QFile::remove(file))
        throw util::FileError(QStringLiteral("%1 dosyası yazılamadı.").arg(file));
    if (!QFile::rename(temp, file))
        throw util::FileError(QStringLiteral("%1 dosyası yazılamadı.").arg(file));
}

bool restoreGridLayout(QHeaderView &header, const QStringList &keys, const QString &file, const QString &view)
{
    if (!QFileInfo::exists(file))
        return false;
    std::vector<SavedColumn> saved;
    const int count = std::min<int>(header.count(), int(keys.size()));
    for (int logical = 0; logical < count; ++logical) {
        if (keys[logical].isEmpty())
            continue;
        const QString value = util::load_inifile(file, view, keys[logical]);
        if (value == notSet)
            continue;
        const QStringList parts = value.split(QLatin1Char(';'));
        if (parts.size() != 3)
            continue;
        bool okVisual = false, okWidth = false, okVisible = false;
        const int visual = parts[0].trimmed().toInt(&okVisual);
        const int width = parts[1].trimmed().toInt(&okWidth);
        const int visible = parts[2].trimmed().toInt(&okVisible);
        if (!okVisual || !okWidth || !okVisible || visual < 0 || width < 0)
            continue; // a hand-edited line is skipped rather than guessed at
        saved.push_back({logical, visual, width, visible != 0});
    }

    for (const SavedColumn &c : saved) {
        if (c.width > 0)
            header.resizeSection(c.logical, c.width);
        header.setSectionHidden(c.logical, !c.visible);
    }
    // Placing the columns in the order of their saved positions puts each one where it was, whatever
    // columns the file does not know about are doing in between.
    std::sort(saved.begin(), saved.end(), [](const SavedColumn &a, const SavedColumn &b) { return a.visual < b.visual; });
    for (const SavedColumn &c : saved) {
        const int target = std::min(c.visual, header.count() - 1);
        header.moveSection(header.visualIndex(c.logical), target);
    }
    // The file may hide everything; a grid without a single column cannot be put right by its user.
    bool anyShown = false;
    for (int logical = 0; logical < header.count(); ++logical)
        anyShown = anyShown || !header.isSectionHidden(logical);
    if (!anyShown && header.count() > 0)
        header.setSectionHidden(header.logicalIndex(0), false);
    return true;
}

} // namespace zelvio::ui
