#pragma once

#include "devices/nonplu_definition.h"

#include <QList>

namespace zelvio::datastore {
class Connection;
}

namespace zelvio::counter {

// The scale-barcode definition rows for one prefix, read fresh for every code so that a change in
// the definitions window applies to the next scan. Prefixes outside 20 … 29 can never be scale
// codes, so they are not asked for (an empty list).
QList<devices::NonPluDefinition> readNonPluDefinitions(datastore::Connection &connection, int prefix);

} // namespace zelvio::counter
