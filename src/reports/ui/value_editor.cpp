/*
 * Builds the common frame of the value editors and decides when their input reaches the row. A
 * subclass puts its edits on the page and calls updateConfirm when they change; the confirm button
 * goes through confirm, which asks canConfirm, then calls store, then closes the dialog as
 * accepted. The row is held by reference, so it must stay in place while the editor exists.
 */
#include "reports/ui/value_editor.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QValidator>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zelvio::reports {

ValueEditor::ValueEditor(TKolonParam &param, QWidget *parent) : QDialog(parent), m_param(param)
{
    setWindowTitle(QStringLiteral("Filtreler"));
    auto *outer = new QVBoxLayout(this);
    pcSayfa = new QTabWidget(this);
    m_page = new QWidget(pcSayfa);
    m_layout = new QVBoxLayout(m_page);
    pcSayfa->addTab(m_page, param.fieldCaption);
    outer->addWidget(pcSayfa);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnVazgec);
    outer->addLayout(buttons);
    connect(btnTamam, &QPushButton::clicked, this, [this] { confirm(); });
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
}

ValueEditor::~ValueEditor() = default;

bool ValueEditor::Giris()
{
    // canConfirm is pure virtual in this class, so the base constructor cannot set the button's
    // first state; by now the subclass is fully built.
    updateConfirm();
    return exec() == QDialog::Accepted;
}

bool ValueEditor::confirm()
{
    if (!canConfirm())
        return false;
    store();
    accept();
    return true;
}

void ValueEditor::updateConfirm() { btnTamam->setEnabled(canConfirm()); }

void ValueEditor::addRangeEdits(QLineEdit *from, QLineEdit *to, QValidator *numbers)
{
    auto *form = new QFormLayout;
    from->setObjectName(QStringLiteral("eDeger1"));
    to->setObjectName(QStringLiteral("eDeger2"));
    for (QLineEdit *e : {from, to}) {
        if (numbers) {
            e->setValidator(numbers);
            e->setAlignment(Qt::AlignRight);
        }
        // textChanged also fires when code sets a text, so values filled in after this call update
        // the button too.
        connect(e, &QLineEdit::textChanged, this, [this] { updateConfirm(); });
    }
    form->addRow(QStringLiteral("Başlangıç"), from);
    form->addRow(QStringLiteral("Bitiş"), to);
    pageLayout()->addLayout(form);
}

} // namespace zelvio::reports
