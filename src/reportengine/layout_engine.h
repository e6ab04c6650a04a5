#pragma once

#include "reportengine/barcode_renderer.h"
#include "reportengine/compiled_report.h"
#include "reportengine/layout_run.h"
#include "reportengine/text_measurer.h"

#include <QRectF>
#include <memory>
#include <vector>

namespace zelvio::reportengine {

// The layout itself: walks the bound template over its data, band by band, and cuts the result into
// pages. Kept behind LayoutRun so that callers see only steps, progress and pages.
class LayoutEngine : public EvalContext {
public:
    explicit LayoutEngine(LayoutInput input);

    bool step();
    void cancel();

    bool finished() const { return m_done; }
    bool failed() const { return m_done && !m_error.isEmpty() && !m_cancelled; }
    bool cancelled() const { return m_cancelled; }
    QString error() const { return m_error; }
    LayoutProgress progress() const;
    std::shared_ptr<PreparedReport> result() const { return m_result; }

    Value field(int source, int column) const override;
    Value variable(int index) const override;
    Value builtin(Builtin which) const override;
    Value aggregate(int slot) const override;

private:
    enum class Phase { StartPass, StartSection, ChainStart, ChainRow, Summary, EndPass };

    void fail(const QString &message);
    void startPass();
    void startChain();
    void processRow();
    void positionMaster(int row);
    Value groupValue(int header) const;

    void openPage();
    void closePage();
    void placeBand(int band, bool newPage);
    void feed(const CompiledBand &band);
    void resetOwned(const CompiledBand &band);

    float renderBand(const CompiledBand &band);
    float renderObject(const CompiledObject &object, const QRectF &box);
    QString objectText(const CompiledObject &object, bool formatted) const;
    void addFrame(const ReportObject &object, const QRectF &box);
    void addFill(const ReportObject &object, const QRectF &box);

    LayoutInput m_input;
    TextMeasurer m_measurer;
    BarcodeRenderer m_barcodes{m_measurer};
    CompiledReport m_compiled;
    std::shared_ptr<PreparedReport> m_result = std::make_shared<PreparedReport>();
    std::vector<DataCursor> m_cursors;

    Phase m_phase = Phase::StartPass;
    bool m_done = false;
    bool m_cancelled = false;
    QString m_error;
    int m_pass = 1;
    int m_passes = 1;
    bool m_emit = true; // false while counting pages
    int m_rowsDone = 0;
    int m_rowsPerPass = 0;

    // Where the walk stands.
    int m_section = 0;
    CompiledPage *m_page = nullptr;
    int m_chain = 0;
    int m_row = 0;
    int m_rowCount = 0;
    std::vector<Value> m_groupValues;
    std::int64_t m_line = 0;
    QString m_object; // the object being evaluated, for messages

    // The page being filled.
    PreparedPage m_current;
    bool m_pageOpen = false;
    bool m_pageHasContent = false;
    int m_pageNo = 0;
    int m_pageInSection = 0;
    int m_totalPages = 0;
    float m_y = 0;
    float m_bottom = 0;   // lowest y a band may reach (above the page footer)
    float m_freshTop = 0; // where bands start on a page after the first
    std::vector<PageItem> m_scratch;
};

} // namespace zelvio::reportengine
