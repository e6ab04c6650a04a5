/*
 * Keeps one report's template, variables and data sources and turns them into prepared pages to
 * print or export. Changing the template, a variable or a binding drops the pages through
 * changed(), and print() and exportPdf() prepare again when there are none. prepare() and
 * startPreparation() share startInput(): the first lays out everything and keeps the pages, the
 * second hands the run to the caller, who gives the pages back through adopt().
 */
#include "reportengine/report.h"
#include "reportengine/dataset_source.h"
#include "reportengine/expression.h"
#include "reportengine/template_xml.h"

#include <QFileInfo>

namespace zelvio::reportengine {

Report::Report() : m_clock(&QDateTime::currentDateTime) {}
Report::~Report() = default;

// The constant false lets a bool method store its message and leave in one statement.
bool Report::fail(const QString &message)
{
    m_error = message;
    return false;
}

bool Report::load(const QString &path)
{
    TemplateReadResult r = readTemplateFile(path);
    if (!r.report) {
        // The empty template and the stored error work together: a print() after a failed load
        // finds m_loaded false in startInput() and reports this load error again instead of the
        // general message.
        m_template = ReportTemplate{};
        m_loaded = false;
        m_fileName = path;
        changed();
        return fail(r.error);
    }
    setTemplate(std::move(*r.report), path);
    // setTemplate() leaves the base folder alone, so only this path moves it; loadFromXml() keeps
    // whichever folder was set before.
    m_baseFolder = QFileInfo(path).absolutePath();
    return true;
}

bool Report::loadFromXml(const QByteArray &xml, const QString &name)
{
    TemplateReadResult r = readTemplate(xml, name);
    if (!r.report) {
        m_template = ReportTemplate{};
        m_loaded = false;
        changed();
        return fail(r.error);
    }
    setTemplate(std::move(*r.report), name);
    return true;
}

void Report::setTemplate(ReportTemplate report, const QString &fileName)
{
    m_template = std::move(report);
    m_fileName = fileName;
    m_loaded = true;
    m_error.clear();
    changed();
}

// The pages go at the lookup, not at the write. To change an object after a later prepare(), look
// it up again; writing through a kept pointer would leave the old pages in use.
ReportObject *Report::findObject(const QString &name)
{
    changed(); // the caller may change what it finds
    return m_template.findObject(name);
}

bool Report::setText(const QString &objectName, const QString &text)
{
    ReportObject *o = m_template.findObject(objectName);
    if (!o || o->kind != ObjectKind::Text)
        return false;
    // A company name or product name is data, not template: "[" in it must print as "[".
    o->text = text;
    o->allowExpressions = false;
    changed();
    return true;
}

// Pages are dropped only on a hit, so a barcode setter for an object the template lacks returns
// false and keeps what is prepared.
ReportObject *Report::findBarcode(const QString &name)
{
    ReportObject *o = m_template.findObject(name);
    if (!o || o->kind != ObjectKind::Barcode)
        return nullptr;
    changed();
    return o;
}

bool Report::setBarcodeText(const QString &objectName, const QString &text)
{
    ReportObject *o = findBarcode(objectName);
    if (o)
        o->text = text;
    return o;
}

bool Report::setBarcodeExpression(const QString &objectName, const QString &expression)
{
    ReportObject *o = findBarcode(objectName);
    if (o)
        o->expression = expression;
    return o;
}

bool Report::setBarcodeSymbology(const QString &objectName, Symbology symbology)
{
    ReportObject *o = findBarcode(objectName);
    if (o)
        o->symbology = symbology;
    return o;
}

bool Report::setBarcodeCheckDigit(const QString &objectName, bool compute)
{
    ReportObject *o = findBarcode(objectName);
    if (o)
        o->checkDigit = compute;
    return o;
}

// Names match without regard to case. Setting "DOLAR" and then "dolar" leaves one entry, with the
// first spelling and the second expression.
void Report::setVariable(const QString &name, const QString &expression)
{
    changed();
    for (Variable &v : m_variables) {
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) {
            v.expression = expression;
            return;
        }
    }
    m_variables.push_back({name, expression});
}

QString Report::quoted(const QString &text) { return quotedText(text); }

void Report::bind(const QString &name, datastore::Dataset &dataset) { bind(name, std::make_shared<DatasetSource>(dataset)); }

void Report::bind(const QString &name, const datastore::MemTable &table) { bind(name, std::make_shared<MemTableSource>(table)); }

// Rebinding a name replaces its source in place. A null source stays in the list but is skipped by
// startInput(), so the layout sees no data under that name.
void Report::bind(const QString &name, std::shared_ptr<DataSource> source)
{
    changed();
    for (auto &[n, s] : m_sources) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            s = std::move(source);
            return;
        }
    }
    m_sources.emplace_back(name, std::move(source));
}

void Report::unbindAll()
{
    changed();
    m_sources.clear();
}

// The template and variables are copied, so later changes to the report do not reach a run already
// started. The sources go in as raw pointers that m_sources keeps alive: do not rebind or unbind
// them until a run from startPreparation() is over.
bool Report::startInput(LayoutInput &input)
{
    m_cancelled = false;
    if (!m_loaded)
        return fail(m_error.isEmpty() ? QStringLiteral("Rapor şablonu yüklenmedi.") : m_error);
    if (m_template.pages.empty())
        return fail(QStringLiteral("Rapor şablonunda sayfa yok: %1").arg(m_fileName));
    // Validation comes before the loop below, so no source is opened for a template that cannot be
    // laid out.
    const QString invalid = validateTemplate(m_template);
    if (!invalid.isEmpty())
        return fail(QStringLiteral("Rapor şablonu hatalı: %1: %2").arg(m_fileName, invalid));
    input.report = m_template;
    input.variables = m_variables;
    input.now = m_clock ? m_clock() : QDateTime();
    input.baseFolder = m_baseFolder;
    for (auto &[name, source] : m_sources) {
        if (!source)
            continue;
        source->open();
        input.sources.emplace_back(name, source.get());
    }
    return true;
}

std::unique_ptr<LayoutRun> Report::startPreparation()
{
    LayoutInput input;
    if (!startInput(input))
        return nullptr;
    auto run = std::make_unique<LayoutRun>(std::move(input));
    // A run can have failed by the time it is constructed; the caller then gets nullptr and the
    // message rather than a dead run.
    if (run->failed()) {
        fail(run->error());
        return nullptr;
    }
    m_error.clear();
    return run;
}

bool Report::prepare(const Progress &progress)
{
    // Dropped up front, so a failed or stopped layout leaves no older pages for print() to pick
    // up.
    m_prepared.reset();
    LayoutInput input;
    if (!startInput(input))
        return false;
    QString error;
    auto result = layoutReport(std::move(input), &error, [&](const LayoutProgress &p) {
        if (progress && !progress(p)) {
            // A stopped layout also ends as a failure with a message; this flag is what tells the
            // two apart.
            m_cancelled = true;
            return false;
        }
        return true;
    });
    if (!result)
        return fail(error);
    m_error.clear();
    m_prepared = std::move(result);
    return true;
}

bool Report::print()
{
    if (!m_prepared && !prepare())
        return false;
    // Works on a copy, so a template that asks for the dialog does not switch it on in the
    // program's own options.
    PrintOptions options = m_print;
    options.showDialog = options.showDialog || m_template.printDialog;
    QString error;
    if (printReport(*m_prepared, options, m_printDialog, &error) == PrintOutcome::Failed)
        return fail(error);
    return true;
}

bool Report::exportPdf(const QString &path)
{
    if (!m_prepared && !prepare())
        return false;
    QString error;
    // The qualified name is needed: inside the class, plain exportPdf means this member.
    if (!reportengine::exportPdf(*m_prepared, path, &error))
        return fail(error);
    return true;
}

} // namespace zelvio::reportengine
