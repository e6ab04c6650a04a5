/*
 * Collects the filter rows of one run, turns them into query conditions and prints the result
 * through a report template. The caller adds rows with NodeCreate() and sets the public fields;
 * Execute() then calls the caller's query procedure, which is expected to filter its datasets from
 * the rows, and afterwards binds those datasets to the report. The rows also supply the period
 * printed on the page.
 */
#include "reports/rapor_param.h"

#include "datastore/dataset.h"
#include "datastore/dm.h"
#include "reportengine/report.h"
#include "reportengine/report_previewer.h"
#include "session/app_context.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace zelvio::reports {

namespace {

QString dateText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy"));
    // Text passes through unchanged and a null value gives an empty string, which periodText()
    // reads as "no start date".
    return value.toString();
}

} // namespace

TRaporParam::TRaporParam(session::AppContext &context) : m_context(context) {}

TRaporParam::~TRaporParam() = default;

// The returned reference points into m_rows. Adding another row may move the list's storage, so
// finish with the reference before the next NodeCreate().
TKolonParam &TRaporParam::NodeCreate(const QString &fieldCaption, const QString &fieldType, const QString &fieldDBType,
                                     const QString &fieldName, const QList<ListChoice> &lists, bool valueLists,
                                     const QString &browser, bool valModified, const QString &fieldValue1,
                                     const QString &fieldValue2, const QVariant &fieldDBValue1,
                                     const QVariant &fieldDBValue2)
{
    TKolonParam p;
    p.fieldCaption = fieldCaption;
    p.fieldType = fieldType;
    p.fieldDBType = fieldDBType;
    p.fieldName = fieldName;
    p.lists = lists;
    p.valueLists = valueLists;
    p.browser = browser;
    p.valModified = valModified;
    p.fieldValue1 = fieldValue1;
    p.fieldValue2 = fieldValue2;
    p.fieldDBValue1 = fieldDBValue1;
    p.fieldDBValue2 = fieldDBValue2;
    m_rows.append(p);
    return m_rows.last();
}

void TRaporParam::clearValues()
{
    for (TKolonParam &row : m_rows)
        row.clear();
}

FilterConditions TRaporParam::conditions(const QStringList &CaseExceptionList, bool isSubReportQuery) const
{
    // Only builds the conditions and touches no dataset, for a caller that puts them into its SQL
    // itself.
    return buildConditions(m_rows, CaseExceptionList, isSubReportQuery);
}

void TRaporParam::ParametreImport(datastore::Dataset &GetQ, const QStringList &CaseExceptionList)
{
    // The sub-report query is recognised by identity: it has to be the very dataset object the
    // data module points to, not one with the same SQL.
    const bool subReport = &GetQ == m_context.dm().pGetSubQ;
    // The first parameter number is taken from the SQL before it is rewritten. The new text
    // replaces the old one in the dataset, so a second call without resetting the SQL starts from
    // an already filtered query.
    const FilterConditions c = buildConditions(m_rows, CaseExceptionList, subReport, firstFreeParam(GetQ.sql()));
    GetQ.setSql(applyConditions(GetQ.sql(), c));
    for (const QString &name : c.params.names())
        GetQ.params().set(name, c.params.value(name));
}

LookupProc TRaporParam::lookup(const QString &browser) const
{
    const QString b = browser.toLower();
    if (b == QStringLiteral("stok"))
        return StokSecRun;
    if (b == QStringLiteral("cari"))
        return CariSecRun;
    if (b == QStringLiteral("banka"))
        return BankaSecRun;
    return {};
}

// The first row with the period caption decides. A range from 07.05.2023 to 09.05.2023 gives
// "07.05.2023 09.05.2023"; without such a row, or with its start unset, the session's current date
// is printed.
QString TRaporParam::periodText() const
{
    for (const TKolonParam &row : m_rows) {
        if (row.fieldCaption != QString::fromUtf16(kPeriodCaption))
            continue;
        const QString from = dateText(row.fieldDBValue1);
        if (from.isEmpty())
            break;
        return from + u' ' + dateText(row.fieldDBValue2);
    }
    return m_context.session().now().date().toString(QStringLiteral("dd.MM.yyyy"));
}

void TRaporParam::Execute()
{
    // Runs first so that the datasets hold this run's data before they are bound below. It also
    // runs when no template is named, in which case the work ends here.
    if (raporProcRun)
        raporProcRun();
    if (raporDosyaAdi.isEmpty())
        return;
    const QString path = QDir(m_context.programDir()).filePath(QStringLiteral("rapor/") + raporDosyaAdi + QStringLiteral(".fr3"));
    if (!QFileInfo(path).isFile()) {
        m_context.prompter().errorMessage(QString::fromUtf16(kReportNotFound));
        return;
    }
    reportengine::Report report;
    if (!report.load(path)) {
        m_context.prompter().errorMessage(report.lastError());
        return;
    }
    const session::Session &session = m_context.session();
    report.setClock([&session] { return session.now(); });
    const std::pair<const char *, datastore::Dataset *> sources[] = {{"fr1", frQ1}, {"fr2", frQ2}, {"fr3", frQ3}};
    for (const auto &[name, dataset] : sources) {
        // A run may use fewer than three queries; unset ones are not bound.
        if (dataset)
            report.bind(QString::fromLatin1(name), *dataset);
    }
    const std::pair<const char *, QString> texts[] = {{"Memo1", raporAdi}, {"Memo5001", sirketAdi}, {"Memo18", userName}};
    for (const auto &[name, text] : texts) {
        // Templates need not contain each of these objects, so a missing one is skipped.
        if (report.hasObject(QString::fromLatin1(name)))
            report.setText(QString::fromLatin1(name), text);
    }
    if (report.hasObject(QStringLiteral("raporTarih")))
        report.setText(QStringLiteral("raporTarih"), periodText());

    // A run started without a previewer is a fault of the caller, not of the report: it stops at the
    // caller's command boundary instead of showing nothing.
    if (!m_previewer)
        throw std::logic_error("report run without a previewer");
    // The report is a local object and its datasets are released right after this call, so a
    // previewer must be done with both when preview() returns.
    m_previewer->preview(report);
    report.unbindAll();
}

} // namespace zelvio::reports
