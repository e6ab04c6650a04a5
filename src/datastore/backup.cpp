/*
 * Writes a database to a backup file and loads such a file into a new database. Both work in a
 * session of their own, opened with the live connection's settings. Writing reads all tables from
 * one snapshot and puts the file in place only when it is complete. Restoring verifies the file,
 * fills a temporary database, checks the result and only then gives it the requested name; when
 * that fails or is stopped, it tries to discard the temporary database. Database errors and a stop
 * by the progress callback come back as a BackupOutcome with a message.
 */
#include "datastore/backup.h"
#include "datastore/bulk_insert.h"
#include "datastore/column_type.h"
#include "datastore/stock_triggers.h"
#include "datastore/connection.h"
#include "datastore/errors.h"

#include <QFile>
#include <QSaveFile>
#include <mysql.h>

#include <algorithm>
#include <map>
#include <optional>

namespace zelvio::datastore {

namespace {

// Progress is reported every so many rows.
constexpr qint64 kProgressStep = 2000;

// Thrown when the progress callback returns false. It does not derive from std::exception, so the
// handlers can tell a stop from a failure, and each function that lets it out needs its own catch.
struct Stopped {};

// A DbError gives its own message(). For other exceptions what() is read as UTF-8, which matches
// the toStdString() used for the messages thrown below.
QString errorText(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

// Views are left out by the BASE TABLE condition. The name order decides the order of the tables
// in the file.
QStringList baseTables(Connection &c, const QString &database)
{
    QStringList tables;
    for (const Row &r : c.query(QStringLiteral("select TABLE_NAME from information_schema.TABLES where TABLE_SCHEMA = :DB "
                                               "and TABLE_TYPE = 'BASE TABLE' order by TABLE_NAME"),
                                {{QStringLiteral("DB"), database}})
                            .rows)
        tables << r.front().toString();
    return tables;
}

// The same list is used for the table's header in the file and for the select in copyRows(), which
// keeps names and values in step.
QStringList columnsOf(Connection &c, const QString &database, const QString &table)
{
    QStringList columns;
    for (const Row &r : c.query(QStringLiteral("select COLUMN_NAME from information_schema.COLUMNS where TABLE_SCHEMA = :DB "
                                               "and TABLE_NAME = :T order by ORDINAL_POSITION"),
                                {{QStringLiteral("DB"), database}, {QStringLiteral("T"), table}})
                            .rows)
        columns << r.front().toString();
    return columns;
}

// Streams one table's rows from the snapshot session into the file, exactly as the server sends them
// in text form (decimals and dates keep every digit).
void copyRows(Connection &snap, const QString &database, const QString &table, const QStringList &columns,
              BackupWriter &w, qint64 *done, qint64 total, const BackupProgress &progress)
{
    QStringList quoted;
    // Names cannot be bound as parameters the way values can, so they are quoted into the
    // statement text.
    for (const QString &c : columns)
        quoted << quotedName(c);
    const QByteArray sql = (QStringLiteral("SELECT ") + quoted.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
                            + quotedName(database) + QLatin1Char('.') + quotedName(table))
                               .toUtf8();
    MYSQL *m = snap.handle();
    if (mysql_real_query(m, sql.constData(), (unsigned long)sql.size()) != 0)
        throw DbError(int(mysql_errno(m)), QString::fromUtf8(mysql_error(m)));
    // Rows are fetched from the server one by one instead of being stored in memory first, so a
    // large table does not have to fit. The session can run no other statement until this result
    // is finished.
    MYSQL_RES *res = mysql_use_result(m);
    if (!res)
        throw DbError(int(mysql_errno(m)), QString::fromUtf8(mysql_error(m)));
    std::vector<bool> binary;
    MYSQL_FIELD *fields = mysql_fetch_fields(res);
    // One flag per column, taken from the result's own field types, tells the writer which values
    // are bytes and not text.
    for (unsigned i = 0; i < mysql_num_fields(res); ++i)
        binary.push_back(valueTypeOf(fields[i]) == QMetaType::QByteArray);
    bool stopped = false;
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        w.row(row, mysql_fetch_lengths(res), binary);
        // The counter runs on across tables: after a first table of 1500 rows, the first report
        // comes at row 500 of the second. An empty callback never stops the copy.
        if (++*done % kProgressStep == 0 && progress && !progress(*done, total)) {
            stopped = true;
            break;
        }
    }
    // mysql_fetch_row() returns null both at the end and on an error, so only the error number
    // tells them apart. It is read before the result is freed, and the throws come after, so they
    // do not leak the result.
    const unsigned error = stopped ? 0 : mysql_errno(m);
    const QString message = QString::fromUtf8(mysql_error(m));
    mysql_free_result(res);
    if (stopped)
        throw Stopped();
    if (error != 0)
        throw DbError(int(error), message);
}

std::vector<BackupTrigger> triggersOf(Connection &c, const QString &database)
{
    std::vector<BackupTrigger> triggers;
    for (const Row &r : c.query(QStringLiteral("select TRIGGER_NAME, ACTION_TIMING, EVENT_MANIPULATION, "
                                               "EVENT_OBJECT_TABLE, ACTION_STATEMENT from information_schema.TRIGGERS "
                                               "where TRIGGER_SCHEMA = :DB order by TRIGGER_NAME"),
                                {{QStringLiteral("DB"), database}})
                            .rows)
        triggers.push_back({r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString()});
    return triggers;
}

BackupOutcome failed(const QString &message)
{
    BackupOutcome o;
    o.message = message;
    return o;
}

} // namespace

BackupOutcome writeBackup(Connection &live, const QString &file, const QDateTime &taken, const BackupProgress &progress)
{
    const ConnectionSettings settings = live.settings();
    if (!live.isOpen() || settings.database.isEmpty())
        return failed(QStringLiteral("Yedeklenecek veri tabanı açık değil."));
    Connection snap;
    if (!snap.open(settings))
        return failed(snap.lastOpenError());
    const QString database = settings.database;
    try {
        // One picture of all tables: the snapshot is read-only and is not the program's unit of work,
        // which is why it is opened here and not through a Transaction scope.
        snap.exec(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
        snap.exec(QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY"));
        const QStringList tables = baseTables(snap, database);
        std::map<QString, QStringList> columns;
        qint64 total = 0;
        for (const QString &t : tables) {
            columns[t] = columnsOf(snap, database, t);
            // Counted inside the snapshot, so sales recorded meanwhile change neither this total
            // nor the rows copied later, and the progress ends exactly at the total.
            total += snap.scalar(QStringLiteral("select count(*) from ") + quotedName(database) + QLatin1Char('.') + quotedName(t))
                         .toLongLong();
        }
        const std::vector<BackupTrigger> triggers = triggersOf(snap, database);

        // QSaveFile writes to a temporary file and replaces the target only in commit(). Any
        // return or exception before that leaves an earlier backup of the same name as it was.
        QSaveFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            return failed(QStringLiteral("Yedek dosyası yazılamadı: %1 (%2)").arg(file, f.errorString()));
        BackupWriter w(f);
        w.header(database, taken);
        qint64 done = 0;
        if (progress && !progress(0, total))
            throw Stopped();
        for (const QString &t : tables) {
            w.table(t, columns[t]);
            copyRows(snap, database, t, columns[t], w, &done, total, progress);
        }
        for (const BackupTrigger &t : triggers)
            w.trigger(t);
        snap.exec(QStringLiteral("COMMIT"));
        // The order matters: when finish() fails, commit() is not reached and the target file is
        // not touched.
        if (!w.finish() || !f.commit())
            return failed(QStringLiteral("Yedek dosyası yazılamadı: %1 (%2)").arg(file, f.errorString()));
        // The answer is ignored here, since the file is already in place and there is nothing left
        // to stop.
        if (progress)
            progress(total, total);
        BackupOutcome o;
        o.ok = true;
        o.rows = w.rows();
        o.message = QStringLiteral("Yedek alındı: %1").arg(file);
        return o;
    } catch (const Stopped &) {
        return failed(QStringLiteral("Yedekleme durduruldu; yedek dosyası yazılmadı."));
    } catch (const std::exception &e) {
        return failed(QStringLiteral("Yedek alınamadı: ") + errorText(e));
    }
}

// Only reads and verifies the file; no database is needed. `why` may be null as far as the open
// error is concerned.
bool readBackupContents(const QString &file, BackupContents *contents, QString *why)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        if (why)
            *why = QStringLiteral("Yedek dosyası açılamadı: %1 (%2)").arg(file, f.errorString());
        return false;
    }
    BackupReader r(f);
    return r.verify(contents, why);
}

BackupOutcome restoreBackup(Connection &live, const QString &file, const QString &newDatabase,
                            const BackupProgress &progress, const InstallStep &step)
{
    if (!isValidDatabaseName(newDatabase))
        return failed(QStringLiteral("Geçersiz veri tabanı adı: ") + newDatabase);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("Yedek dosyası açılamadı: %1 (%2)").arg(file, f.errorString()));
    BackupReader reader(f);
    BackupContents contents;
    QString why;
    // The whole file is read once before anything is created on the server, so a damaged file is
    // refused without leaving traces. This pass also collects the tables, row counts and triggers
    // that the checks below compare with.
    if (!reader.verify(&contents, &why))
        return failed(why);

    ConnectionSettings settings = live.settings();
    // The new database does not exist yet, so the session starts without a default one. That is
    // why table names below carry the database name.
    settings.database.clear();
    Connection session;
    if (!session.open(settings))
        return failed(session.lastOpenError());
    const QString temporary = temporaryDatabaseName(newDatabase);
    try {
        // Only Missing goes on to load the backup; the other states return from inside the switch,
        // so an existing database is never written over.
        switch (databaseState(session, newDatabase)) {
        case DatabaseState::Missing:
            break;
        case DatabaseState::Placing: {
            // An earlier restore (or installation) into this name was stopped after it took the
            // name: its rows were all loaded and checked before that, only the move was left. It is
            // finished here rather than leaving a name nobody can use or explain.
            QString why;
            // Even when the earlier load is completed, the outcome is a failure, because the
            // backup asked for now was not loaded.
            if (!finishPlacing(session, newDatabase, &why, step))
                return failed(why);
            return failed(QStringLiteral("'%1' veri tabanına daha önce başlanan bir yükleme yarıda kalmıştı; şimdi "
                                         "tamamlandı ve '%1' kullanılabilir. Bu yedek yüklenmedi; yüklemek için başka "
                                         "bir ad seçin.")
                              .arg(newDatabase));
        }
        case DatabaseState::Complete:
        case DatabaseState::Unmarked:
            return failed(QStringLiteral("'%1' adında bir veri tabanı zaten var; yedek başka bir adla yüklenmeli.")
                              .arg(newDatabase));
        }
        buildTemporaryDatabase(session, temporary, step);

        // The backup's tables and columns must be the program's: names from the file are only ever
        // used when the new database has them.
        const QStringList tables = baseTables(session, temporary);
        // Keyed by the lower-case name, so that a table written as "Urunler" in the file finds
        // "urunler" here.
        std::map<QString, QStringList> known;
        for (const QString &t : tables)
            known[t.toLower()] = columnsOf(session, temporary, t);
        // The check goes one way only. A table that the new database has and the backup lacks is
        // accepted and ends up empty; an unknown table or column in the backup ends the restore
        // before any row is loaded.
        for (const BackupTable &t : contents.tables) {
            const auto it = known.find(t.name.toLower());
            if (it == known.end())
                throw std::runtime_error(
                    QStringLiteral("yedekteki '%1' tablosu bu sürümün veri tabanında yok.").arg(t.name).toStdString());
            for (const QString &c : t.columns) {
                if (!it->second.contains(c, Qt::CaseInsensitive))
                    throw std::runtime_error(QStringLiteral("yedekteki '%1' tablosunun '%2' kolonu bu sürümün veri "
                                                            "tabanında yok.")
                                                 .arg(t.name, c)
                                                 .toStdString());
            }
        }

        // The rows come as they were, stock included, so the stock triggers stay out of it; the
        // tables are filled in name order, so references are checked only at the end, by counting.
        StockTriggersAside triggersAside(session);
        session.exec(QStringLiteral("SET SESSION foreign_key_checks = 0"));
        // Rows that came with the freshly built database have to go first: they could clash with
        // the keys of the loaded rows and would upset the row counts compared below.
        for (const QString &t : tables)
            session.exec(QStringLiteral("DELETE FROM ") + quotedName(temporary) + QLatin1Char('.') + quotedName(t));

        // verify() has already read through the file, so the second pass has to start again from
        // the beginning.
        if (!reader.rewind())
            throw std::runtime_error("yedek dosyası yeniden okunamadı.");
        // One commit for all rows: the database is not in place yet, so nobody waits for them.
        Transaction load(session);
        // Holds the insert for the table being read. It stays empty until the first Table record,
        // so a Row record relies on a Table record having come before it.
        std::optional<BulkInsert> insert;
        QString table;
        QStringList columns;
        std::vector<RawValue> values;
        qint64 done = 0;
        if (progress && !progress(0, contents.rows))
            throw Stopped();
        for (;;) {
            const BackupReader::Record r = reader.next(&table, &columns, &values);
            if (r == BackupReader::Record::End)
                break;
            if (r == BackupReader::Record::Table) {
                // Rows are collected and sent in batches, so the last batch of a table must be
                // flushed before emplace() destroys its BulkInsert. The flush after the loop does
                // the same for the last table.
                if (insert)
                    insert->flush();
                insert.emplace(session, known.find(table.toLower())->first, columns, temporary);
            } else if (r == BackupReader::Record::Row) {
                insert->add(values);
                if (++done % kProgressStep == 0 && progress && !progress(done, contents.rows))
                    throw Stopped();
            }
        }
        if (insert)
            insert->flush();
        load.commit();
        // MySQL does not check existing rows when this is switched on again, which is why the
        // movements without a product are counted separately below.
        session.exec(QStringLiteral("SET SESSION foreign_key_checks = 1"));
        // Has to come before the trigger names are read for the comparison below, and before the
        // database gets its final name.
        triggersAside.restore();

        for (const BackupTable &t : contents.tables) {
            const qint64 n = session.scalar(QStringLiteral("select count(*) from ") + quotedName(temporary)
                                            + QLatin1Char('.') + quotedName(t.name))
                                 .toLongLong();
            // Compares what the server holds with what the file announced: 500 rows in the file
            // and 498 in the table end the restore.
            if (n != t.rows)
                throw std::runtime_error(QStringLiteral("'%1' tablosuna %2 satır yerine %3 satır yüklendi.")
                                             .arg(t.name)
                                             .arg(t.rows)
                                             .arg(n)
                                             .toStdString());
        }
        // Movements must point at products that are there, as they did in the shop's database.
        const qint64 orphans =
            session
                .scalar(QStringLiteral("select count(*) from %1.islem i left join %1.urunler u on u.URUN_ID = i.ISLEM_URUNREF "
                                       "where u.URUN_ID is null")
                            .arg(quotedName(temporary)))
                .toLongLong();
        // The left join leaves u.URUN_ID null for a movement whose product is not there, and also
        // for one whose ISLEM_URUNREF is itself null. A single such row is enough to refuse the
        // backup.
        if (orphans > 0)
            throw std::runtime_error(
                QStringLiteral("yedekte ürünü bulunmayan %1 hareket var.").arg(orphans).toStdString());

        // Triggers from the file are not created, only compared by name, ignoring case. One that
        // is absent here does not fail the restore but is named in the final message; a different
        // body under the same name goes unnoticed.
        QStringList missingTriggers;
        const std::vector<BackupTrigger> made = triggersOf(session, temporary);
        for (const BackupTrigger &t : contents.triggers) {
            if (std::none_of(made.begin(), made.end(),
                             [&](const BackupTrigger &m) { return m.name.compare(t.name, Qt::CaseInsensitive) == 0; }))
                missingTriggers << t.name;
        }
        // Everything that can refuse the backup comes before this step, because here the requested
        // name is taken.
        placeDatabase(session, temporary, newDatabase, step);
        if (progress)
            progress(contents.rows, contents.rows);
        BackupOutcome o;
        o.ok = true;
        o.rows = done;
        o.message = QStringLiteral("Yedek '%1' veri tabanına yüklendi.").arg(newDatabase);
        if (!missingTriggers.isEmpty())
            o.message += QStringLiteral(" Yedekteki şu tetikler bu sürümde olmadığı için kurulmadı: ")
                + missingTriggers.join(QStringLiteral(", "));
        return o;
    } catch (const Stopped &) {
        // Discarding can fail too, for example when the connection is gone. That second error is
        // swallowed so the caller still gets the outcome of the stop.
        try {
            discardTemporaryDatabase(session, temporary);
        } catch (...) {
        }
        return failed(QStringLiteral("Yedekten dönme durduruldu; yeni veri tabanı oluşturulmadı."));
    } catch (const std::exception &e) {
        // Here the swallowed error also keeps the message on the original cause, which errorText()
        // reads afterwards.
        try {
            discardTemporaryDatabase(session, temporary);
        } catch (...) {
        }
        return failed(QStringLiteral("Yedekten dönülemedi: ") + errorText(e));
    }
}

} // namespace zelvio::datastore
