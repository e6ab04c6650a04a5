#pragma once

#include "devices/nonplu_definition.h"
#include "util/fixed_point.h"

#include <QString>

#include <vector>

namespace zelvio::devices {

// One weighed product as the label-scale product files need it: a row of urunler whose barcode is
// a short code under a defined scale-barcode prefix.
struct ScaleExportProduct {
    QString barcode;     // URUN_BARKOD, the short code (prefix and product code)
    QString name;        // URUN_TANIM
    QString specialCode; // URUN_OZELKOD
    util::Money price;   // URUN_SATISFIYAT
    NonPluValueKind valueKind = NonPluValueKind::Unknown; // NPLU_FMTURU of the prefix's definition
};

using ScaleExportProducts = std::vector<ScaleExportProduct>;

} // namespace zelvio::devices
