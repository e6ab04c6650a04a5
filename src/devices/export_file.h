#pragma once

#include <QByteArray>
#include <QString>

namespace zelvio::devices {

// Writes `bytes` to `path` through a temporary file in the same folder that replaces `path` only
// when every byte is on disk: a full disk or a write error leaves neither a half file nor the
// temporary one. Returns an empty text on success, otherwise the system's reason.
QString saveExportFile(const QString &path, const QByteArray &bytes);

// Deletes `path` when it exists. Returns an empty text when the file is gone afterwards, otherwise
// the system's reason.
QString removeExportFile(const QString &path);

} // namespace zelvio::devices
