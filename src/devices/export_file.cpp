#include "devices/export_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zelvio::devices {

QString saveExportFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Writing in place would leave a half file exactly when the disk fills up.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

QString removeExportFile(const QString &path)
{
    QFile file(path);
    // A folder in the way counts as a file that cannot be deleted, not as one already gone.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {};
    if (file.remove())
        return {};
    return file.errorString();
}

} // namespace zelvio::devices
