#pragma once

#include "sale/receipt_printer.h"

#include <functional>

namespace zelvio::reportengine {
class Report;
class ReportPreviewer;
} // namespace zelvio::reportengine

namespace zelvio::sale {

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


// The receipt printer of the program: the report engine and its template. `previewer` gives the
// window that shows a receipt on screen; it is asked only when one is to be shown.
class ReportReceiptPrinter : public ReceiptPrinter {
public:
    explicit ReportReceiptPrinter(std::function<reportengine::ReportPreviewer &()> previewer) : m_previewer(std::move(previewer)) {}
    QString print(const QString &templatePath, const datastore::MemTable &table, const ReceiptValues &values,
                  const ReceiptDestination &destination, bool *printerMissing = nullptr) override;

private:
    std::function<reportengine::ReportPreviewer &()> m_previewer;
};

} // namespace zelvio::sale
