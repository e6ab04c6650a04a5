/*
 * Finds objects, bands and variables in a template by name and converts band and object kinds to
 * and from their text names. Searches by name ignore case and stop at the first match, so a later
 * duplicate is never reached. They return pointers into the template itself, or null, and such a
 * pointer holds only as long as the element stays where it is.
 */
#include "reportengine/report_template.h"

namespace zelvio::reportengine {

namespace {

struct KindName {
    BandKind kind;
    const char *name;
};

// Both band conversions read this table, so a new kind needs one entry here; without it the kind
// has an empty name and cannot be read back.
constexpr KindName kBandKinds[] = {
    {BandKind::ReportTitle, "reportTitle"},   {BandKind::PageHeader, "pageHeader"},
    {BandKind::GroupHeader, "groupHeader"},   {BandKind::MasterData, "masterData"},
    {BandKind::DetailData, "detailData"},     {BandKind::GroupFooter, "groupFooter"},
    {BandKind::ReportSummary, "reportSummary"}, {BandKind::PageFooter, "pageFooter"},
};

// T carries the constness: the const overload passes a const type and const pages, so one body
// serves both.
template <typename T, typename Pages>
T *findObjectIn(Pages &pages, const QString &name)
{
    for (auto &page : pages) {
        for (auto &band : page.bands) {
            for (auto &object : band.objects) {
                if (object.name.compare(name, Qt::CaseInsensitive) == 0)
                    return &object;
            }
        }
    }
    return nullptr;
}

// An empty name is compared like any other and finds the first unnamed band.
template <typename T, typename Pages>
T *findBandIn(Pages &pages, const QString &name)
{
    for (auto &page : pages) {
        for (auto &band : page.bands) {
            if (band.name.compare(name, Qt::CaseInsensitive) == 0)
                return &band;
        }
    }
    return nullptr;
}

} // namespace

ReportObject *ReportTemplate::findObject(const QString &name) { return findObjectIn<ReportObject>(pages, name); }
const ReportObject *ReportTemplate::findObject(const QString &name) const
{
    return findObjectIn<const ReportObject>(pages, name);
}
Band *ReportTemplate::findBand(const QString &name) { return findBandIn<Band>(pages, name); }
const Band *ReportTemplate::findBand(const QString &name) const { return findBandIn<const Band>(pages, name); }

Variable *ReportTemplate::findVariable(const QString &name)
{
    for (auto &v : variables) {
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    }
    return nullptr;
}

QString bandKindName(BandKind kind)
{
    for (const auto &k : kBandKinds) {
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    }
    return QString();
}

// On an unknown name *kind is left untouched, so look at the result before using it.
bool bandKindFromName(const QString &name, BandKind *kind)
{
    for (const auto &k : kBandKinds) {
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) {
            *kind = k.kind;
            return true;
        }
    }
    return false;
}

QString objectKindName(ObjectKind kind)
{
    // Having no default lets the compiler warn when a kind is missing; the return below covers
    // values outside the enumerators.
    switch (kind) {
    case ObjectKind::Text:
        return QStringLiteral("text");
    case ObjectKind::Barcode:
        return QStringLiteral("barcode");
    case ObjectKind::Picture:
        return QStringLiteral("picture");
    case ObjectKind::Line:
        return QStringLiteral("line");
    case ObjectKind::Chart:
        return QStringLiteral("chart");
    }
    return QString();
}

// Compares with the output of objectKindName(), so the two directions cannot disagree, but a new
// kind must also join this list. Unlike band names, case counts: "text" matches, "Text" does not.
bool objectKindFromName(const QString &name, ObjectKind *kind)
{
    for (ObjectKind k : {ObjectKind::Text, ObjectKind::Barcode, ObjectKind::Picture, ObjectKind::Line, ObjectKind::Chart}) {
        if (name == objectKindName(k)) {
            *kind = k;
            return true;
        }
    }
    return false;
}

bool isDataBand(BandKind kind) { return kind == BandKind::MasterData || kind == BandKind::DetailData; }

// An unnamed master band comes out as "masterData".
QString describe(const Band &band) { return band.name.isEmpty() ? bandKindName(band.kind) : band.name; }

} // namespace zelvio::reportengine
