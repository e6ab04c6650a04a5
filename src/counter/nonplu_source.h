#pragma once

#include "devices/nonplu_decoder.h"
#include "devices/nonplu_definition.h"

#include <QList>
#include <QObject>

namespace zelvio::datastore {
class Connection;
class Dataset;
} // namespace zelvio::datastore

namespace zelvio::counter {

// The scale-barcode definition rows of the prefixes 20 … 29, in prefix order. Other prefixes can
// never be scale codes and are left out.
QList<devices::NonPluDefinition> readNonPluDefinitions(datastore::Connection &connection);

// The definitions the counter decodes with, kept in memory: reading them for every scan cost as much
// as the product lookup itself. They are read on first use and again after anything that may have
// changed them: the definitions window's query opened again (after login) or one of its rows saved
// or deleted (follow()), or invalidate().
class NonPluDefinitions : public QObject {
    Q_OBJECT
public:
    explicit NonPluDefinitions(datastore::Connection &connection, QObject *parent = nullptr);

    // Reads the definitions again on the next use whenever `dataset` (the definitions window's query)
    // is reopened or a row of it is posted or removed.
    void follow(datastore::Dataset &dataset);
    void invalidate() { m_loaded = false; }
    // The decoder for the definitions as they are now (read here when stale; a failed read throws and
    // leaves them stale).
    const devices::NonPluDecoder &decoder();
    // Times the definitions were read (tests and the benchmark).
    int reads() const { return m_reads; }

private:
    datastore::Connection &m_connection;
    devices::NonPluDecoder m_decoder;
    bool m_loaded = false;
    int m_reads = 0;
};

} // namespace zelvio::counter
