#pragma once

#include "reportengine/report_template.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace zelvio::reportengine {

// Reading and writing templates (*.fr3, our own XML; docs/report-format.md describes it).
struct TemplateReadResult {
    std::optional<ReportTemplate> report;
    QString error; // Turkish, names the file and the line when `report` is empty
};

// `fileName` only names the source in messages.
TemplateReadResult readTemplate(const QByteArray &xml, const QString &fileName);
// A missing, unreadable or malformed file gives an error naming it.
TemplateReadResult readTemplateFile(const QString &path);

QByteArray writeTemplate(const ReportTemplate &report);
// Written through a temporary file, so a failed save leaves the old template whole.
bool writeTemplateFile(const ReportTemplate &report, const QString &path, QString *error);

// Checks what the layout relies on: unique object names, group footers with a header, detail
// bands after a master. Empty when the template is sound, else a Turkish reason.
QString validateTemplate(const ReportTemplate &report);

} // namespace zelvio::reportengine
