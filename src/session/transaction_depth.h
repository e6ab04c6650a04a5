#pragma once

namespace zelvio::datastore {
class Connection;
}

namespace zelvio::session {

// How many transaction scopes are open on `connection` (0 when none; until the connection counts its
// own nested scopes, an open transaction reads as 1).
int openTransactionDepth(const datastore::Connection &connection);

} // namespace zelvio::session
