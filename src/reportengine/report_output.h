#pragma once

#include "reportengine/prepared_report.h"

#include <QString>
#include <functional>

class QPrinter;

namespace zelvio::reportengine {

// Where prepared pages go besides the screen.

// Every page into a PDF file, each at its own size (a receipt as long as it is). Needs no screen
// (the offscreen platform will do). False with a Turkish message when the file cannot be written.
bool exportPdf(const PreparedReport &report, const QString &path, QString *error);

struct PrintOptions {
    QString printerName; // empty: the system's default printer
    int copies = 1;
    bool showDialog = false;
    QString outputFile; // set: print into this PDF file instead of a printer ("print to file")
};

enum class PrintOutcome { Printed, Cancelled, Failed };

// Asks the user for the printer (the program shows Qt's print dialog); false when cancelled.
using PrintDialogHook = std::function<bool(QPrinter &)>;

// Whether the printer `name` is installed on this machine (empty: whether there is a default printer).
bool printerInstalled(const QString &name);

// Prints through QPrinter: the chosen printer, copies (collated; repeated by us where the printer
// cannot), the pages chosen in the dialog. Failed with a Turkish message when the printer does not
// exist or refuses the job.
PrintOutcome printReport(const PreparedReport &report, const PrintOptions &options, const PrintDialogHook &dialog,
                         QString *error);

} // namespace zelvio::reportengine
