/*
 * Supplies the work behind the scale export, backup and restore commands. Exports hand the live
 * connection, program folder and prompter to the device layer. Backup and restore put a
 * ProgressBox over the main window and pass its callback to the datastore functions. The stored
 * lambdas capture the context and main window by reference, so both must outlive the
 * ProgramActions they are put in.
 */
#include "app/maintenance_actions.h"
#include "app/progress_box.h"

#include "datastore/backup_commands.h"
#include "datastore/dm.h"
#include "devices/scale_export_commands.h"
#include "session/app_context.h"
#include "util/prompter.h"

#include <QFileInfo>

namespace zelvio::app {

namespace {

const QString backupCaption() { return QStringLiteral("Yedekle"); }
const QString restoreCaption() { return QStringLiteral("Yedekten Dön"); }

void backup(session::AppContext &context, QWidget &mainWindow, bool tellSuccess)
{
    ProgressBox progress(&mainWindow, context.prompter(), backupCaption(), QStringLiteral("Veri tabanı yedekleniyor…"));
    // tellSuccess is the one difference between the two callers: true from the menu command, false
    // from the end-of-day backup.
    datastore::backupNow(context.dm().MyCon, context.programDir(), progress, context.session().now(), progress.callback(),
                         tellSuccess);
}

void restore(session::AppContext &context, QWidget &mainWindow)
{
    Prompter &prompter = context.prompter();
    datastore::Connection &live = context.dm().MyCon;
    const QStringList backups = datastore::backupFiles(context.programDir(), live.settings().database);
    if (backups.isEmpty()) {
        prompter.normalMessage(QStringLiteral("%1 klasöründe yedek bulunamadı.")
                                   .arg(datastore::backupFolder(context.programDir())));
        return;
    }
    // The newest backup is offered; another one is picked by its file name.
    const std::optional<QString> chosen = prompter.inputText(
        restoreCaption(), QStringLiteral("Geri yüklenecek yedek (%1 klasöründe):").arg(datastore::backupFolder(context.programDir())),
        QFileInfo(backups.front()).fileName());
    if (!chosen)
        return;
    const QString name = chosen->trimmed();
    // The typed name is matched exactly, case included, against the listed backups and is not used
    // as a path itself. Anything else, a full path for instance, leaves file empty and ends in the
    // error below.
    QString file;
    for (const QString &candidate : backups) {
        if (QFileInfo(candidate).fileName() == name)
            file = candidate;
    }
    if (file.isEmpty()) {
        prompter.errorMessage(QStringLiteral("Yedek bulunamadı: %1").arg(name));
        return;
    }
    // The suggested name depends on the chosen file, so this question comes second. Cancelling or
    // entering only blanks ends the restore silently, before a progress box appears.
    const std::optional<QString> database =
        prompter.inputText(restoreCaption(), QStringLiteral("Yeni veri tabanının adı:"), datastore::suggestedRestoreName(live, file));
    if (!database || database->trimmed().isEmpty())
        return;
    ProgressBox progress(&mainWindow, prompter, restoreCaption(), QStringLiteral("Yedek geri yükleniyor…"));
    datastore::restoreFromBackup(live, context.programDir(), file, database->trimmed(), progress, progress.callback());
}

} // namespace

void addMaintenanceActions(ProgramActions &actions, session::AppContext &context, QWidget &mainWindow)
{
    actions.exportSm300 = [&context] {
        devices::exportDigiSm300(context.dm().MyCon, context.programDir(), context.prompter(), context.programs());
    };
    actions.exportLs2 = [&context] { devices::exportPerkonLs2(context.dm().MyCon, context.programDir(), context.prompter()); };
    actions.exportCas = [&context] { devices::exportCas(context.dm().MyCon, context.programDir(), context.prompter()); };
    actions.backup = [&context, &mainWindow] { backup(context, mainWindow, true); };
    actions.restore = [&context, &mainWindow] { restore(context, mainWindow); };
}

void backupAtEndOfDay(session::AppContext &context, QWidget &mainWindow) { backup(context, mainWindow, false); }

} // namespace zelvio::app
