#pragma once

#include "labels/label_values.h"

#include <QString>
#include <functional>

namespace zelvio::reportengine {
class Report;
class ReportPreviewer;
} // namespace zelvio::reportengine

namespace zelvio::labels {

inline const QString kNoBarcodeObject = QStringLiteral(u"Seçilen şablonda BARKOD nesnesi bulunamadı.");
// The template's barcode object.
inline const QString kBarcodeObject = QStringLiteral("BARKOD");

// One product's label as the user asked for it.
struct LabelJob {
    QString templatePath;
    LabelInput input;
    bool noInStoreBarcodes = false; // flag 10
    QString printer;                // empty: the system's default printer
    int copies = 1;
    bool preview = false;
    QString outputFile; // set: the label goes into this PDF file instead of a printer
};

// Loads the template and fills it: the BARKOD object by the product's kind (labelBarcode), the
// variables as literal texts, printer and copies. False with the reason in Turkish when the
// template cannot be loaded, has no BARKOD object or the product's code cannot be drawn.
bool prepareLabel(reportengine::Report &report, const LabelJob &job, QString *error);

// Which printers this machine has; the program asks Qt, tests say.
struct PrinterCheck {
    std::function<bool(const QString &)> installed; // empty name: is there a default printer
    std::function<bool()> any;

    static PrinterCheck system();
};

enum class LabelOutcome { Printed, Previewed, Failed };

struct LabelResult {
    LabelOutcome outcome = LabelOutcome::Failed;
    QString message; // why it failed, in Turkish
};

// Prints (or previews) the label. The printer is checked before anything is sent: a chosen printer
// that is gone fails with its name, nothing printed; a machine without any printer shows the preview
// instead, from where the label can be saved as PDF.
LabelResult printLabel(const LabelJob &job, reportengine::ReportPreviewer *previewer,
                       const PrinterCheck &printers = PrinterCheck::system());

} // namespace zelvio::labels
