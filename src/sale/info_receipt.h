#pragma once

#include "counter/basket_line.h"
#include "sale/company_data.h"
#include "util/fixed_point.h"

#include <QList>
#include <QString>

namespace zelvio::datastore {
class MemTable;
}
namespace zelvio::reportengine {
class Report;
class ReportPreviewer;
} // namespace zelvio::reportengine

namespace zelvio::sale {

// What the receipt prints besides its lines.
struct ReceiptValues {
    CompanyData company;
    util::Rate dollar = util::Rate::fromInt(1);
    util::Rate euro = util::Rate::fromInt(1);
    util::Rate sterling = util::Rate::fromInt(1);
    util::Money grandTotal; // after the discount
    util::Money discount;
    QString payment;
};

// Fills the receipt table (Barkod, Tanim, Miktar, BFiyat, Tutar, Birim) from the last basket line to
// the first, as the roll prints them: the newest line on top. Names and units in upper case; the line
// amount is the basket's (quantity × the price as scanned, rounded to kuruş), without the discount
// share, so the printed lines add up to the receipt's total.
void fillReceiptLines(datastore::MemTable &table, const QList<counter::BasketLine> &lines);

// Fills the template's names that it has (MAGAZA_*, DOLAR, EURO, STERLIN, TOPLAM, FIS_ISKONTO,
// GENEL_TOPLAM, ODEME_TURU, YAZI); a template without one of them simply does not get it. The company
// lines are filled only when the company has a name.
void fillReceipt(reportengine::Report &report, const ReceiptValues &values);

// Prints the info receipt of a recorded sale: loads `templatePath`, binds the table as "fr4", sends it
// to `printer` (empty: the default printer) or into `outputFile` when set, or shows it through
// `previewer` when given. Returns an empty text when done, otherwise why not, in Turkish; it never
// throws, because the sale it prints is already recorded. `printerMissing` is set when the receipt was
// ready and only the printer is not installed (the receipt can still be shown on screen).
QString printInfoReceipt(const QString &templatePath, const datastore::MemTable &table, const ReceiptValues &values,
                         const QString &printer, const QString &outputFile, reportengine::ReportPreviewer *previewer,
                         bool *printerMissing = nullptr);

} // namespace zelvio::sale
