/*
 * Turns the names a template mentions into preview tables and variables. Collected fields become
 * one table per source, and the remaining names pass two filters, declared variables and
 * built-ins, before they get a text value.
 */
#include "reportengine/sample_data.h"
#include "reportengine/expression.h"
#include "reportengine/template_references.h"

#include <algorithm>

namespace zelvio::reportengine {

SampleData sampleDataFor(const ReportTemplate &report, int rows)
{
    const TemplateReferences refs = collectReferences(report);
    SampleData out;
    for (auto it = refs.fields.begin(); it != refs.fields.end(); ++it) {
        QStringList columns(it.value().begin(), it.value().end());
        columns.sort(Qt::CaseInsensitive);
        auto table = std::make_shared<TableSource>(columns);
        // All columns of a row share one number, so linked fields meet: with 12 rows, a master row
        // holding 2 equals detail rows 4 to 7.
        for (int r = 0; r < rows; ++r)
            table->addRow(std::vector<QVariant>(size_t(columns.size()), QVariant(r / 4 + 1)));
        out.sources.emplace_back(it.key(), std::move(table));
    }
    for (const QString &name : refs.names) {
        const bool declared = std::any_of(report.variables.begin(), report.variables.end(),
                                          [&](const Variable &v) { return v.name.compare(name, Qt::CaseInsensitive) == 0; });
        if (!declared && !builtinByName(name))
            out.variables.push_back({name, quotedText(name)});
    }
    return out;
}

} // namespace zelvio::reportengine
