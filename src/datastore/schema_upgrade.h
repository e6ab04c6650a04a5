#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace zelvio::datastore {

class Connection;
struct ConnectionSettings;

// A shop database changes shape only through numbered steps. schema.sql is the starting point every
// database shares; each later change is a step, run once, in number order, on old and new databases
// alike (the installer runs them right after the schema). The steps a database has had are rows of
// its `sema_surum` table; its version is the highest of them.
//
// A step that only changes rows runs in one transaction with its version row: it is there entirely
// or not at all. A step that changes tables cannot (the server commits such a statement by itself),
// so it is written to be run again safely (IF NOT EXISTS …) and its version row is written only after
// it succeeded: a step interrupted half way is simply run again at the next start.
struct SchemaStep {
    int number = 0;
    QString what; // in Turkish, for the message when it fails
    bool changesRowsOnly = false;
    std::function<void(Connection &)> run;
};

// The program's steps, in number order.
const std::vector<SchemaStep> &schemaSteps();

// The lowest version this program works with: below it the counter refuses to open.
int requiredSchemaVersion();

// The version of the session's current database: 0 before any step ran.
int schemaVersion(Connection &connection);

struct SchemaUpgrade {
    int version = 0;     // the database's version afterwards
    int applied = 0;     // steps run now
    QString problem;     // why a step failed, in Turkish; empty when every step is in place
    bool usable = true;  // the version reached is enough for this program
};

// Runs, on the session's current database, the steps it has not had, in order; stops at the first
// step that fails, which leaves the version where it was and says why. Two tills starting at once
// take turns (a named server lock), so a step never runs twice at the same time.
SchemaUpgrade upgradeSchema(Connection &connection, const std::vector<SchemaStep> &steps = schemaSteps());

// The same on a session of its own to the database of `settings`, so that a failing step comes back
// as a message rather than as a box of the program's session.
SchemaUpgrade upgradeSchema(const ConnectionSettings &settings);

} // namespace zelvio::datastore
