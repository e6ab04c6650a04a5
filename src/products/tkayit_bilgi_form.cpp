/*
 * Shows who inserted and who last changed a row, in two groups of three labels. The constructor
 * builds the empty window; fill reads the audit columns through auditLine and writes the labels;
 * Giris fills first and then runs the dialog. The dataset is only read, and no reference to it is
 * kept after the call.
 */
#include "products/tkayit_bilgi_form.h"

#include "datastore/dataset.h"
#include "products/catalogue_rules.h"
#include "products/catalogue_texts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvio::products {

namespace {

QLabel *valueLabel(QWidget *parent, const QString &name)
{
    // The parent owns the label, so nothing here deletes it.
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(160);
    return label;
}

QVariant audit(datastore::Dataset &q, const QString &field)
{
    // A closed query, no current row or a table lacking the column all give an empty value instead
    // of a failed read. The checks run left to right, so value() is reached only when all three
    // hold.
    return q.isOpen() && q.recNo() >= 0 && q.hasField(field) ? q.value(field) : QVariant();
}

} // namespace

TKayitBilgi_Form::TKayitBilgi_Form(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TKayitBilgi_Form"));
    setWindowTitle(catalogue_text::RecordInfoTitle);
    auto *layout = new QVBoxLayout(this);
    auto *inserted = new QGroupBox(QStringLiteral(u"KAYIT EKLEYEN"), this);
    auto *changed = new QGroupBox(QStringLiteral(u"SON DEĞİŞİKLİK"), this);
    auto *fi = new QFormLayout(inserted);
    auto *fc = new QFormLayout(changed);
    lblEkleyen = valueLabel(inserted, QStringLiteral("lblEkleyen"));
    lblETarih = valueLabel(inserted, QStringLiteral("lblETarih"));
    lblEGun = valueLabel(inserted, QStringLiteral("lblEGun"));
    lblDuzelten = valueLabel(changed, QStringLiteral("lblDuzelten"));
    lblDTarih = valueLabel(changed, QStringLiteral("lblDTarih"));
    lblDGun = valueLabel(changed, QStringLiteral("lblDGun"));
    fi->addRow(QStringLiteral(u"Kullanıcı :"), lblEkleyen);
    fi->addRow(QStringLiteral(u"Tarih :"), lblETarih);
    fi->addRow(QStringLiteral(u"Gün :"), lblEGun);
    fc->addRow(QStringLiteral(u"Kullanıcı :"), lblDuzelten);
    fc->addRow(QStringLiteral(u"Tarih :"), lblDTarih);
    fc->addRow(QStringLiteral(u"Gün :"), lblDGun);
    layout->addWidget(inserted);
    layout->addWidget(changed);
    auto *buttons = new QDialogButtonBox(this);
    // The reject role makes the box emit rejected, which the connection below turns into closing
    // the dialog.
    buttons->addButton(catalogue_text::Close, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TKayitBilgi_Form::fill(datastore::Dataset &aQuery)
{
    // auditLine blanks the whole half when its user is empty, even if the date column holds a
    // value.
    const AuditLine in = auditLine(audit(aQuery, QStringLiteral("SYS_EKLEYEN")), audit(aQuery, QStringLiteral("SYS_ETARIH")));
    const AuditLine ch = auditLine(audit(aQuery, QStringLiteral("SYS_DUZELTEN")), audit(aQuery, QStringLiteral("SYS_DTARIH")));
    // All six labels are set each time, so a row without a change record clears what the previous
    // row left there.
    lblEkleyen->setText(in.user);
    lblETarih->setText(in.dateTime);
    lblEGun->setText(in.weekDay);
    lblDuzelten->setText(ch.user);
    lblDTarih->setText(ch.dateTime);
    lblDGun->setText(ch.weekDay);
}

int TKayitBilgi_Form::Giris(datastore::Dataset &aQuery)
{
    // Filling comes before exec, which does not return until the window is closed.
    fill(aQuery);
    return exec();
}

} // namespace zelvio::products
