#pragma once

#include "counter/product_row.h"

#include <QString>

namespace zelvio::datastore {
class Connection;
}

namespace zelvio::counter {

enum class LookupStatus { Found, Passive, NotFound };

struct LookupResult {
    LookupStatus status = LookupStatus::NotFound;
    // Filled for Found and Passive (the photo panel shows a passive product too).
    ProductRow product;
    // What the cashier is told when the product cannot be sold; empty when found.
    QString message;
};

// Finds the product a resolved code stands for. Database errors go the connection's usual way (the
// data module shows them and abandons the statement); the caller only sees the exception.
class ProductLookup {
public:
    explicit ProductLookup(datastore::Connection &connection) : m_connection(connection) {}

    LookupResult find(const QString &key) const;

    static const QString sql;

private:
    datastore::Connection &m_connection;
};

} // namespace zelvio::counter
