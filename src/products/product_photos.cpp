/*
 * Finds, copies and deletes the photo files of one product. The key and the program folder are
 * fixed at construction, and each call looks at the disk again, so no list is kept that could go
 * stale.
 */
#include "products/product_photos.h"

#include "util/errors.h"
#include "util/file_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zelvio::products {

ProductPhotos::ProductPhotos(const QString &programDir, const QString &photoKey) : m_dir(programDir), m_key(photoKey) {}

QString ProductPhotos::folder() const { return QDir(m_dir).filePath(QStringLiteral("foto")); }

QStringList ProductPhotos::files() const
{
    // Without a key the pattern would be "_*.*" and match files of no particular product.
    if (m_key.isEmpty())
        return {};
    return QDir(folder()).entryList({m_key + QStringLiteral("_*.*")}, QDir::Files, QDir::Name);
}

QString ProductPhotos::path(const QString &fileName) const { return QDir(folder()).filePath(fileName); }

QString ProductPhotos::add(const QString &picked) const
{
    if (!QDir().mkpath(folder()))
        throw util::FileError(QStringLiteral("Fotoğraf klasörü oluşturulamadı: ") + folder());
    // Only the picked file's own name is used: the photo always lands in the folder.
    const QString name = m_key + QLatin1Char('_') + QFileInfo(picked).fileName();
    const QString target = path(name);
    if (QFileInfo(picked).absoluteFilePath() != QFileInfo(target).absoluteFilePath())
        util::CopyFile(picked, target);
    return name;
}

void ProductPhotos::remove(const QString &fileName) const
{
    // The prefix ties the name to this product, and refusing both separators keeps the path inside
    // the photo folder.
    if (m_key.isEmpty() || !fileName.startsWith(m_key + QLatin1Char('_')) || fileName.contains(QLatin1Char('/'))
        || fileName.contains(QLatin1Char('\\')))
        return;
    QFile file(path(fileName));
    // A file that is already gone counts as removed.
    if (file.exists() && !file.remove())
        throw util::FileError(QStringLiteral("Fotoğraf silinemedi: ") + fileName);
}

} // namespace zelvio::products
