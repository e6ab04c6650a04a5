#pragma once

#include "datastore/backup_file.h"
#include "datastore/database_placement.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace zelvio::datastore {

class Connection;

// Rows done so far and in all; return false to stop.
using BackupProgress = std::function<bool(qint64 done, qint64 total)>;

struct BackupOutcome {
    bool ok = false;
    QString message; // Turkish: what was done, or why it failed
    qint64 rows = 0;
};

// Writes every table (with its rows) and the triggers of the database `live` is open on into `file`,
// as one consistent picture: a session of its own reads everything inside one snapshot, so sales
// recorded meanwhile are either wholly in the backup or not at all, and the live session is never
// held up. The file appears only when complete (it is written under a temporary name).
BackupOutcome writeBackup(Connection &live, const QString &file, const QDateTime &taken,
                          const BackupProgress &progress = {});

// Reads and verifies a backup file without restoring it.
bool readBackupContents(const QString &file, BackupContents *contents, QString *why);

// Restores `file` into the new database `newDatabase` on the server `live` is connected to: the
// database is built from the program's schema under a temporary name, filled with the backup's rows
// and put in place only when complete. The live database is never touched; an existing database of
// that name is refused.
BackupOutcome restoreBackup(Connection &live, const QString &file, const QString &newDatabase,
                            const BackupProgress &progress = {}, const InstallStep &step = {});

} // namespace zelvio::datastore
