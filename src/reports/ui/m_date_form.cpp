/*
 * Edits a from/to pair of dates and writes each back as shown text and as database value.
 * canConfirm() looks at the raw texts, while store() normalizes them first and drops the end when
 * the start turns out to be no date.
 */
#include "reports/ui/m_date_form.h"

#include "reports/ui/date_edit.h"
#include "reports/rapor_services.h"


namespace zelvio::reports {

TmDateForm::TmDateForm(TKolonParam &param, QWidget *parent) : ValueEditor(param, parent)
{
    eDeger1 = new DateEdit(page());
    eDeger2 = new DateEdit(page());
    addRangeEdits(eDeger1, eDeger2);
    eDeger1->setText(param.fieldValue1);
    eDeger2->setText(param.fieldValue2);
}

bool TmDateForm::canConfirm() const { return !(eDeger1->text().isEmpty() && !eDeger2->text().isEmpty()); }

void TmDateForm::store()
{
    eDeger1->normalize();
    eDeger2->normalize();
    const QDate from = eDeger1->date();
    const QDate to = from.isValid() ? eDeger2->date() : QDate();
    // A string column receives the "dd.MM.yyyy" text as its value, other column types a QDate.
    const bool dates = !m_param.isDBType(QStringLiteral("string"));
    auto set = [&](QString &v, QVariant &d, const QDate &date) {
        v = date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
        d = v.isEmpty() ? QVariant() : (dates ? QVariant(date) : QVariant(v));
    };
    set(m_param.fieldValue1, m_param.fieldDBValue1, from);
    set(m_param.fieldValue2, m_param.fieldDBValue2, to);
}

} // namespace zelvio::reports
