#pragma once

#include "datastore/database_placement.h"

#include <QString>
#include <functional>

namespace zelvio::datastore {

class Connection;

// The statements that lay down a new Zelvio database (tables, stock triggers, seed rows).
QString schemaScript();

// A database laid down by an older version lacks the permission paths added since; the user
// permission window lists only the paths it finds, so those rights could never be granted or denied.
// Adds the missing rows of the schema's permission tree and leaves existing ones as they are.
// Returns the number of rows added.
int addMissingPermissions(Connection &connection);

enum class InstallOutcome {
    Created,      // built and put in place
    Completed,    // an interrupted installation was finished
    AlreadyThere, // complete already; not touched
    Damaged,      // there without the completion mark and not finishable; not touched
    Failed,       // could not be built; nothing under the name
};

// Extra work on the finished but not yet placed database (the session's current database is the
// temporary one); returns an error text, empty on success.
using BeforePlacing = std::function<QString(Connection &)>;

// On a session opened without a database: creates `database` from the schema, gives the built-in
// administrator `adminPassword` in the form the login compares it (trimmed, Turkish upper case), and
// puts it in place only when complete. An existing complete database is left untouched; one whose
// installation was interrupted while moving in place is finished; any other is reported as damaged.
InstallOutcome installDatabase(Connection &server, const QString &database, const QString &adminPassword,
                               QString *message, const InstallStep &step = {},
                               const BeforePlacing &beforePlacing = {});

} // namespace zelvio::datastore
