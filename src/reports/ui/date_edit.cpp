/*
 * Keeps a typed date either well formed or empty: the validator lets partial typing through, and
 * losing focus rewrites "7.5.2023" as "07.05.2023" and empties "31.02.2023".
 */
#include "reports/ui/date_edit.h"

#include "reports/rapor_services.h"

#include <QRegularExpressionValidator>

namespace zelvio::reports {

DateEdit::DateEdit(QWidget *parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}(\\.[0-9]{0,2}(\\.[0-9]{0,4})?)?")), this));
}

QDate DateEdit::date() const
{
    const auto dt = readDateTime(text());
    return dt ? dt->date() : QDate();
}

void DateEdit::setDate(const QDate &date) { setText(date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString()); }

void DateEdit::normalize() { setDate(date()); }

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    // Done before the base handler, so that editingFinished listeners already see the rewritten
    // text.
    normalize();
    QLineEdit::focusOutEvent(event);
}

} // namespace zelvio::reports
