#pragma once

#include "reportengine/prepared_report.h"
#include "reportengine/symbology.h"

#include <QHash>
#include <QString>
#include <vector>

namespace zelvio::reportengine {

class TextMeasurer;

struct BarcodeRequest {
    Symbology symbology = Symbology::Code128;
    QString data;
    bool checkDigit = false;
    bool showText = true;
    QString fontFamily;
    QRgb color = 0xff000000;
};

// Draws barcodes with zint as vector primitives (bars as rectangles, the human-readable text as text
// items), fitted into a box and kept in a cache: a label sheet or a product list repeats the same
// few codes many times.
//
// EAN and UPC codes carry their check digit when they have their full length (EAN-13: 13 digits,
// which zint verifies) and get it computed when it is left off (12 digits). The check-digit flag
// adds the optional check character of Code 39 and Codabar. Codabar without start and stop
// characters gets "A" on both ends; GS1-128 wants its application identifiers in brackets or
// parentheses: "(01)12345678901231".
class BarcodeRenderer {
public:
    explicit BarcodeRenderer(TextMeasurer &measurer) : m_measurer(measurer) {}

    // Items for a box of `width` x `height` units at (0, 0); nullptr and a Turkish `error` when the
    // data does not fit the symbology.
    const std::vector<PageItem> *render(const BarcodeRequest &request, float width, float height, QString *error);

private:
    TextMeasurer &m_measurer;
    QHash<QString, std::vector<PageItem>> m_cache;
};

} // namespace zelvio::reportengine
