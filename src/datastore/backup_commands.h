#pragma once

#include "datastore/backup.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zelvio {
class Prompter;
}

namespace zelvio::datastore {

class Connection;

// The menu's "Yedekle" and "Yedekten Dön" and the backup at the end of the day, without windows:
// each is one call from a command handler (outside any transaction), which passes its progress
// display. Results and failures are told through the prompter; nothing here touches the live
// database's data.

constexpr int kBackupsKept = 30;

// "yedek" beside the program.
QString backupFolder(const QString &programDir);
// The shop's backups of `database`, newest first by the time each file was written.
QStringList backupFiles(const QString &programDir, const QString &database);
// "<database>-yyyy-MM-dd-HHmmss.yedek"
QString backupFileName(const QString &database, const QDateTime &taken);

// Backs up the database `live` is open on into yedek/ and keeps the newest kBackupsKept of them (by
// the time written; the backup just made is always kept). With `tellSuccess` false only a failure is
// shown (the automatic backup at the end of the day). When `now` is behind the newest backup already
// there, clockBehindMessage() is shown after the backup, whatever `tellSuccess` says.
BackupOutcome backupNow(Connection &live, const QString &programDir, Prompter &prompter, const QDateTime &now,
                        const BackupProgress &progress = {}, bool tellSuccess = true);
QString clockBehindMessage(const QDateTime &now, const QDateTime &newestBackup);

// A name for the database a backup is restored into that is not taken yet: the backup's database,
// "_yedek_" and the backup's date.
QString suggestedRestoreName(Connection &live, const QString &file);

// Asks first, then restores `file` into the new database `newDatabase` (see restoreBackup) and offers
// to work with it from the next start on: "Yes" writes it into the connection file of `programDir`.
// False when declined or failed.
bool restoreFromBackup(Connection &live, const QString &programDir, const QString &file, const QString &newDatabase,
                       Prompter &prompter, const BackupProgress &progress = {});

} // namespace zelvio::datastore
