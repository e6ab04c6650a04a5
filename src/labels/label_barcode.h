#pragma once

#include "reportengine/symbology.h"

#include <QString>

namespace zelvio::labels {

// What a label's barcode object draws for a product: the symbology and the exact text, or why the
// product's code cannot be drawn. Every label path (one product from a template, sheets of many)
// goes through labelBarcode(), so a printed label always scans back to the code the counter finds
// the product by.
struct LabelBarcode {
    reportengine::Symbology symbology = reportengine::Symbology::Code128;
    QString text;
    QString error; // set: nothing may be printed for this product; names the barcode, in Turkish

    bool ok() const { return error.isEmpty(); }
};

// The symbology and text for a product's stored barcode (`URUN_BARKOD`) and kind (`BARKOD_TIP`).
//
// - "ARTİKEL": the in-store EAN-8; but when in-store barcodes are off (`noInStoreBarcodes`, flag 10)
//   the counter takes an 8-digit code as it is, so the stored code is printed as Code 128 instead.
// - "EAN-8", "EAN-13", "UPC-A", "UPC-E": the stored code with its own check digit, never one computed
//   here: a code of the wrong length or with a wrong check digit is refused, since drawing any other
//   code would label the product with a number that is not its own.
// - "CODABAR": start and stop characters "A" added when the stored text has none.
// - "CODE-39": the stored text (surrounding "*" dropped); characters Code 39 cannot carry are refused.
// - "UCCEAN-128": GS1-128. A text with its application identifiers in brackets or parentheses is used
//   as it is; the text a scanner reads from such a label is split into its identifiers.
// - any other kind: Code 128 of the stored text.
LabelBarcode labelBarcode(const QString &kind, const QString &barcode, bool noInStoreBarcodes);

// GS1 element string from the text a scanner sends: "0109501101530003" → "[01]09501101530003".
// Fixed-length identifiers may follow each other; a variable-length one (batch, serial number) must
// come last (a reader would need a separator to end it). Empty when the text does not split so.
QString gs1Bracketed(const QString &scanned);

} // namespace zelvio::labels
