#pragma once

#include "reportengine/report_template.h"

#include <QString>
#include <vector>

namespace zelvio::reportengine {

// How the flat band list of a page hangs together. A master data band takes the group headers
// written before it (outermost first) and the detail bands and group footers written after it; the
// first footer closes the innermost group. Title, summary and the page header and footer may stand
// anywhere in the list.
struct DataChain {
    std::vector<int> groupHeaders; // band indices, outermost first
    int master = -1;
    std::vector<int> details;
    std::vector<int> groupFooters; // innermost first: groupFooters[k] closes groupHeaders[size - 1 - k]
};

struct PageStructure {
    int title = -1;
    int pageHeader = -1;
    int pageFooter = -1;
    int summary = -1;
    std::vector<DataChain> chains;
};

// Empty `error` when the page is well formed; otherwise a Turkish reason naming the band.
PageStructure analysePage(const ReportPage &page, QString *error);

} // namespace zelvio::reportengine
