#pragma once

#include "reportengine/report_template.h"

#include <QMap>
#include <QSet>
#include <QString>

namespace zelvio::reportengine {

// The data fields and names a template's expressions use: what the designer needs to invent sample
// data for a preview without the program's queries. Names are as written; data source names in
// lower case. Expressions that do not parse are skipped (the layout reports them).
struct TemplateReferences {
    QMap<QString, QSet<QString>> fields; // data source -> columns
    QSet<QString> names;                 // variables and built-in values
};

TemplateReferences collectReferences(const ReportTemplate &report);

} // namespace zelvio::reportengine
