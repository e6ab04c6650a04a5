#pragma once

#include "reportengine/layout_run.h"
#include "reportengine/report_output.h"
#include "reportengine/report_template.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace zelvio::datastore {
class Dataset;
class MemTable;
} // namespace zelvio::datastore

namespace zelvio::reportengine {

class DataSource;

// One report as the program uses it:
//
//   Report report;
//   if (!report.load(folder + "/rapor/fis.fr3")) { prompter.errorMessage(report.lastError()); return; }
//   report.setText("MAGAZA_ADI", companyName);          // printed as given
//   report.setVariable("DOLAR", "32.4512");             // an expression: a number
//   report.setTextVariable("STOK_ADI", productName);    // a text, printed as given
//   report.bind("fr4", receiptLines);                   // a Dataset or MemTable
//   report.printOptions().printerName = receiptPrinter;
//   if (!report.print()) prompter.errorMessage(report.lastError());
//
// Every failure (missing or malformed template, a field the data lacks, a printer that is not there)
// leaves a Turkish message in lastError() and prints nothing.
class Report {
public:
    using Clock = std::function<QDateTime()>;
    using Progress = std::function<bool(const LayoutProgress &)>;

    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // Loading replaces the template; a failed load leaves none (so nothing stale gets printed).
    bool load(const QString &path);
    bool loadFromXml(const QByteArray &xml, const QString &name);
    void setTemplate(ReportTemplate report, const QString &fileName = QString());
    bool isLoaded() const { return m_loaded; }
    QString fileName() const { return m_fileName; }
    const ReportTemplate &reportTemplate() const { return m_template; }

    // Finding and changing objects. The setters return false when the template has no such object
    // (or it is not of that kind), so the caller fills only what the template holds.
    ReportObject *findObject(const QString &name);
    bool hasObject(const QString &name) const { return m_template.findObject(name) != nullptr; }
    bool setText(const QString &objectName, const QString &text); // printed literally, never evaluated
    bool setBarcodeText(const QString &objectName, const QString &text);
    bool setBarcodeExpression(const QString &objectName, const QString &expression);
    bool setBarcodeSymbology(const QString &objectName, Symbology symbology);
    bool setBarcodeCheckDigit(const QString &objectName, bool compute);

    // Report variables. The value is an expression: a text goes in quoted ('ABC', see quoted()), a
    // number as digits with a point (12.5). A quoted text prints exactly as it is between its quotes,
    // whatever quotes or brackets it holds.
    void setVariable(const QString &name, const QString &expression);
    void setTextVariable(const QString &name, const QString &text) { setVariable(name, quoted(text)); }
    static QString quoted(const QString &text);

    // Data by name ("fr1" … "fr4"). The report reads, never moves or changes, what it is given; the
    // objects must outlive the report's preparations.
    void bind(const QString &name, datastore::Dataset &dataset);
    void bind(const QString &name, const datastore::MemTable &table);
    void bind(const QString &name, std::shared_ptr<DataSource> source);
    void unbindAll();

    PrintOptions &printOptions() { return m_print; }
    // The print dialog the program shows when the print-dialog flag (option or template) is on.
    void setPrintDialog(PrintDialogHook hook) { m_printDialog = std::move(hook); }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // Folder for relative picture files; the template's own folder after load().
    void setBaseFolder(const QString &folder) { m_baseFolder = folder; }

    // Lays the report out. `progress` may stop it by returning false (then wasCancelled()).
    bool prepare(const Progress &progress = {});
    bool wasCancelled() const { return m_cancelled; }
    // A layout to run step by step (the preview shows pages as they come); nullptr with lastError()
    // when the report cannot start. adopt() keeps a finished run's pages for print and export.
    std::unique_ptr<LayoutRun> startPreparation();
    void adopt(std::shared_ptr<PreparedReport> prepared) { m_prepared = std::move(prepared); }
    std::shared_ptr<const PreparedReport> prepared() const { return m_prepared; }

    // Both prepare first when nothing is prepared yet.
    bool print(); // false on failure; a print dialog cancelled by the user is no failure
    bool exportPdf(const QString &path);

    QString lastError() const { return m_error; }

private:
    bool fail(const QString &message);
    bool startInput(LayoutInput &input);
    void changed() { m_prepared.reset(); }
    ReportObject *findBarcode(const QString &name);

    ReportTemplate m_template;
    bool m_loaded = false;
    QString m_fileName;
    QString m_baseFolder;
    std::vector<Variable> m_variables;
    std::vector<std::pair<QString, std::shared_ptr<DataSource>>> m_sources;
    PrintOptions m_print;
    PrintDialogHook m_printDialog;
    Clock m_clock;
    std::shared_ptr<PreparedReport> m_prepared;
    QString m_error;
    bool m_cancelled = false;
};

} // namespace zelvio::reportengine
