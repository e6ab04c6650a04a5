#include "datastore/backup_commands.h"
#include "datastore/connection.h"
#include "datastore/connection_file.h"
#include "util/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace zelvio::datastore {

namespace {

QString namePattern(const QString &database) { return database + QStringLiteral("-*.yedek"); }

// A clock put right by a second or two is not worth a message; one that went back is.
constexpr qint64 kClockSlackSeconds = 60;

// The database's backups, newest written first. The time the file was written decides, not the date
// in its name: a till whose clock fell behind (a dead clock battery) names new backups with old dates.
// Files written in the same instant keep their names' order.
QFileInfoList backupInfos(const QString &programDir, const QString &database)
{
    QFileInfoList infos = QDir(backupFolder(programDir)).entryInfoList({namePattern(database)}, QDir::Files, QDir::NoSort);
    std::sort(infos.begin(), infos.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const QDateTime ta = a.lastModified();
        const QDateTime tb = b.lastModified();
        return ta != tb ? ta > tb : a.fileName() > b.fileName();
    });
    return infos;
}

// Keeps `justMade` and the newest others up to kBackupsKept in all. The backup just taken always
// stays, whatever the clock said when it was written: it is the one the shop most needs.
void keepNewest(const QString &programDir, const QString &database, const QString &justMade)
{
    int kept = 1;
    for (const QFileInfo &info : backupInfos(programDir, database)) {
        if (info.absoluteFilePath() == QFileInfo(justMade).absoluteFilePath())
            continue;
        if (kept < kBackupsKept)
            ++kept;
        else
            QFile::remove(info.absoluteFilePath());
    }
}

// The newest backup's writing time when `now` is behind it, so the user can be told before the
// dates of everything written from now on are wrong too.
std::optional<QDateTime> clockBehind(const QString &programDir, const QString &database, const QDateTime &now)
{
    const QFileInfoList infos = backupInfos(programDir, database);
    if (infos.isEmpty())
        return std::nullopt;
    const QDateTime newest = infos.front().lastModified();
    if (now.secsTo(newest) > kClockSlackSeconds)
        return newest;
    return std::nullopt;
}

} // namespace

QString clockBehindMessage(const QDateTime &now, const QDateTime &newestBackup)
{
    const QString format = QStringLiteral("dd.MM.yyyy HH:mm");
    return QStringLiteral("Bilgisayarın tarihi ve saati (%1) en son alınan yedeğin tarihinden (%2) geride. Saat pili "
                          "bitmiş ya da saat yanlış ayarlanmış olabilir; tarih ve saati düzeltin, yoksa satışlar ve "
                          "yedekler yanlış tarihle kaydedilir.")
        .arg(now.toString(format), newestBackup.toLocalTime().toString(format));
}

QString backupFolder(const QString &programDir) { return QDir(programDir).filePath(QStringLiteral("yedek")); }

QString backupFileName(const QString &database, const QDateTime &taken)
{
    return database + taken.toString(QStringLiteral("-yyyy-MM-dd-HHmmss")) + QStringLiteral(".yedek");
}

QStringList backupFiles(const QString &programDir, const QString &database)
{
    QStringList files;
    for (const QFileInfo &info : backupInfos(programDir, database))
        files << info.absoluteFilePath();
    return files;
}

BackupOutcome backupNow(Connection &live, const QString &programDir, Prompter &prompter, const QDateTime &now,
                        const BackupProgress &progress, bool tellSuccess)
{
    const QString database = live.settings().database;
    const QString folder = backupFolder(programDir);
    BackupOutcome outcome;
    std::optional<QDateTime> behind;
    if (!QDir().mkpath(folder)) {
        outcome.message = QStringLiteral("Yedek alınamadı: \"%1\" klasörü oluşturulamadı.").arg(folder);
    } else {
        behind = clockBehind(programDir, database, now);
        QString file = QDir(folder).filePath(backupFileName(database, now));
        for (int n = 2; QFileInfo::exists(file); ++n)
            file = QDir(folder).filePath(backupFileName(database, now).replace(QStringLiteral(".yedek"),
                                                                              QStringLiteral("-%1.yedek").arg(n)));
        outcome = writeBackup(live, file, now, progress);
        if (outcome.ok)
            keepNewest(programDir, database, file);
    }
    if (!outcome.ok)
        prompter.errorMessage(outcome.message);
    else if (tellSuccess)
        prompter.normalMessage(outcome.message);
    // Told after every backup, the end of the day's included: nothing else shows that the dates the
    // till writes (on sales too) have gone wrong.
    if (outcome.ok && behind)
        prompter.errorMessage(clockBehindMessage(now, *behind));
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

bool restoreFromBackup(Connection &live, const QString &programDir, const QString &file, const QString &newDatabase,
                       Prompter &prompter, const BackupProgress &progress)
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
    // The running program stays on its database: switching under open windows and a basket in progress
    // would mix the two. The connection file is read at start-up, so the switch comes with the next start.
    if (!prompter.question(outcome.message
                           + QStringLiteral("\r\nProgram bundan sonra bu veri tabanıyla ('%1') çalışsın mı? Değişiklik "
                                            "programın bir sonraki açılışında geçerli olur.")
                                 .arg(newDatabase)))
        return true;
    try {
        saveDatabaseName(programDir, newDatabase);
    } catch (const std::exception &e) {
        prompter.errorMessage(QStringLiteral("Bağlantı ayarı yazılamadı: %1").arg(QString::fromUtf8(e.what())));
        return true;
    }
    prompter.normalMessage(
        QStringLiteral("Program bir sonraki açılışında '%1' veri tabanıyla çalışacak.").arg(newDatabase));
    return true;
}

} // namespace zelvio::datastore
