#pragma once

#include "reportengine/data_source.h"
#include "reportengine/report_template.h"

#include <memory>
#include <utility>
#include <vector>

namespace zelvio::reportengine {

// Stand-in data for previewing a template without the program's queries (the designer): a table
// for each data source the template reads, with the columns it uses and `rows` rows of whole
// numbers (1, 1, 1, 1, 2, 2 …: numbers fit sums and formats, repeats make groups), and a quoted
// text for every name that is neither a declared variable nor a built-in value.
struct SampleData {
    std::vector<std::pair<QString, std::shared_ptr<DataSource>>> sources;
    std::vector<Variable> variables;
};

SampleData sampleDataFor(const ReportTemplate &report, int rows = 12);

} // namespace zelvio::reportengine
