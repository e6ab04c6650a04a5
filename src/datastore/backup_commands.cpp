#include "datastore/backup_commands.h"
#include "datastore/connection.h"
#include "util/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zelvio::datastore {

namespace {

QString namePattern(const QString &database) { return database + QStringLiteral("-*.yedek"); }

void keepNewest(const QString &programDir, const QString &database)
{
    const QStringList files = backupFiles(programDir, database);
    for (qsizetype i = kBackupsKept; i < files.size(); ++i)
        QFile::remove(files[i]);
}

} // namespace

QString backupFolder(const QString &programDir) { return QDir(programDir).filePath(QStringLiteral("yedek")); }

QString backupFileName(const QString &database, const QDateTime &taken)
{
    return database + taken.toString(QStringLiteral("-yyyy-MM-dd-HHmmss")) + QStringLiteral(".yedek");
}

QStringList backupFiles(const QString &programDir, const QString &database)
{
    QDir dir(backupFolder(programDir));
    // The names carry the date, so they sort by age; newest first.
    const QStringList names = dir.entryList({namePattern(database)}, QDir::Files, QDir::Name | QDir::Reversed);
    QStringList files;
    for (const QString &n : names)
        files << dir.filePath(n);
    return files;
}

BackupOutcome backupNow(Connection &live, const QString &programDir, Prompter &prompter, const QDateTime &now,
                        const BackupProgress &progress, bool tellSuccess)
{
    const QString database = live.settings().database;
    const QString folder = backupFolder(programDir);
    BackupOutcome outcome;
    if (!QDir().mkpath(folder)) {
        outcome.message = QStringLiteral("Yedek alınamadı: \"%1\" klasörü oluşturulamadı.").arg(folder);
    } else {
        QString file = QDir(folder).filePath(backupFileName(database, now));
        for (int n = 2; QFileInfo::exists(file); ++n)
            file = QDir(folder).filePath(backupFileName(database, now).replace(QStringLiteral(".yedek"),
                                                                              QStringLiteral("-%1.yedek").arg(n)));
        outcome = writeBackup(live, file, now, progress);
        if (outcome.ok)
            keepNewest(programDir, database);
    }
    if (!outcome.ok)
        prompter.errorMessage(outcome.message);
    else if (tellSuccess)
        prompter.normalMessage(outcome.message);
    return outcome;
}

QString suggestedRestoreName(Connection &live, const QString &file)
{
    BackupContents contents;
    QString why;
    const bool readable = readBackupContents(file, &contents, &why);
    const QString base = (readable && isValidDatabaseName(contents.database) ? contents.database : live.settings().database)
        + QStringLiteral("_yedek_")
        + (readable && contents.taken.isValid() ? contents.taken.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("1"));
    QString name = base.left(56);
    for (int n = 2; live.scalar(QStringLiteral("select count(*) from information_schema.SCHEMATA where SCHEMA_NAME in (:A, :B)"),
                                {{QStringLiteral("A"), name}, {QStringLiteral("B"), temporaryDatabaseName(name)}})
                        .toInt()
                    > 0;
         ++n)
        name = base.left(56) + QStringLiteral("_%1").arg(n);
    return name;
}

bool restoreFromBackup(Connection &live, const QString &file, const QString &newDatabase, Prompter &prompter,
                       const BackupProgress &progress)
{
    if (!prompter.question(QStringLiteral("\"%1\" yedeği yeni bir veri tabanına ('%2') yüklenecek. Kullanılan veri "
                                          "tabanına dokunulmayacak.\r\nDevam edilsin mi?")
                               .arg(QFileInfo(file).fileName(), newDatabase)))
        return false;
    const BackupOutcome outcome = restoreBackup(live, file, newDatabase, progress);
    if (!outcome.ok) {
        prompter.errorMessage(outcome.message);
        return false;
    }
    prompter.normalMessage(outcome.message
                           + QStringLiteral("\r\nBu veri tabanıyla çalışmak için Baglanti.ini dosyasına Veritabani=%1 "
                                            "yazın ve programı yeniden başlatın.")
                                 .arg(newDatabase));
    return true;
}

} // namespace zelvio::datastore
