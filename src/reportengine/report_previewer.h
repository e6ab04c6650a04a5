#pragma once

namespace zelvio::reportengine {

class Report;

// Shows a report on screen (the preview window in the program, a recording stub in tests), so that
// code below the windows can offer a preview without knowing about widgets.
class ReportPreviewer {
public:
    virtual ~ReportPreviewer() = default;
    // Prepares and shows `report` modally; printing from there is the user's choice. Failures are
    // shown to the user by the previewer.
    virtual void preview(Report &report) = 0;
};

} // namespace zelvio::reportengine
