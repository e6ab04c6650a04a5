#pragma once

#include "devices/scale_export_product.h"

namespace zelvio::datastore {
class Connection;
}

namespace zelvio::devices {

// The weighed products: rows of urunler whose barcode starts with a prefix defined in nonplu_setup.
//
// ByPrefixAndBarcode joins each product's definition (for the label kind) and orders by prefix,
// then barcode: the order in which the Digi and CAS files number their PLUs. InCatalogueOrder reads
// without the definition, in the order the products were entered (the Perkon file has no PLU
// numbers).
enum class ScaleExportOrder { ByPrefixAndBarcode, InCatalogueOrder };

ScaleExportProducts readScaleExportProducts(datastore::Connection &connection, ScaleExportOrder order);

} // namespace zelvio::devices
