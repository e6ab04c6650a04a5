#pragma once

#include "util/fixed_point.h"

#include <QString>

namespace zelvio::counter {

// The fields of a urunler row that the counter needs to refuse, add or show a product.
struct ProductRow {
    int id = 0;              // URUN_ID
    QString barcode;         // URUN_BARKOD as stored (the basket's line key)
    QString barcodeKind;     // BARKOD_TIP
    QString name;            // URUN_TANIM
    QString brand;           // URUN_MARKA
    QString unit;            // URUN_BIRIM
    util::Quantity stock;    // URUN_MIKTAR
    util::Money salePrice;   // URUN_SATISFIYAT
    util::Money purchasePrice; // URUN_ALISFIYAT
    int vatRate = 0;         // URUN_KDV, percent
    QString status;          // URUN_DURUM: "Aktif" / "Pasif"
    QString photoKey;        // UNIGUID

    bool isPassive() const { return status == QStringLiteral("Pasif"); }
};

} // namespace zelvio::counter
