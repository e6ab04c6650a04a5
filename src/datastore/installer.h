#pragma once

#include <QString>

namespace zelvio::datastore {

class Connection;

// The statements that lay down a new Zelvio database (tables, stock triggers, seed rows).
QString schemaScript();

enum class InstallOutcome { Created, AlreadyThere, Failed };

// On a session opened without a database: creates `database` from the schema and gives the built-in
// administrator `adminPassword` (upper-cased the way the login does it). An existing database is left
// untouched. A failure part-way removes the half-made database so that the next run starts clean.
InstallOutcome installDatabase(Connection &server, const QString &database, const QString &adminPassword,
                               QString *message);

} // namespace zelvio::datastore
