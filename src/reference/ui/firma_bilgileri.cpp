#include "reference/ui/firma_bilgileri.h"

#include "datastore/dm.h"
#include "session/app_context.h"
#include "session/run_command.h"
#include "ui/form_binding.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zelvio::reference {

TFirma_Bilgileri::TFirma_Bilgileri(session::AppContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TFirma_Bilgileri"));
    setWindowTitle(QStringLiteral("FİRMA BİLGİLERİ"));
    setModal(true);

    m_panel = new QWidget(this);
    auto *form = new QFormLayout(m_panel);
    m_panel->setLayout(form);
    FIRMA_ADI = addBox(QStringLiteral("FIRMA_ADI"), QStringLiteral("MAĞAZA ADI"), 50);
    ADRES = addBox(QStringLiteral("ADRES"), QStringLiteral("ADRES"), 100);
    SEMT = addBox(QStringLiteral("SEMT"), QStringLiteral("SEMT"), 30);
    SEHIR = addBox(QStringLiteral("SEHIR"), QStringLiteral("ŞEHİR"), 30);
    VDAIRE = addBox(QStringLiteral("VDAIRE"), QStringLiteral("V.DAİRE"), 50);
    VNO = addBox(QStringLiteral("VNO"), QStringLiteral("VERGİ NO"), 20);
    TELEFON = addBox(QStringLiteral("TELEFON"), QStringLiteral("TELEFON"), 20);

    btnTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setDefault(true);
    btnVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    btnVazgec->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnVazgec);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    layout->addLayout(buttons);

    connect(btnTamam, &QPushButton::clicked, this, &TFirma_Bilgileri::btnTamamClick);
    connect(btnVazgec, &QPushButton::clicked, this, &TFirma_Bilgileri::btnVazgecClick);
}

QLineEdit *TFirma_Bilgileri::addBox(const QString &field, const QString &caption, int maxLength)
{
    auto *box = new QLineEdit(m_panel);
    box->setObjectName(field);
    box->setProperty("tag", 10);
    box->setMaxLength(maxLength);
    // Wide enough for the value the box takes (an address of a full line, a shop's long name), up to
    // what an old 1024-pixel screen leaves beside the captions; the receipt prints these as typed.
    box->ensurePolished();
    const int wanted = QFontMetrics(box->font()).horizontalAdvance(QString(maxLength, QLatin1Char('D')));
    box->setMinimumWidth(std::clamp(wanted, 160, 640));
    static_cast<QFormLayout *>(m_panel->layout())->addRow(caption, box);
    return box;
}

void TFirma_Bilgileri::ResetForm()
{
    datastore::Dataset &firma = *m_context.dm().mqFirma;
    if (!firma.isOpen())
        firma.open();
    ui::FieldValueReset(m_panel);
    if (firma.recNo() >= 0)
        ui::FieldValueToScreenTransfer(m_panel, firma);
}

int TFirma_Bilgileri::Giris()
{
    datastore::Dataset &firma = *m_context.dm().mqFirma;
    const bool ready = session::runCommand(m_context, [&] {
        if (!firma.isOpen())
            firma.open();
        if (firma.isEditing())
            firma.cancel();
        // Without a row (a database set up by hand) the first save creates it.
        if (firma.isEmpty())
            firma.append();
        else
            firma.edit();
        ResetForm();
    });
    if (!ready)
        return Rejected;
    FIRMA_ADI->setFocus();
    return exec();
}

void TFirma_Bilgileri::btnTamamClick()
{
    datastore::Dataset &firma = *m_context.dm().mqFirma;
    if (!firma.isEditing())
        return;
    const bool saved = session::runCommand(m_context, [&] {
        ui::ScreenToFieldValueTransfer(m_panel, firma);
        firma.post();
    });
    if (saved) {
        accept();
        return;
    }
    // The reason has been shown. A server error leaves the row in editing with what was typed; a
    // row another till changed meanwhile has been read again: its data is shown, ready to edit.
    if (!firma.isEditing()) {
        session::runCommand(m_context, [&] {
            if (firma.isEmpty())
                firma.append();
            else
                firma.edit();
            ResetForm();
        });
    }
}

void TFirma_Bilgileri::btnVazgecClick() { reject(); }

void TFirma_Bilgileri::cancelEdit()
{
    datastore::Dataset &firma = *m_context.dm().mqFirma;
    if (firma.isEditing())
        firma.cancel();
    session::runCommand(m_context, [this] { ResetForm(); });
}

void TFirma_Bilgileri::done(int result)
{
    // Whatever closed the window, the boxes show the stored data again.
    cancelEdit();
    QDialog::done(result);
}

} // namespace zelvio::reference
