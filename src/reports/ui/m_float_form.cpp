/*
 * Edits a from/to range of amounts in which zero means "not set". Texts are parsed to Money for
 * each check and on storing; the row then gets a display text with two decimals and a plain number
 * text for the database.
 */
#include "reports/ui/m_float_form.h"

#include "reports/rapor_services.h"
#include "util/fixed_point.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace zelvio::reports {

namespace {

// Text that parseDisplay() rejects counts as zero, so half-typed input does not throw out of
// canConfirm().
util::Money amountOf(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    try {
        return util::Money::parseDisplay(text);
    } catch (const std::exception &) {
        return {};
    }
}

QString shown(util::Money amount) { return amount.truncated(2).toDisplay(2); }

} // namespace

TmFloatForm::TmFloatForm(TKolonParam &param, QWidget *parent) : ValueEditor(param, parent)
{
    eDeger1 = new QLineEdit(page());
    eDeger2 = new QLineEdit(page());
    addRangeEdits(eDeger1, eDeger2,
                  new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.]*(,[0-9]{0,2})?")), this));
    eDeger1->setText(param.fieldValue1.isEmpty() ? shown({}) : param.fieldValue1);
    eDeger2->setText(param.fieldValue2.isEmpty() ? shown({}) : param.fieldValue2);
}

bool TmFloatForm::canConfirm() const
{
    // An end of 5,00 with a start of 0,00 is refused; two zeros pass and clear the row.
    return !(amountOf(eDeger2->text()) != util::Money() && amountOf(eDeger1->text()) == util::Money());
}

void TmFloatForm::store()
{
    // Truncated before the zero tests, so the stored amount is the one shown.
    const util::Money from = amountOf(eDeger1->text()).truncated(2);
    const util::Money to = amountOf(eDeger2->text()).truncated(2);
    const bool hasFrom = from != util::Money();
    const bool hasTo = hasFrom && to != util::Money();
    m_param.fieldValue1 = hasFrom ? shown(from) : QString();
    m_param.fieldDBValue1 = hasFrom ? QVariant(formatFloat(from)) : QVariant();
    m_param.fieldValue2 = hasTo ? shown(to) : QString();
    m_param.fieldDBValue2 = hasTo ? QVariant(formatFloat(to)) : QVariant();
}

} // namespace zelvio::reports
