#pragma once

#include "devices/scale_export_product.h"

#include <QByteArray>
#include <QString>

namespace zelvio::devices {

inline constexpr const char16_t *kDigiSm300FileName = u"digism80.ter";

// The product file of the Digi SM-300 transfer tool: five records per product, each field ended by
// a tab, each record by CR LF, Windows-1254. The products are numbered 1, 2, 3 … (the scale's PLU
// numbers) in the order given.
//
//   WHFA<n> B<price> C17 E5 F<barcode>000000<kind> G997 H000 K000 Q7400
//   WHHA<n> B1 C7 D<name13>
//   WHHA<n> H1 I0100 J<code13>
//   WHHA<n> H2 I0100 J
//   WHHA<n> H3 I0100 J
//
// <n> is the PLU number in six digits, <price> the digits of the price rounded to six significant
// digits and written with two decimals, <kind> 1 for weight labels ("Miktar") and 2 otherwise,
// <name13> and <code13> the name and special code in Turkish capitals, at most 13 characters.
QString digiSm300Text(const ScaleExportProducts &products);
QByteArray digiSm300File(const ScaleExportProducts &products);

} // namespace zelvio::devices
