#pragma once

#include "reports/rapor_param.h"

#include <functional>

class QWidget;

namespace zelvio::session {
class AppContext;
}

namespace zelvio::products {

class Turunler_Form;
class TurunHareket_Form;

// A find over the catalogue: the product rows (barcode, name, brand, unit, shelf, special code and
// the sort), titled `title`; each run hands `show` the conditions the user filled in. With
// `parentForLookup` set, the barcode and name rows open the product lookup (a picker over that
// window) to choose from.
void configureCatalogueFind(reports::TRaporParam &run, session::AppContext &context, const QString &title,
                            std::function<void(const reports::FilterConditions &)> show,
                            QWidget *parentForLookup = nullptr);

// "Ürün Bul": the filter rows of the product list (barcode, name, brand, unit, shelf, special code
// and the sort) and the procedure that reads the list again with what the user filled in.
void configureProductFind(reports::TRaporParam &run, session::AppContext &context, Turunler_Form &list);
// Opens the filter dialog for the list.
void runProductFind(session::AppContext &context, Turunler_Form &list);

// "İşlem Bul": receipt dates, transaction kinds and payment kinds over the shown product's movements.
void configureMovementFind(reports::TRaporParam &run, TurunHareket_Form &movements);
void runMovementFind(session::AppContext &context, TurunHareket_Form &movements);

// The "stok" lookup of the filter framework: a picker copy of the product list opened on `aField`;
// a chosen product gives its URUN_TANIM (when aField is "URUN_TANIM") or its URUN_BARKOD, its id and
// result_no 6. Anything else leaves the result untouched.
reports::LookupProc stockLookup(session::AppContext &context, QWidget *parent = nullptr);

} // namespace zelvio::products
