#pragma once

namespace zelvio::datastore {

class Connection;

// The stock triggers move a product's stock with every movement row. Work that rewrites history as it
// stands (a restore, clearing old movements) sets them aside on its own session while this object
// lives. They come back on at restore() or, on any other path, when the object ends: a session left
// with them off would go on selling without moving stock.
class StockTriggersAside {
public:
    explicit StockTriggersAside(Connection &c);
    ~StockTriggersAside();
    StockTriggersAside(const StockTriggersAside &) = delete;
    StockTriggersAside &operator=(const StockTriggersAside &) = delete;

    // Back on now; a failure is reported to the caller.
    void restore();

private:
    Connection &m_connection;
    bool m_aside = true;
};

} // namespace zelvio::datastore
