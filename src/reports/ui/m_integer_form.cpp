/*
 * Edits a from/to range of whole numbers, loading the row's texts on opening and writing texts and
 * database values back in store(). Database values are kept as digit text, not as numbers.
 */
#include "reports/ui/m_integer_form.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace zelvio::reports {

namespace {

bool isZero(const QString &text) { return text.trimmed().toLongLong() == 0; }

} // namespace

TmIntegerForm::TmIntegerForm(TKolonParam &param, QWidget *parent) : ValueEditor(param, parent)
{
    eDeger1 = new QLineEdit(page());
    eDeger2 = new QLineEdit(page());
    // Eighteen digits fit into a qint64, so a typed number cannot overflow and be taken for 0 by
    // isZero().
    addRangeEdits(eDeger1, eDeger2, new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,18}")), this));
    eDeger1->setText(param.fieldValue1);
    eDeger2->setText(param.fieldValue2);
}

bool TmIntegerForm::canConfirm() const { return !(!isZero(eDeger2->text()) && isZero(eDeger1->text())); }

void TmIntegerForm::store()
{
    const QString from = eDeger1->text().trimmed();
    const QString to = from.isEmpty() || from == u'-' ? QString() : eDeger2->text().trimmed();
    // A lone "-" passes the validator while typing; it is stored as unset.
    const auto clean = [](const QString &t) { return t == u'-' ? QString() : t; };
    m_param.fieldValue1 = clean(from);
    m_param.fieldDBValue1 = clean(from).isEmpty() ? QVariant() : QVariant(clean(from));
    m_param.fieldValue2 = clean(to);
    m_param.fieldDBValue2 = clean(to).isEmpty() ? QVariant() : QVariant(clean(to));
}

} // namespace zelvio::reports
