/*
 * Runs the VAT rate list on the shared list window, where rates can be added and changed but not
 * deleted. The constructor creates the boxes and columns, writeRow() saves a row through
 * saveRenaming() with the VAT rename rule, and updateOwnModes() keeps the delete button out of
 * use.
 */
#include "reference/ui/kdv_form.h"
#include "reference/product_rename.h"
#include "reference/reference_texts.h"

#include "datastore/dm.h"
#include "session/app_context.h"
#include "ui/data_grid.h"
#include "ui/form_binding.h"

#include <QAbstractItemModel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace zelvio::reference {

TKDV_Form::TKDV_Form(session::AppContext &context, QWidget *parent)
    : ui::ListWindow(context, *context.dm().mqKdv, QStringLiteral("TKDV_Form"), QStringLiteral("KDV ORAN"), parent)
{
    resize(560, 380);
    btnEkle->setText(QStringLiteral("Kdv Ekle"));
    btnDuzelt->setText(QStringLiteral("Kdv Düzelt"));
    btnSil->hide();

    KDV_ORAN = addNumberBox(QStringLiteral("KDV_ORAN"), QStringLiteral("KDV ORAN %"), QStringLiteral("(0 - 100)"), 100);
    KDV_ACIKLAMA = addTextBox(QStringLiteral("KDV_ACIKLAMA"), QStringLiteral("KDV AÇIKLAMA"), 50);
    // KDV_ORAN is a whole number, so the grid shows it without decimals.
    setColumns({{QStringLiteral("KDV_ORAN"), QStringLiteral("KDV %")},
                {QStringLiteral("KDV_ACIKLAMA"), QStringLiteral("Kdv Açıklaması")}});
    // Called from this body because a call made while ListWindow is being constructed could not
    // reach this class's updateOwnModes().
    updateModes();
}

void TKDV_Form::writeRow()
{
    // The boxes go into the dataset first, because saveRenaming() is given the dataset and not the
    // boxes.
    ui::ScreenToFieldValueTransfer(PanelData, dataset());
    saveRenaming(dataset().connection(), dataset(), vatRename());
}

QString TKDV_Form::deleteRefusal() const { return text::vatNotDeletable(); }

void TKDV_Form::updateOwnModes(Mode mode, bool hasRow)
{
    Q_UNUSED(mode)
    Q_UNUSED(hasRow)
    // The Del key of the grid clicks this button; it must find it disabled.
    btnSil->setEnabled(false);
    // Repeats the constructor's hide(), in case shared code has shown the button since.
    btnSil->setVisible(false);
}

} // namespace zelvio::reference
