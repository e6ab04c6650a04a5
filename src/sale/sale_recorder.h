#pragma once

#include "sale/sale_rows.h"

#include <functional>
#include <vector>

namespace zelvio::datastore {
class Connection;
}

namespace zelvio::sale {

// Writes a sale's rows into islem, all or nothing: one transaction scope around every row, so a
// failing row (a constraint, a lost server, a lock wait) leaves no row of the sale behind and the
// triggers' stock changes go with them. Every value is a bound parameter; the date, the time and the
// record time are the server's.
//
// Errors take the connection's path (the data module shows its message and throws SilentAbort);
// they leave this function only after the rollback. The products' rows are locked first, so tills
// selling the same product at once wait for each other instead of failing.
class SaleRecorder {
public:
    explicit SaleRecorder(datastore::Connection &connection) : m_connection(connection) {}

    void record(const SaleHeader &header, const std::vector<SaleRow> &rows);

    // Called after each row is inserted, with its index, while the transaction is still open. For
    // tests that stop the program in the middle of a sale.
    std::function<void(int row)> afterRow;

    static const QString insertSql;

private:
    void lockProducts(const std::vector<SaleRow> &rows);

    datastore::Connection &m_connection;
};

} // namespace zelvio::sale
