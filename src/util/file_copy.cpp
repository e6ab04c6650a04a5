/*
 * Copies a file block by block through one reused buffer, and turns each failing step into a
 * FileError. The source is opened first, so a missing source leaves an existing destination
 * untouched.
 */
#include "util/file_copy.h"

#include "util/errors.h"

#include <QFile>
#include <QFileInfo>

namespace zelvio::util {

namespace {
constexpr qint64 blockSize = 8192;
}

void CopyFile(const QString &FileName, const QString &DestName)
{
    QFile source(FileName);
    if (!source.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Error: Can't open file!"));

    // Opening the destination for writing would empty the source first when both name the same file.
    const QString sourcePath = QFileInfo(FileName).canonicalFilePath();
    if (!sourcePath.isEmpty() && sourcePath == QFileInfo(DestName).canonicalFilePath())
        return;

    QFile dest(DestName);
    if (!dest.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileError(QStringLiteral("Error: Can't create file!"));

    QByteArray block(blockSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = source.read(block.data(), blockSize);
        if (got < 0)
            throw FileError(QStringLiteral("Error: Can't read file!"));
        if (got > 0 && dest.write(block.constData(), got) != got)
            throw FileError(QStringLiteral("Error: Can't write file!"));
        // A short block ends the copy. A source of exactly 8192 bytes needs a second read, which
        // gives 0 and writes nothing.
        if (got < blockSize)
            break;
    }
    // Buffered bytes may fail only now; the destructor could not report that.
    if (!dest.flush())
        throw FileError(QStringLiteral("Error: Can't write file!"));
}

} // namespace zelvio::util
