/*
 * Gathers the data fields and plain names a template uses, without evaluating anything. One walk
 * over variables, pages, bands and objects passes each expression to the parser and files the
 * resulting nodes into a single result. Sources are keyed in lower case, so "FR1" and "fr1" share
 * an entry.
 */
#include "reportengine/template_references.h"
#include "reportengine/expression.h"

namespace zelvio::reportengine {

namespace {

// The nodes come as a flat list, so nested parts need no recursion. Null is skipped, which lets
// callers pass on a parse result or a text segment unchecked.
void collect(const std::shared_ptr<Expression> &e, TemplateReferences &out)
{
    if (!e)
        return;
    for (const ExprNode &n : e->nodes()) {
        if (n.kind == ExprNode::Field)
            out.fields[n.name.toLower()].insert(n.column);
        else if (n.kind == ExprNode::Name)
            out.names.insert(n.name);
    }
}

void collectExpression(const QString &text, TemplateReferences &out)
{
    if (text.trimmed().isEmpty())
        return;
    // The parser's message is dropped; collecting reports no errors.
    QString error;
    collect(Expression::parse(text, &error), out);
}

void collectText(const QString &text, TemplateReferences &out)
{
    QString error;
    for (const TextSegment &s : parseTextTemplate(text, &error))
        collect(s.expression, out);
}

} // namespace

TemplateReferences collectReferences(const ReportTemplate &report)
{
    TemplateReferences out;
    for (const Variable &v : report.variables)
        collectExpression(v.expression, out);
    for (const ReportPage &page : report.pages) {
        // The last master band seen above a detail band on the same page; starting at null keeps
        // one page's master from serving the next.
        const Band *master = nullptr;
        for (const Band &band : page.bands) {
            if (band.kind == BandKind::MasterData)
                master = &band;
            if (band.kind == BandKind::GroupHeader)
                collectExpression(band.condition, out);
            // The lookup alone creates the entry, so a source with no columns in use is still
            // listed.
            if (isDataBand(band.kind) && !band.dataSource.trimmed().isEmpty())
                out.fields[band.dataSource.trimmed().toLower()];
            if (band.kind == BandKind::DetailData && !band.detailField.isEmpty()) {
                out.fields[band.dataSource.trimmed().toLower()].insert(band.detailField);
                // A link reads two sources: the detail field from the band's own, the master field
                // from the master's.
                if (master && !master->dataSource.trimmed().isEmpty())
                    out.fields[master->dataSource.trimmed().toLower()].insert(band.masterField);
            }
            for (const ReportObject &o : band.objects) {
                switch (o.kind) {
                case ObjectKind::Text:
                    if (o.allowExpressions)
                        collectText(o.text, out);
                    break;
                case ObjectKind::Barcode:
                    // The expression wins over the text; an unused text adds no references.
                    if (o.expression.trimmed().isEmpty())
                        collectText(o.text, out);
                    else
                        collectExpression(o.expression, out);
                    break;
                case ObjectKind::Chart:
                    collectExpression(o.category, out);
                    collectExpression(o.value, out);
                    break;
                case ObjectKind::Picture:
                case ObjectKind::Line:
                    break;
                }
            }
        }
    }
    return out;
}

} // namespace zelvio::reportengine
