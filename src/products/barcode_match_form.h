#pragma once

#include "products/barcode_lookup.h"

#include <QDialog>
#include <vector>

class QListWidget;
class QPushButton;

namespace zelvio::products {

// The products the barcode service found for a scanned code, one card each; "&Tamam" takes the
// chosen one into the product card, "&Vazgeç" takes nothing.
class TBarkodEslestir_Form : public QDialog {
    Q_OBJECT
public:
    TBarkodEslestir_Form(const std::vector<LookupMatch> &matches, QWidget *parent = nullptr);

    // The card chosen, or -1.
    int chosen() const;

    QListWidget *lstKartlar = nullptr;
    QPushButton *btnTamam = nullptr;
    QPushButton *btnVazgec = nullptr;

    // One card's text, as the list shows it.
    static QString cardText(const LookupMatch &match);
};

} // namespace zelvio::products
