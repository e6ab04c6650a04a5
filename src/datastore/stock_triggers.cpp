#include "datastore/stock_triggers.h"

#include "datastore/connection.h"

namespace zelvio::datastore {

// The triggers read this session variable; NULL is their normal state.
StockTriggersAside::StockTriggersAside(Connection &c) : m_connection(c)
{
    m_connection.exec(QStringLiteral("SET @disable_trigger = 1"));
}

StockTriggersAside::~StockTriggersAside()
{
    if (!m_aside)
        return;
    // Reached while an error unwinds: that error is the one to report, and a session that fails here
    // meets the same failure at its next statement.
    try {
        restore();
    } catch (...) {
    }
}

void StockTriggersAside::restore()
{
    m_connection.exec(QStringLiteral("SET @disable_trigger = NULL"));
    m_aside = false;
}

} // namespace zelvio::datastore
