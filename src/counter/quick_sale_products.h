#pragma once

#include <QList>
#include <QString>

namespace zelvio::datastore {
class Connection;
}

namespace zelvio::counter {

// A product that has a quick-sale key (URUN_HSTUS "Evet").
struct QuickSaleProduct {
    int id = 0;        // URUN_ID
    QString barcode;   // URUN_BARKOD: what the key sells
    QString name;      // URUN_TANIM
    QString photoKey;  // UNIGUID
};

// The products marked for quick sale, by name.
QList<QuickSaleProduct> quickSaleProducts(datastore::Connection &connection);

} // namespace zelvio::counter
