#pragma once

#include "sale/info_receipt.h"

#include <QString>

namespace zelvio::datastore {
class MemTable;
}

namespace zelvio::sale {

// Where a recorded sale's info receipt goes: a printer (empty: the default one), a file instead of
// the printer when one is named, or the screen.
struct ReceiptDestination {
    QString printer;
    QString outputFile;
    bool preview = false;
};

// The one way the sale reaches the report engine: the sale fills the receipt table and the values,
// and a printer made where the engine is linked lays them out on the template.
class ReceiptPrinter {
public:
    virtual ~ReceiptPrinter() = default;
    // Prints the receipt of `table` (filled by fillReceiptLines) and `values` on the template at
    // `templatePath`. Returns an empty text when done, otherwise why not, in Turkish; it never throws,
    // because the sale it prints is already recorded. `printerMissing` is set when the receipt was
    // ready and only the printer is not installed (the receipt can still be shown on screen).
    virtual QString print(const QString &templatePath, const datastore::MemTable &table, const ReceiptValues &values,
                          const ReceiptDestination &destination, bool *printerMissing = nullptr) = 0;
};

} // namespace zelvio::sale
