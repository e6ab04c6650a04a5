#pragma once

#include <QString>
#include <QStringList>

namespace zelvio::datastore {

// The in-process database server. The library can be started only once per process and is shut down
// when the process ends, so every connection of the process shares this one server.
//
// The server reads no option file of the machine or the user (~/.my.cnf, /etc/mysql/…): a setting
// meant for another MariaDB program there must never stop the till. What it prints while starting is
// kept (startupLog) instead of going to the terminal, and becomes part of the message when it fails.
class EmbeddedServer {
public:
    // Starts the server with `baseDir` and `dataDir` (created when missing) and extra server options.
    // Returns false with `error` set when it cannot start; the error carries the server's own reason.
    // Calling it again is a no-op that succeeds only when the folders match the running server's.
    static bool start(const QString &baseDir, const QString &dataDir, const QStringList &extraArgs,
                      QString *error);

    // Starts the library for sessions with a MariaDB server elsewhere. The library always runs an
    // embedded server too; here it runs without InnoDB on a scratch folder of its own in the system's
    // temporary folder (removed at exit), so nothing is laid down in the program folder.
    static bool startForRemoteSessions(QString *error);

    // Shuts the server down cleanly, so that its folder may be moved or renamed afterwards. The
    // library cannot start again in this process.
    static void shutdown();

    static bool isRunning();
    // True when the running server works on a shop's data folder (not only for remote sessions).
    static bool servesDataFolder();
    static QString dataDir();
    // The lines the server printed while starting (notes, warnings, errors), without any prefix.
    static QStringList startupLog();

    // Options every Zelvio server needs: table names in any letter case, Turkish storage, strict mode,
    // tables kept where crash recovery finds them wherever the folder has been copied or moved.
    static QStringList standardArgs();
    // The sql_mode of every session, embedded or on a MariaDB server.
    static QString strictSqlMode();
};

} // namespace zelvio::datastore
