#pragma once

#include <QString>

namespace zelvio::util {

// Copies `FileName` to `DestName` (created or overwritten) in blocks of 8192 bytes. Throws FileError
// with "Error: Can't open file!" when the source cannot be opened, "Error: Can't create file!" when the
// destination cannot be created, and "Error: Can't read file!" / "Error: Can't write file!" when a
// block fails; a partly written destination is left in place. Copying a file onto itself leaves it as it is.
void CopyFile(const QString &FileName, const QString &DestName);

} // namespace zelvio::util
