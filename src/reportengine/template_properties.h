#pragma once

#include "reportengine/report_template.h"

#include <QList>
#include <QString>

namespace zelvio::reportengine {

// The properties of pages, bands and objects as name/text pairs: the attributes of the XML file and
// the rows of the designer's property table, from one list so that the two never disagree.
struct Property {
    QString name;
    QString value;
    bool isDefault = false;
};

// Every property that applies to the object's kind, in a fixed order ("name", position, then the
// kind's own). "text" of text and barcode objects is the element's content in the file.
QList<Property> objectProperties(const ReportObject &object);
QList<Property> bandProperties(const Band &band);
QList<Property> pageProperties(const ReportPage &page);
QList<Property> reportProperties(const ReportTemplate &report);

// Sets one property from its text. False with a Turkish reason in `error` for an unknown property or
// a value of the wrong form; the target is then unchanged.
bool setObjectProperty(ReportObject &object, const QString &name, const QString &value, QString *error);
bool setBandProperty(Band &band, const QString &name, const QString &value, QString *error);
bool setPageProperty(ReportPage &page, const QString &name, const QString &value, QString *error);
bool setReportProperty(ReportTemplate &report, const QString &name, const QString &value, QString *error);

// Lengths and sizes as written into templates: a point as decimal mark, no trailing zeros.
QString lengthText(double value);

} // namespace zelvio::reportengine
