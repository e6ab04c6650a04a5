#pragma once

// quotedName, which every statement naming a database or table here uses.
#include "datastore/sql_text.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace zelvio::datastore {

class Connection;

// A shop database is never half there. It is built under a temporary name, and only when every
// table, trigger and row is in place is it moved under its real name and marked complete (the mark is
// the database's comment). The program opens nothing without the mark, and the installer either
// finishes an interrupted move or says the database is damaged; it never treats it as installed.
//
// Every step is reported to `InstallStep` by name before it runs; the installer's test hook stops
// the process there, and the steps are safe to resume from.
using InstallStep = std::function<void(const QString &step)>;

enum class DatabaseState {
    Missing,  // no database of that name
    Complete, // carries the completion mark
    Placing,  // being moved in place: the installer can finish it
    Unmarked, // exists without a Zelvio mark: damaged, or not ours; never touched
};

QString completeMark();
QString placingMark();
QString temporaryMark(); // a database being built; only such a database is ever dropped by the installer

// The state of `name` on the server the session is connected to.
DatabaseState databaseState(Connection &server, const QString &name);
DatabaseState stateFromSchemaRow(bool exists, const QString &comment);
// What the user is told when a database cannot be used in this state (empty for Complete).
QString stateMessage(const QString &name, DatabaseState state);

// Where `name` is built before it is put in place.
QString temporaryDatabaseName(const QString &name);

// Makes an empty `temporary` database (dropping what an interrupted run left under that name) and
// lays down the program's tables, triggers and first rows in it.
void buildTemporaryDatabase(Connection &server, const QString &temporary, const InstallStep &step = {});

// Moves every table of `temporary` under `name` (which must not exist), recreates the triggers there,
// marks it complete and drops the temporary database. Throws on a server error.
void placeDatabase(Connection &server, const QString &temporary, const QString &name, const InstallStep &step = {});

// Drops a temporary database of ours (after a failed build); never one without the temporary mark.
void discardTemporaryDatabase(Connection &server, const QString &temporary);

// Drops the temporary databases (our mark, any name) that an installation or a restore left behind
// when it was killed before its move began; those a half-done move still needs, and those a session
// is building right now, stay. Returns the names dropped. Throws on a server error.
QStringList discardAbandonedTemporaryDatabases(Connection &server);

// Finishes a move that was interrupted (state Placing). False with `message` when the pieces it
// needs are gone; nothing is then changed.
bool finishPlacing(Connection &server, const QString &name, QString *message, const InstallStep &step = {});

} // namespace zelvio::datastore
