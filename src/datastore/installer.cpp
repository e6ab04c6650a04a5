#include "datastore/installer.h"
#include "datastore/connection.h"
#include "datastore/errors.h"
#include "util/turkish_text.h"

#include <QFile>

namespace zelvio::datastore {

QString schemaScript()
{
    QFile f(QStringLiteral(":/zelvio/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

InstallOutcome installDatabase(Connection &server, const QString &database, const QString &adminPassword,
                               QString *message)
{
    auto say = [&](const QString &m) {
        if (message)
            *message = m;
    };
    if (!isValidDatabaseName(database)) {
        say(QStringLiteral("Geçersiz veri tabanı adı: ") + database);
        return InstallOutcome::Failed;
    }
    const QString script = schemaScript();
    if (script.isEmpty()) {
        say(QStringLiteral("Veri tabanı şeması bulunamadı."));
        return InstallOutcome::Failed;
    }
    // The name was checked above; identifiers cannot be bound as values.
    const QString quoted = QLatin1Char('`') + database + QLatin1Char('`');
    try {
        const QVariant found = server.scalar(
            QStringLiteral("select SCHEMA_NAME from information_schema.SCHEMATA where SCHEMA_NAME = :DB"),
            {{QStringLiteral("DB"), database}});
        if (found.isValid()) {
            say(QStringLiteral("Veri tabanı zaten var, dokunulmadı: ") + database);
            return InstallOutcome::AlreadyThere;
        }
        server.exec(QStringLiteral("CREATE DATABASE ") + quoted
                    + QStringLiteral(" DEFAULT CHARACTER SET latin5 COLLATE latin5_turkish_ci"));
    } catch (const std::exception &e) {
        say(QString::fromUtf8(e.what()));
        return InstallOutcome::Failed;
    }
    try {
        server.exec(QStringLiteral("USE ") + quoted);
        server.execScript(script);
        server.exec(QStringLiteral("UPDATE kullanici SET USER_PASSWORD = PASSWORD(:P) WHERE USER_NAME = 'VELKO'"),
                    {{QStringLiteral("P"), util::UpperCaseEx(adminPassword)}});
    } catch (const std::exception &e) {
        say(QStringLiteral("Veri tabanı oluşturulamadı: ") + QString::fromUtf8(e.what()));
        try {
            server.exec(QStringLiteral("DROP DATABASE ") + quoted);
        } catch (...) {
        }
        return InstallOutcome::Failed;
    }
    // The embedded server looks for these two system tables at every start and complains in its log
    // when they are missing; empty ones keep the log clean.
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
    say(QStringLiteral("Veri tabanı oluşturuldu: ") + database);
    return InstallOutcome::Created;
}

} // namespace zelvio::datastore
