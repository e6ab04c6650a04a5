#pragma once

#include "reportengine/prepared_report.h"
#include "reportengine/report_template.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zelvio::reportengine {

class DataSource;
class LayoutEngine;

// Everything a layout depends on. The same input always gives the same pages.
struct LayoutInput {
    ReportTemplate report;
    std::vector<std::pair<QString, const DataSource *>> sources; // by name, opened by the caller
    std::vector<Variable> variables;                              // the program's, over the template's
    QDateTime now;                                                // Date, Time and Now
    QString baseFolder;                                           // for relative picture files
};

struct LayoutProgress {
    int pass = 1;    // 1 counts the pages for TotalPages, 2 (or the only pass) makes them
    int passes = 1;
    int rowsDone = 0; // master rows over all passes
    int rowsTotal = 0;
    int pages = 0;    // pages finished in the final pass
};

// One layout, advanced in small steps so that a window can show the first pages while the rest are
// still being laid out, show progress and stop it. A report that prints "page X of N" is laid out
// twice: the first pass only counts pages (no primitives), the second makes them.
class LayoutRun {
public:
    explicit LayoutRun(LayoutInput input);
    ~LayoutRun();
    LayoutRun(const LayoutRun &) = delete;
    LayoutRun &operator=(const LayoutRun &) = delete;

    // Lays out about one master row. False once the run is over (done, failed or cancelled).
    bool step();
    void cancel();

    bool finished() const;
    bool failed() const;    // a template or data fault; see error()
    bool cancelled() const;
    QString error() const;  // Turkish, names the object
    LayoutProgress progress() const;

    // The pages of the final pass laid out so far; the whole report once finished() and not failed.
    std::shared_ptr<PreparedReport> result() const;

private:
    std::unique_ptr<LayoutEngine> m_engine;
};

// The whole layout at once: template + data in, pages out. `progress` is called now and then and
// stops the layout by returning false (`error` then says it was cancelled). nullptr on failure.
std::shared_ptr<PreparedReport> layoutReport(LayoutInput input, QString *error,
                                             const std::function<bool(const LayoutProgress &)> &progress = {});

} // namespace zelvio::reportengine
