#pragma once

#include <QString>
#include <QStringList>

namespace zelvio::datastore {

// The in-process database server. The library can be started only once per process and is shut down
// when the process ends, so every connection of the process shares this one server.
class EmbeddedServer {
public:
    // Starts the server with `baseDir` and `dataDir` (created when missing) and extra server options.
    // Returns false with `error` set when it cannot start. Calling it again is a no-op that succeeds
    // only when the folders match the running server's.
    static bool start(const QString &baseDir, const QString &dataDir, const QStringList &extraArgs,
                      QString *error);
    static bool isRunning();
    static QString dataDir();
    // Options every Zelvio server needs: table names in any letter case, Turkish storage, strict mode.
    static QStringList standardArgs();
};

} // namespace zelvio::datastore
