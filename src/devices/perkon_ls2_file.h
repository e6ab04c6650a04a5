#pragma once

#include "devices/scale_export_product.h"

#include <QByteArray>
#include <QString>

namespace zelvio::devices {

inline constexpr const char16_t *kPerkonLs2FileName = u"ls2615e.txt";

// The product file of the Perkon LS-2 scales: one line per product, CR LF, Windows-1254:
// barcode, tab, name (Turkish capitals, at most 40 characters), tab, blanks up to column 41 counted
// from the name, then the price rounded to seven significant digits with two decimals, right-aligned
// in seven characters (a longer price is written in full).
QString perkonLs2Line(const ScaleExportProduct &product);
QByteArray perkonLs2File(const ScaleExportProducts &products);

} // namespace zelvio::devices
