#pragma once

#include "devices/scale_export_product.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zelvio::devices {

inline constexpr const char16_t *kCasFileName = u"cas.xlsx";
inline constexpr const char16_t *kCasSheetName = u"Cas";

// The product sheet that the CAS scales' PC software imports: the heading row, one row per product
// and one empty row that marks the end of the list. Every cell is a text. The price column holds the
// digits of the price rounded to seven significant digits with two decimals ("1250" for 12,50),
// which the sheet keeps as a text (see writeCasWorkbook).
//
//   2.PLU No | 4.PLU Tipi | 11.ÜrünKodu | 10.İsim | 9.Grup No | 80.Etiket No | 15.Adt Birim No |
//   26.Sabit Fiyat Tipi | 6.Fiyat
QStringList casHeadings();
QList<QStringList> casSheetRows(const ScaleExportProducts &products);

} // namespace zelvio::devices
