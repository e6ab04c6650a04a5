#pragma once

#include "reports/filter_conditions.h"
#include "reports/kolon_param.h"
#include "reports/rapor_services.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace zelvio::datastore {
class Dataset;
}
namespace zelvio::reportengine {
class ReportPreviewer;
}
namespace zelvio::session {
class AppContext;
}

namespace zelvio::reports {

// What a lookup returns: the text for the edit, the chosen record's id, and 6 when a record was chosen.
struct secFV {
    QString value;
    qint64 id = 0;
    int result_no = 0;
};
inline constexpr int kLookupChosen = 6;

// A lookup: (text of the from edit, text of the to edit, the row's column, the result, the asking edit).
using LookupProc = std::function<void(const QString &aValue, const QString &aOtherValue, const QString &aField,
                                      secFV &result, const QString &EditName)>;

inline constexpr const char16_t *kReportNotFound = u"Rapor dosyası bulunamadı.";
inline constexpr const char16_t *kPeriodCaption = u"İŞLEM TARİHİ";

// One report or filter invocation: the caller describes its rows, the filter dialog lets the user fill
// them, and every "Çalıştır" runs the caller's query procedure (which applies the rows to its query
// through ParametreImport or conditions()) and, for a report, shows the template filled from the
// queries. The filter dialog and its editors are handed the run they work for; a new run starts with
// no rows.
class TRaporParam {
public:
    explicit TRaporParam(session::AppContext &context);
    ~TRaporParam();
    TRaporParam(const TRaporParam &) = delete;
    TRaporParam &operator=(const TRaporParam &) = delete;

    QString raporAdi, sirketAdi, raporDosyaAdi, userName;
    datastore::Dataset *frQ1 = nullptr, *frQ2 = nullptr, *frQ3 = nullptr;
    std::function<void()> raporProcRun;
    LookupProc StokSecRun, CariSecRun, BankaSecRun;

    TKolonParam &NodeCreate(const QString &fieldCaption, const QString &fieldType, const QString &fieldDBType,
                            const QString &fieldName, const QList<ListChoice> &lists, bool valueLists,
                            const QString &browser, bool valModified, const QString &fieldValue1,
                            const QString &fieldValue2, const QVariant &fieldDBValue1, const QVariant &fieldDBValue2);
    QList<TKolonParam> &rows() { return m_rows; }
    const QList<TKolonParam> &rows() const { return m_rows; }
    // Every row back to empty (a sort row keeps its lists).
    void clearValues();

    // Adds the conditions of every row not in `CaseExceptionList` to `GetQ`'s SQL and binds their
    // values; the data module's sub-report query keeps its own order.
    void ParametreImport(datastore::Dataset &GetQ, const QStringList &CaseExceptionList);
    FilterConditions conditions(const QStringList &CaseExceptionList, bool isSubReportQuery) const;

    // The caller's query procedure, then the report when the run names a template. Errors propagate
    // to the caller's command boundary; a missing template is shown and nothing more happens.
    void Execute();

    // The lookup for `browser` ("stok", "cari", "banka"); an empty function when the run has none.
    LookupProc lookup(const QString &browser) const;

    // Where the report goes. The run itself has no window: the filter dialog hands it the preview
    // window when nobody else (a test, a caller printing elsewhere) set one.
    void setPreviewer(reportengine::ReportPreviewer *previewer) { m_previewer = previewer; }
    reportengine::ReportPreviewer *previewer() const { return m_previewer; }
    session::AppContext &context() const { return m_context; }

    // Service operations, also used by the editors.
    static QString TarihRotate(const QVariant &value) { return reports::TarihRotate(value); }
    static QString SaatRotate(const QVariant &value) { return reports::SaatRotate(value); }
    static QString formatFloat(util::Money amount) { return reports::formatFloat(amount); }
    static int CompareStringSeKoHako(const QVariant &a, const QVariant &b) { return reports::CompareStringSeKoHako(a, b); }
    static int StringToCaseSelect(const QString &text, const QStringList &list) { return reports::StringToCaseSelect(text, list); }

private:
    QString periodText() const;

    session::AppContext &m_context;
    QList<TKolonParam> m_rows;
    reportengine::ReportPreviewer *m_previewer = nullptr;
};

} // namespace zelvio::reports
