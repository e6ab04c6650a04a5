/*
 * Builds a database under a temporary name, then moves it under its real name in steps that can be
 * picked up after an interruption. Progress is kept on the server: the database comment holds a
 * mark, and a table in the temporary database holds the trigger definitions.
 * buildTemporaryDatabase comes first and placeDatabase second; finishPlacing takes over from
 * wherever placeDatabase stopped once the real database existed. Both end in finish, which sets
 * the completion mark only after the triggers are back. Leftovers of builds that never reached the
 * move are cleared by discardAbandonedTemporaryDatabases.
 */
#include "datastore/database_placement.h"
#include "datastore/connection.h"
#include "datastore/installer.h"
#include "datastore/schema_upgrade.h"

#include <stdexcept>

namespace zelvio::datastore {

namespace {

// Trigger definitions wait here while the tables move: a table with triggers cannot be moved to
// another database, so they are dropped before the move and made again under the real name. The
// table stays behind in the temporary database, so an interrupted move can still find them.
const QString triggerStore = QStringLiteral("kurulum_tetikler");

// Quotes the two parts separately, because quoting the joined text would make one identifier with
// a dot inside it.
QString qualified(const QString &database, const QString &table)
{
    return quotedName(database) + QLatin1Char('.') + quotedName(table);
}

void report(const InstallStep &step, const QString &name)
{
    // The callback defaults to an empty function, and calling an empty std::function throws.
    if (step)
        step(name);
}

// Lists what a move has to carry. Views are filtered out by TABLE_TYPE, and the trigger store is
// skipped because it must stay in the temporary database. That also lets finishPlacing see an
// empty list there once the move is done, although the store still exists.
QStringList tablesOf(Connection &server, const QString &database)
{
    QStringList tables;
    const ResultSet rs = server.query(QStringLiteral("select TABLE_NAME from information_schema.TABLES "
                                                     "where TABLE_SCHEMA = :DB and TABLE_TYPE = 'BASE TABLE' "
                                                     "order by TABLE_NAME"),
                                      {{QStringLiteral("DB"), database}});
    for (const Row &r : rs.rows) {
        const QString table = r.front().toString();
        if (table.compare(triggerStore, Qt::CaseInsensitive) != 0)
            tables << table;
    }
    return tables;
}

QStringList triggersOf(Connection &server, const QString &database)
{
    QStringList names;
    const ResultSet rs = server.query(
        QStringLiteral("select TRIGGER_NAME from information_schema.TRIGGERS where TRIGGER_SCHEMA = :DB"),
        {{QStringLiteral("DB"), database}});
    for (const Row &r : rs.rows)
        names << r.front().toString();
    return names;
}

bool exists(Connection &server, const QString &database)
{
    return server
        .scalar(QStringLiteral("select count(*) from information_schema.SCHEMATA where SCHEMA_NAME = :DB"),
                {{QStringLiteral("DB"), database}})
        .toInt()
        > 0;
}

// Copies the definitions first and drops the triggers afterwards, so a stop between the two loses
// nothing. IF NOT EXISTS and INSERT IGNORE let it run over a store that is already there: the
// trigger name is the primary key, so a definition already kept is skipped and not overwritten.
void keepTriggerDefinitions(Connection &server, const QString &temporary)
{
    const QString store = qualified(temporary, triggerStore);
    server.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + store
                + QStringLiteral(" (TETIK_ADI VARCHAR(64) NOT NULL PRIMARY KEY, ZAMAN VARCHAR(6) NOT NULL, "
                                 "OLAY VARCHAR(6) NOT NULL, TABLO VARCHAR(64) NOT NULL, GOVDE LONGTEXT NOT NULL) "
                                 "DEFAULT CHARSET=utf8mb4"));
    server.exec(QStringLiteral("INSERT IGNORE INTO ") + store
                    + QStringLiteral(" select TRIGGER_NAME, ACTION_TIMING, EVENT_MANIPULATION, EVENT_OBJECT_TABLE, "
                                     "ACTION_STATEMENT from information_schema.TRIGGERS where TRIGGER_SCHEMA = :DB"),
                {{QStringLiteral("DB"), temporary}});
    for (const QString &trigger : triggersOf(server, temporary))
        server.exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + qualified(temporary, trigger));
}

// Makes the kept triggers under `name` (those that are not there yet).
void recreateTriggers(Connection &server, const QString &temporary, const QString &name)
{
    // Lets an interrupted run continue: if three of five triggers were made before the stop, those
    // three are skipped and the other two are created.
    const QStringList present = triggersOf(server, name);
    const ResultSet rs = server.query(QStringLiteral("select TETIK_ADI, ZAMAN, OLAY, TABLO, GOVDE from ")
                                      + qualified(temporary, triggerStore) + QStringLiteral(" order by TETIK_ADI"));
    for (const Row &r : rs.rows) {
        const QString trigger = r[0].toString();
        if (present.contains(trigger, Qt::CaseInsensitive))
            continue;
        const QString timing = r[1].toString().toUpper();
        const QString event = r[2].toString().toUpper();
        // The words come from the server's own catalogue; refuse anything else rather than run it.
        if ((timing != QLatin1String("BEFORE") && timing != QLatin1String("AFTER"))
            || (event != QLatin1String("INSERT") && event != QLatin1String("UPDATE") && event != QLatin1String("DELETE")))
            throw std::runtime_error("unexpected trigger definition");
        // The trigger is attached to the table under its real name, so the tables must have been
        // moved before this runs. Names are quoted again here, while the body is put in as the
        // server's catalogue gave it.
        server.exec(QStringLiteral("CREATE TRIGGER ") + qualified(name, trigger) + QLatin1Char(' ') + timing
                    + QLatin1Char(' ') + event + QStringLiteral(" ON ") + qualified(name, r[3].toString())
                    + QStringLiteral(" FOR EACH ROW ") + r[4].toString());
    }
}

void moveTables(Connection &server, const QString &temporary, const QString &name)
{
    const QStringList tables = tablesOf(server, temporary);
    // Without tables there are no pairs, and RENAME TABLE with an empty list is a syntax error.
    if (tables.isEmpty())
        return;
    // One statement: the server moves all tables or none, even across a crash.
    QStringList pairs;
    // With tables A and B this gives "temporary.A TO name.A, temporary.B TO name.B", each part
    // quoted.
    for (const QString &t : tables)
        pairs << qualified(temporary, t) + QStringLiteral(" TO ") + qualified(name, t);
    server.exec(QStringLiteral("RENAME TABLE ") + pairs.join(QStringLiteral(", ")));
}

// `found` tells a database that does not exist from one whose comment is empty; the returned text
// is empty in both cases.
QString schemaComment(Connection &server, const QString &database, bool *found)
{
    const ResultSet rs = server.query(
        QStringLiteral("select SCHEMA_COMMENT from information_schema.SCHEMATA where SCHEMA_NAME = :DB"),
        {{QStringLiteral("DB"), database}});
    *found = !rs.rows.empty();
    return *found ? rs.rows.front().front().toString() : QString();
}

// Drops a temporary database of ours. A database of that name without our mark belongs to someone
// else and is never dropped.
void dropTemporary(Connection &server, const QString &temporary)
{
    bool found = false;
    const QString comment = schemaComment(server, temporary, &found);
    if (!found)
        return;
    if (comment != temporaryMark())
        throw std::runtime_error(QStringLiteral("'%1' adında başka bir veri tabanı var; kurulum bu adı geçici olarak "
                                                "kullanamıyor.")
                                     .arg(temporary)
                                     .toStdString());
    server.exec(QStringLiteral("DROP DATABASE ") + quotedName(temporary));
}

// The order matters. The triggers are read from the temporary database, so it goes last. A stop
// before the new mark leaves the state at Placing, and finishPlacing can repeat these steps. A
// stop after it leaves a complete database plus a leftover that discardAbandonedTemporaryDatabases
// can drop, since no placing mark claims it any more.
void finish(Connection &server, const QString &temporary, const QString &name, const InstallStep &step)
{
    recreateTriggers(server, temporary, name);
    report(step, QStringLiteral("tetikler-kuruldu"));
    server.exec(QStringLiteral("ALTER DATABASE ") + quotedName(name) + QStringLiteral(" COMMENT :MARK"),
                {{QStringLiteral("MARK"), completeMark()}});
    report(step, QStringLiteral("isaretlendi"));
    dropTemporary(server, temporary);
}

} // namespace

// These texts are compared with comments already stored on servers. Changing one would make
// existing databases read as Unmarked, or leave temporary ones unrecognised.
QString completeMark() { return QStringLiteral("zelvio-kurulum-tamam"); }
QString placingMark() { return QStringLiteral("zelvio-kurulum-suruyor"); }
QString temporaryMark() { return QStringLiteral("zelvio-kurulum-gecici"); }

// Cut to 64 characters, the server's limit for a database name: the prefix takes 8, so a name of
// 60 would otherwise give 68. The result is not stored anywhere but worked out again from the real
// name when a move is resumed or leftovers are cleared, so it must stay the same between program
// versions.
QString temporaryDatabaseName(const QString &name) { return (QStringLiteral("kurulum_") + name).left(64); }

DatabaseState stateFromSchemaRow(bool found, const QString &comment)
{
    if (!found)
        return DatabaseState::Missing;
    if (comment == completeMark())
        return DatabaseState::Complete;
    if (comment == placingMark())
        return DatabaseState::Placing;
    // Any other comment ends here, including an empty one and the temporary mark.
    return DatabaseState::Unmarked;
}

DatabaseState databaseState(Connection &server, const QString &name)
{
    bool found = false;
    const QString comment = schemaComment(server, name, &found);
    return stateFromSchemaRow(found, comment);
}

QString stateMessage(const QString &name, DatabaseState state)
{
    switch (state) {
    case DatabaseState::Complete:
        return QString();
    case DatabaseState::Missing:
        return QStringLiteral("'%1' veri tabanı bulunamadı. Veri tabanını kurmak için zelvio-setup programını çalıştırın.")
            .arg(name);
    case DatabaseState::Placing:
        return QStringLiteral("'%1' veri tabanının kurulumu yarıda kalmış; veri tabanı kullanılamaz. Kurulumu "
                              "tamamlamak için zelvio-setup programını yeniden çalıştırın.")
            .arg(name);
    case DatabaseState::Unmarked:
        // Leaves the switch for the message below, which thus also serves a value outside the
        // enum.
        break;
    }
    return QStringLiteral("'%1' veri tabanı hasarlı ya da kurulumu tamamlanmamış (kurulum tamamlandı işareti yok); "
                          "bu veri tabanı kullanılamaz. Veri tabanını yedekten geri yükleyin ya da başka bir adla "
                          "yeniden kurun.")
        .arg(name);
}

void buildTemporaryDatabase(Connection &server, const QString &temporary, const InstallStep &step)
{
    // Clears an earlier attempt under this name, and throws before anything is created if the name
    // belongs to a database without the temporary mark.
    dropTemporary(server, temporary);
    server.exec(QStringLiteral("CREATE DATABASE ") + quotedName(temporary)
                    + QStringLiteral(" DEFAULT CHARACTER SET latin5 COLLATE latin5_turkish_ci COMMENT :MARK"),
                {{QStringLiteral("MARK"), temporaryMark()}});
    report(step, QStringLiteral("gecici-veritabani"));
    // Makes it the session's current database, so unqualified table names in the schema script
    // land in it. It also makes this session show up in the process list under that database,
    // which is how discardAbandonedTemporaryDatabases recognises a build in progress.
    server.exec(QStringLiteral("USE ") + quotedName(temporary));
    server.execScript(schemaScript());
    // A new database takes the same steps as an old one, so the two never differ.
    const SchemaUpgrade upgrade = upgradeSchema(server);
    // An upgrade problem comes back as text and is turned into an exception here. The half-built
    // database stays behind with its temporary mark, so discardTemporaryDatabase or the next build
    // can drop it.
    if (!upgrade.problem.isEmpty())
        throw std::runtime_error(upgrade.problem.toStdString());
    report(step, QStringLiteral("sema-kuruldu"));
}

void placeDatabase(Connection &server, const QString &temporary, const QString &name, const InstallStep &step)
{
    // Must come before the real database is created: finishPlacing refuses to continue without the
    // store, so a database carrying the placing mark has to have its definitions saved already.
    keepTriggerDefinitions(server, temporary);
    report(step, QStringLiteral("tetikler-saklandi"));
    // There is no IF NOT EXISTS, so a name already in use fails here, before any table moves. The
    // mark is part of the same statement, so the new database does not exist for a moment without
    // it.
    server.exec(QStringLiteral("CREATE DATABASE ") + quotedName(name)
                    + QStringLiteral(" DEFAULT CHARACTER SET latin5 COLLATE latin5_turkish_ci COMMENT :MARK"),
                {{QStringLiteral("MARK"), placingMark()}});
    report(step, QStringLiteral("yer-acildi"));
    moveTables(server, temporary, name);
    report(step, QStringLiteral("tablolar-tasindi"));
    finish(server, temporary, name, step);
}

void discardTemporaryDatabase(Connection &server, const QString &temporary) { dropTemporary(server, temporary); }

// Works out how far the interrupted run came by looking at which side the tables are on, then does
// only what is left. Up to the check below it only reads, so a refusal changes nothing.
bool finishPlacing(Connection &server, const QString &name, QString *message, const InstallStep &step)
{
    const QString temporary = temporaryDatabaseName(name);
    const bool haveTemporary = exists(server, temporary);
    const bool haveDefinitions =
        haveTemporary
        && server
                   .scalar(QStringLiteral("select count(*) from information_schema.TABLES where TABLE_SCHEMA = :DB "
                                          "and TABLE_NAME = :T"),
                           {{QStringLiteral("DB"), temporary}, {QStringLiteral("T"), triggerStore}})
                   .toInt()
               > 0;
    const QStringList moved = tablesOf(server, name);
    const QStringList waiting = haveTemporary ? tablesOf(server, temporary) : QStringList();
    // Tables are moved in one statement, so they are all on one side; with none anywhere, or with the
    // trigger definitions gone, the pieces to finish with are missing.
    if (!haveDefinitions || (moved.isEmpty() == waiting.isEmpty())) {
        // Uses the text for Unmarked although the mark says Placing, because running the installer
        // again, as the Placing text advises, would end here again.
        if (message)
            *message = stateMessage(name, DatabaseState::Unmarked);
        return false;
    }
    // Nothing moved means the run stopped before the rename. Otherwise the tables are already in
    // place and only the triggers, the mark and the clean-up remain.
    if (moved.isEmpty())
        moveTables(server, temporary, name);
    report(step, QStringLiteral("tablolar-tasindi"));
    finish(server, temporary, name, step);
    return true;
}

QStringList discardAbandonedTemporaryDatabases(Connection &server)
{
    const ResultSet rs = server.query(QStringLiteral("select SCHEMA_NAME, SCHEMA_COMMENT from information_schema.SCHEMATA "
                                                     "where SCHEMA_COMMENT in (:TEMP, :PLACING)"),
                                      {{QStringLiteral("TEMP"), temporaryMark()}, {QStringLiteral("PLACING"), placingMark()}});
    // A move that was stopped half-way still needs its temporary database to be finished.
    QStringList needed;
    QStringList candidates;
    for (const Row &r : rs.rows) {
        // A real database marked as placing, say "shop", protects "kurulum_shop"; the other rows
        // carry the temporary mark and may be dropped.
        if (r[1].toString() == placingMark())
            needed << temporaryDatabaseName(r[0].toString());
        else
            candidates << r[0].toString();
    }
    QStringList dropped;
    for (const QString &temporary : candidates) {
        if (needed.contains(temporary))
            continue;
        // Being built right now (a restore or an installation on another till holds it as its
        // current database): not abandoned.
        const int users = server
                              .scalar(QStringLiteral("select count(*) from information_schema.PROCESSLIST where DB = :DB"),
                                      {{QStringLiteral("DB"), temporary}})
                              .toInt();
        if (users > 0)
            continue;
        // Reads the mark once more just before dropping, so the decision does not rest on the list
        // fetched at the start.
        dropTemporary(server, temporary);
        dropped << temporary;
    }
    return dropped;
}

} // namespace zelvio::datastore
