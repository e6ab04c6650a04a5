#pragma once

#include "backoffice/inventory_count.h"
#include "platform/table_export.h"

namespace zelvio::backoffice {

// The lines the filter shows, with the visible columns ("BARKOD NO" to "FARK TUTAR") and the total,
// titled "Envanter Listesi": what the print-out and the exports hold.
platform::ExportTable inventoryExportTable(const InventoryCount &count, InventoryFilter filter);

} // namespace zelvio::backoffice
