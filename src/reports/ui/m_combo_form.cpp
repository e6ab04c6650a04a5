/*
 * Lets the user pick a sort criterion by caption and stores the sort column at the same position.
 * The captions come from the row's fieldValue2, so store() leaves that field alone, and they must
 * run in the same order as sortColumns().
 */
#include "reports/ui/m_combo_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace zelvio::reports {

QStringList TmComboForm::captions(const TKolonParam &param)
{
    QStringList out;
    for (QString caption : param.fieldValue2.split(u'|', Qt::SkipEmptyParts)) {
        caption = caption.trimmed();
        // The size check keeps a single quote character from counting as both opening and closing
        // quote.
        if (caption.size() >= 2 && caption.startsWith(u'"') && caption.endsWith(u'"'))
            caption = caption.mid(1, caption.size() - 2);
        out << caption;
    }
    return out;
}

TmComboForm::TmComboForm(TKolonParam &param, QWidget *parent) : ValueEditor(param, parent)
{
    auto *form = new QFormLayout;
    cbKriter = new QComboBox(page());
    cbKriter->setObjectName(QStringLiteral("cbKriter"));
    cbKriter->addItems(captions(param));
    // An unknown or empty caption gives index -1: nothing is selected and canConfirm() refuses.
    cbKriter->setCurrentIndex(cbKriter->findText(param.fieldValue1));
    form->addRow(QStringLiteral("Sıralama Kriteri"), cbKriter);
    pageLayout()->addLayout(form);
    connect(cbKriter, &QComboBox::currentIndexChanged, this, [this] { updateConfirm(); });
}

bool TmComboForm::canConfirm() const { return cbKriter->currentIndex() >= 0; }

void TmComboForm::store()
{
    const int i = cbKriter->currentIndex();
    const QStringList cols = m_param.sortColumns();
    m_param.fieldValue1 = cbKriter->currentText();
    // Only the upper bound is tested here; -1 is the case canConfirm() excludes.
    m_param.fieldDBValue1 = i < cols.size() ? QVariant(cols[i]) : QVariant();
}

} // namespace zelvio::reports
