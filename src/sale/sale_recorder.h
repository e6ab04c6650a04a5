#pragma once

#include "sale/sale_rows.h"

#include <QUuid>
#include <functional>
#include <optional>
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
// Every sale gets an identifier made here, at the till, when it is recorded; each of its rows carries
// it with the row's line number, and the database refuses a second row with the same pair. When the
// connection breaks while the COMMIT is under way (a cable pulled, a server frozen past the read
// time-out) only the server knows whether the sale was committed: the recorder asks it on a new
// session. Found, the sale is recorded and record() returns as after any success; not found, nothing
// was written and record() fails saying so. The cashier is never asked to guess. When the server
// cannot even be asked, the sale is remembered as unsettled and settled by the next record().
//
// Errors take the connection's path (the data module shows its message and throws SilentAbort);
// they leave this function only after the rollback. The products' rows are locked first, so tills
// selling the same product at once wait for each other instead of failing.
class SaleRecorder {
public:
    explicit SaleRecorder(datastore::Connection &connection) : m_connection(connection) {}

    void record(const SaleHeader &header, const std::vector<SaleRow> &rows);

    // Whether the sale with this identifier was committed: on any session of the shop's database,
    // whichever server of it the session reached.
    static bool isRecorded(datastore::Connection &connection, const QUuid &saleId);

    // The identifier of the sale record() was last asked to write.
    QUuid lastSaleId() const { return m_lastSaleId; }

    // Called after each row is inserted, with its index, while the transaction is still open. For
    // tests that stop the program in the middle of a sale.
    std::function<void(int row)> afterRow;
    // Makes the identifier of each new sale (tests give their own); a random UUID when unset.
    std::function<QUuid()> newSaleId;

    // Numbers of the recorder's own failures, reported through the connection like server errors.
    static constexpr int notRecordedError = 90101; // the COMMIT's answer was lost and the sale is not there
    static constexpr int unsettledError = 90102;   // the COMMIT's answer was lost and the server cannot be asked
    static constexpr int changedSinceError = 90103; // an unsettled sale was recorded after all; the basket changed since

    static const QString insertSql;

private:
    struct Unsettled {
        QUuid id;
        SaleHeader header;
        std::vector<SaleRow> rows;
    };
    void lockProducts(const std::vector<SaleRow> &rows);
    bool settleEarlier(const SaleHeader &header, const std::vector<SaleRow> &rows);
    bool askServer(const QUuid &id);

    datastore::Connection &m_connection;
    QUuid m_lastSaleId;
    std::optional<Unsettled> m_unsettled;
};

} // namespace zelvio::sale
