/*
 * Edits the whole-number from/to range of one filter row. The constructor copies the row's texts
 * into two edits, each text change asks again whether confirming is allowed, and store() writes
 * texts and database values back.
 */
#include "reports/m_integer_form.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zelvio::reports {

namespace {

// Empty text and a lone "-" fail to parse and give 0, so they count as zero too.
bool isZero(const QString &text) { return text.trimmed().toLongLong() == 0; }

} // namespace

TmIntegerForm::TmIntegerForm(TKolonParam &param, QWidget *parent) : ValueEditor(param, parent)
{
    auto *form = new QFormLayout;
    eDeger1 = new QLineEdit(page());
    eDeger1->setObjectName(QStringLiteral("eDeger1"));
    eDeger2 = new QLineEdit(page());
    eDeger2->setObjectName(QStringLiteral("eDeger2"));
    auto *validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,18}")), this);
    for (QLineEdit *e : {eDeger1, eDeger2}) {
        e->setValidator(validator);
        e->setAlignment(Qt::AlignRight);
        connect(e, &QLineEdit::textChanged, this, [this] { updateConfirm(); });
    }
    form->addRow(QStringLiteral("Başlangıç"), eDeger1);
    form->addRow(QStringLiteral("Bitiş"), eDeger2);
    pageLayout()->addLayout(form);
    eDeger1->setText(param.fieldValue1);
    eDeger2->setText(param.fieldValue2);
}

// A start of 0 or nothing with an end of 5 is refused; 0 to 0 and two empty edits pass.
bool TmIntegerForm::canConfirm() const { return !(!isZero(eDeger2->text()) && isZero(eDeger1->text())); }

void TmIntegerForm::store()
{
    const QString from = eDeger1->text().trimmed();
    // A start without digits drops the end as well, so an end is never stored alone.
    const QString to = from.isEmpty() || from == u'-' ? QString() : eDeger2->text().trimmed();
    const auto clean = [](const QString &t) { return t == u'-' ? QString() : t; };
    m_param.fieldValue1 = clean(from);
    m_param.fieldDBValue1 = clean(from).isEmpty() ? QVariant() : QVariant(clean(from));
    m_param.fieldValue2 = clean(to);
    m_param.fieldDBValue2 = clean(to).isEmpty() ? QVariant() : QVariant(clean(to));
}

} // namespace zelvio::reports
