/*
 * Shows the service's matches as a list of text cards and lets the user accept one. The
 * constructor adds one row per match in the order given, and chosen() returns the row number, so
 * the caller uses it as an index into the same vector. The dialog itself keeps no copy of the
 * matches.
 */
#include "products/barcode_match_form.h"

#include "products/products_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvio::products {

QString TBarkodEslestir_Form::cardText(const LookupMatch &match)
{
    return QStringLiteral("Barkod No: ") + match.barcode + QStringLiteral("\nÜrün Adı: ") + match.name
           + QStringLiteral("\nKdv Oran: ") + match.vatRate + QStringLiteral("\nSatış Fiyatı (Tahmini): ")
           + match.price.toDisplay(2) + QStringLiteral("\nFiyat Güncelleme Tarihi: ") + match.priceDate;
}

TBarkodEslestir_Form::TBarkodEslestir_Form(const std::vector<LookupMatch> &matches, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TBarkodEslestir_Form"));
    setWindowTitle(QStringLiteral("BARKOD EŞLEŞTİR"));
    setModal(true);

    lstKartlar = new QListWidget(this);
    lstKartlar->setObjectName(QStringLiteral("lstKartlar"));
    lstKartlar->setSpacing(4);
    lstKartlar->setWordWrap(true);
    for (const LookupMatch &m : matches)
        lstKartlar->addItem(cardText(m));
    // Preselecting the first card lets Enter on the default button accept it at once; an empty
    // list keeps no current row.
    if (lstKartlar->count() > 0)
        lstKartlar->setCurrentRow(0);

    btnTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setDefault(true);
    btnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    // A double click first makes its card the current row, then accepts like the button.
    connect(lstKartlar, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto *note = new QLabel(text::MatchText, this);
    note->setWordWrap(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnVazgec);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lstKartlar, 1);
    layout->addWidget(note);
    layout->addLayout(buttons);
    resize(520, 420);
}

// The row stays current after a cancel as well, so the dialog's result has to be checked before
// this index is used.
int TBarkodEslestir_Form::chosen() const { return lstKartlar->currentRow(); }

} // namespace zelvio::products
