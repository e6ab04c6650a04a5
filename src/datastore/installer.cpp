/*
 * Creates a shop's database on a connected server, or completes an installation that stopped
 * halfway. installDatabase first asks for the state of the target name and builds only when it is
 * missing: the schema goes into a temporary database, the administrator password and the caller's
 * check are applied there, and only then is it placed under its final name. addMissingPermissions
 * works separately, adding permission rows to an existing database from the same embedded schema
 * script.
 */
#include "datastore/installer.h"
#include "datastore/connection.h"
#include "datastore/errors.h"
#include "util/turkish_text.h"

#include <QFile>

namespace zelvio::datastore {

namespace {

// The login trims what is typed and compares it in Turkish upper case; the stored password must be
// in that very form or the administrator could never log in.
QString loginForm(const QString &password) { return util::UpperCaseEx(password.trimmed()); }

// The pointer form of dynamic_cast gives null for other exception types instead of throwing, so
// those fall through to what(), read as UTF-8.
QString errorText(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

} // namespace

// An empty result stands for a script that could not be opened. installDatabase then stops before
// contacting the server, and addMissingPermissions throws because it finds no seed statement.
QString schemaScript()
{
    QFile f(QStringLiteral(":/zelvio/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

int addMissingPermissions(Connection &connection)
{
    // The tree is taken from the schema's own seed statement, so the two can never disagree.
    const QString script = schemaScript();
    // The text must match the script exactly, including the trailing blank. The first semicolon
    // after it is taken as the end of the statement, so no seeded value may contain one.
    static const QString head = QStringLiteral("INSERT INTO yetkiler ");
    const qsizetype begin = script.indexOf(head);
    const qsizetype end = begin < 0 ? -1 : script.indexOf(QLatin1Char(';'), begin);
    if (end < 0)
        throw DbError(0, QStringLiteral("Veri tabanı şemasında yetki listesi bulunamadı."));
    // Only the head is exchanged; the semicolon stays out. With begin 100 and end 400 the head's
    // 21 characters make this mid(121, 279). IGNORE skips rows whose key already exists, so the
    // affected rows are the ones added.
    const QString insert = QStringLiteral("INSERT IGNORE INTO yetkiler ") + script.mid(begin + head.size(), end - begin - head.size());
    return int(connection.exec(insert).affectedRows);
}

InstallOutcome installDatabase(Connection &server, const QString &database, const QString &adminPassword,
                               QString *message, const InstallStep &step, const BeforePlacing &beforePlacing)
{
    auto say = [&](const QString &m) {
        if (message)
            *message = m;
    };
    // The name is checked before it is used in any call to the server.
    if (!isValidDatabaseName(database)) {
        say(QStringLiteral("Geçersiz veri tabanı adı: ") + database);
        return InstallOutcome::Failed;
    }
    if (schemaScript().isEmpty()) {
        say(QStringLiteral("Veri tabanı şeması bulunamadı."));
        return InstallOutcome::Failed;
    }
    DatabaseState state;
    try {
        state = databaseState(server, database);
    } catch (const std::exception &e) {
        say(errorText(e));
        return InstallOutcome::Failed;
    }
    switch (state) {
    case DatabaseState::Complete:
        say(QStringLiteral("Veri tabanı zaten var, dokunulmadı: ") + database);
        return InstallOutcome::AlreadyThere;
    case DatabaseState::Unmarked:
        say(stateMessage(database, state));
        return InstallOutcome::Damaged;
    case DatabaseState::Placing:
        // Neither adminPassword nor beforePlacing is used when resuming: in a fresh installation
        // both are applied before placeDatabase begins. A refusal by finishPlacing counts as
        // Damaged, an exception as Failed.
        try {
            QString why;
            if (!finishPlacing(server, database, &why, step)) {
                say(why);
                return InstallOutcome::Damaged;
            }
        } catch (const std::exception &e) {
            say(QStringLiteral("Yarım kalan kurulum tamamlanamadı: ") + errorText(e));
            return InstallOutcome::Failed;
        }
        say(QStringLiteral("Yarım kalan kurulum tamamlandı: ") + database);
        return InstallOutcome::Completed;
    case DatabaseState::Missing:
        break;
    }

    const QString temporary = temporaryDatabaseName(database);
    try {
        buildTemporaryDatabase(server, temporary, step);
        // The table name carries no database, so this acts on the one that is current after
        // buildTemporaryDatabase and has to follow it. " abc1 " is bound as "ABC1" and hashed by
        // the server.
        server.exec(QStringLiteral("UPDATE kullanici SET USER_PASSWORD = PASSWORD(:P) WHERE USER_NAME = 'VELKO'"),
                    {{QStringLiteral("P"), loginForm(adminPassword)}});
        // A non-empty answer is the reason to stop; at this point nothing exists under the final
        // name yet.
        if (beforePlacing) {
            const QString problem = beforePlacing(server);
            if (!problem.isEmpty()) {
                say(problem);
                return InstallOutcome::Failed;
            }
        }
        placeDatabase(server, temporary, database, step);
    } catch (const std::exception &e) {
        say(QStringLiteral("Veri tabanı oluşturulamadı: ") + errorText(e));
        return InstallOutcome::Failed;
    }
    // The embedded server looks for these two system tables at every start and complains in its log
    // when they are missing; empty ones keep the log clean. A MariaDB server has its own.
    if (server.settings().mode == ConnectionSettings::Mode::Embedded) {
        // The database is already in place, so a failure here must not change the outcome from
        // Created.
        try {
            server.execScript(QStringLiteral(
                "CREATE DATABASE IF NOT EXISTS mysql;"
                "CREATE TABLE IF NOT EXISTS mysql.plugin (name varchar(64) NOT NULL DEFAULT '', "
                "dl varchar(128) NOT NULL DEFAULT '', PRIMARY KEY (name)) ENGINE=Aria CHARACTER SET utf8mb3;"
                "CREATE TABLE IF NOT EXISTS mysql.func (name char(64) binary NOT NULL DEFAULT '', "
                "ret tinyint NOT NULL DEFAULT 0, dl char(128) NOT NULL DEFAULT '', "
                "type enum('function','aggregate') NOT NULL, PRIMARY KEY (name)) ENGINE=Aria CHARACTER SET utf8mb3;"));
        } catch (const std::exception &) {
            // Only the log's tidiness depends on it.
        }
    }
    say(QStringLiteral("Veri tabanı oluşturuldu: ") + database);
    return InstallOutcome::Created;
}

} // namespace zelvio::datastore
