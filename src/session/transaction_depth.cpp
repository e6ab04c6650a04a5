#include "session/transaction_depth.h"

#include "datastore/connection.h"

#include <mysql.h>

namespace zelvio::session {

int openTransactionDepth(const datastore::Connection &connection)
{
    // Stop-gap until the connection tracks the depth of its scopes itself: the server reports an
    // open transaction in the status of every reply, which the client library keeps.
    const MYSQL *handle = connection.handle();
    if (!handle)
        return 0;
    return (handle->server_status & SERVER_STATUS_IN_TRANS) != 0 ? 1 : 0;
}

} // namespace zelvio::session
