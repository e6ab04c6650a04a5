/*
 * Edits a from/to pair of moments, each split into a date edit and a time edit. The stored text is
 * parsed into the two parts on opening and joined again by store(). The date decides whether a
 * moment is set at all; a time without a date is ignored.
 */
#include "reports/ui/m_datetime_form.h"

#include "reports/ui/date_edit.h"
#include "reports/rapor_services.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace zelvio::reports {

namespace {

// Has to stay a form that readDateTime() accepts, because fill() parses the stored text when the
// row is opened again.
const QString kShownForm = QStringLiteral("dd.MM.yyyy HH:mm:ss");

// A text that is no date leaves the date empty and the time at midnight.
void fill(DateEdit *date, QTimeEdit *time, const QString &stored)
{
    const auto dt = readDateTime(stored);
    date->setDate(dt ? dt->date() : QDate());
    time->setTime(dt ? dt->time() : QTime(0, 0));
}

} // namespace

TmDateTimeForm::TmDateTimeForm(TKolonParam &param, QWidget *parent) : ValueEditor(param, parent)
{
    auto *grid = new QGridLayout;
    eTarih1 = new DateEdit(page());
    eTarih1->setObjectName(QStringLiteral("eTarih1"));
    eTarih2 = new DateEdit(page());
    eTarih2->setObjectName(QStringLiteral("eTarih2"));
    eSaat1 = new QTimeEdit(page());
    eSaat2 = new QTimeEdit(page());
    for (QTimeEdit *t : {eSaat1, eSaat2})
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // Only the date edits are watched, since canConfirm() does not look at the times.
    for (DateEdit *e : {eTarih1, eTarih2})
        connect(e, &QLineEdit::textChanged, this, [this] { updateConfirm(); });
    grid->addWidget(new QLabel(QStringLiteral("Başlangıç"), page()), 0, 0);
    grid->addWidget(eTarih1, 0, 1);
    grid->addWidget(eSaat1, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Bitiş"), page()), 1, 0);
    grid->addWidget(eTarih2, 1, 1);
    grid->addWidget(eSaat2, 1, 2);
    pageLayout()->addLayout(grid);
    fill(eTarih1, eSaat1, param.fieldValue1);
    fill(eTarih2, eSaat2, param.fieldValue2);
}

bool TmDateTimeForm::canConfirm() const { return !(eTarih1->text().isEmpty() && !eTarih2->text().isEmpty()); }

void TmDateTimeForm::store()
{
    eTarih1->normalize();
    eTarih2->normalize();
    auto set = [](QString &v, QVariant &d, const QDate &date, const QTime &time) {
        const QDateTime moment(date, time);
        v = date.isValid() ? moment.toString(kShownForm) : QString();
        d = date.isValid() ? QVariant(moment) : QVariant();
    };
    // Read after normalize(), so an incomplete start such as "07.05" is already empty here and
    // takes the end with it.
    const QDate from = eTarih1->date();
    set(m_param.fieldValue1, m_param.fieldDBValue1, from, eSaat1->time());
    set(m_param.fieldValue2, m_param.fieldDBValue2, from.isValid() ? eTarih2->date() : QDate(), eSaat2->time());
}

} // namespace zelvio::reports
