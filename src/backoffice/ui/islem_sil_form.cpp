/*
 * Asks which kinds of movement to delete and starts the bulk delete. The check boxes are matched
 * to the values of transactionKinds() purely by position. Confirming collects the ticked kinds,
 * asks once more, runs the purge as one command and closes the dialog only after it succeeded. In
 * the other cases the dialog stays open with the ticks as they were.
 */
#include "backoffice/ui/islem_sil_form.h"

#include "backoffice/transaction_purge.h"
#include "datastore/dm.h"
#include "session/app_context.h"
#include "session/run_command.h"
#include "ui/push_button.h"
#include "util/prompter.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvio::backoffice {

namespace {

const QString kExplanation = QStringLiteral(
    "Bu bölüm aşağıda seçecek olduğunuz işlem türlerine ait tüm işlemlerin silinmesini sağlayacaktır.\n\n"
    "Ürünlerinize ait mevcut stok miktarlarında ise bir değişiklik olmayacaktır.");

} // namespace

TIslemSil_Form::TIslemSil_Form(session::AppContext &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TIslemSil_Form"));
    setWindowTitle(QStringLiteral("TÜM İŞLEMLER"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(kExplanation, this);
    text->setObjectName(QStringLiteral("lblAciklama"));
    text->setWordWrap(true);
    layout->addWidget(text);

    auto *group = new QGroupBox(QStringLiteral("İŞLEM TÜRLERİ"), this);
    auto *boxes = new QVBoxLayout(group);
    // The order must match transactionKinds(), because confirm() pairs the two lists by index:
    // "Alımlar" is at index 2 here, and index 2 there is "Alım". Reordering only one of them would
    // delete the wrong kind of movement.
    const QStringList captions{QStringLiteral("Satışlar"), QStringLiteral("Satış İadeleri"), QStringLiteral("Alımlar"),
                               QStringLiteral("Alım İadeleri")};
    for (const QString &caption : captions) {
        auto *box = new QCheckBox(caption, group);
        boxes->addWidget(box);
        m_kinds << box;
    }
    layout->addWidget(group);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnTamam = ui::makeButton(this, QStringLiteral("btnTamam"), QStringLiteral("&Tamam"));
    btnVazgec = ui::makeButton(this, QStringLiteral("btnVazgec"), QStringLiteral("&Vazgeç"));
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnVazgec);
    layout->addLayout(buttons);
    connect(btnTamam, &QPushButton::clicked, this, &TIslemSil_Form::confirm);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(520);
}

int TIslemSil_Form::Giris()
{
    // The same dialog object can be opened again, so ticks from an earlier opening are cleared;
    // each deletion has to be chosen afresh.
    for (QCheckBox *box : std::as_const(m_kinds))
        box->setChecked(false);
    m_kinds.front()->setFocus();
    return exec();
}

void TIslemSil_Form::confirm()
{
    const QStringList all = transactionKinds();
    QStringList chosen;
    for (int i = 0; i < m_kinds.size(); ++i) {
        // Takes the stored kind from transactionKinds(), not the caption, since purgeTransactions
        // accepts only those values.
        if (m_kinds.at(i)->isChecked())
            chosen << all.at(i);
    }
    // Handled here before the confirmation question, so the user is not asked to approve an empty
    // deletion; purgeTransactions would refuse an empty list with an exception.
    if (chosen.isEmpty()) {
        m_context.prompter().normalMessage(QString::fromUtf16(kPurgeNothingChosenMessage));
        return;
    }
    // Years of history go with one click: asked once more, "Hayır" first.
    if (!m_context.prompter().questionDefaultNo(
            QStringLiteral("Seçilen türlerdeki tüm işlem kayıtları silinecek onaylıyor musunuz?")))
        return;
    // The references captured by the lambda are good for this call, which needs the result before
    // going on. On failure neither the success message nor accept() is reached, so the user can
    // try again or cancel.
    if (!session::runCommand(m_context, [&] { purgeTransactions(m_context.dm().MyCon, chosen); }))
        return;
    m_context.prompter().normalMessage(QString::fromUtf16(kPurgeDoneMessage));
    accept();
}

} // namespace zelvio::backoffice
