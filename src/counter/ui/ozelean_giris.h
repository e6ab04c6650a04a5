#pragma once

#include "counter/barcode_entry.h"

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelvio::counter {

// The quantity/price dialog for a weighed product's short code typed without a weight. The value
// field shows the pending price when there is one, else the pending quantity; with neither it keeps
// what it showed last time.
class TOzelEan_Giris : public QDialog, public QuantityPriceDialog {
    Q_OBJECT
public:
    static constexpr int Tamam = 6;
    static constexpr int Vazgec = 2;

    explicit TOzelEan_Giris(QWidget *parent = nullptr);

    // Prepares the fields and shows the dialog; 6 for "&Tamam", 2 for "Vazgeç".
    int Giris(const QString &code, util::Money price, util::Quantity quantity);
    // The typed value, exactly as the field shows it.
    util::Money value() const;

    bool ask(const QString &code, util::Money price, util::Quantity quantity, util::Money *value) override;

    QLineEdit *NPluBarkod = nullptr;
    QLabel *ValueCaption = nullptr;
    QDoubleSpinBox *Value = nullptr;
    QPushButton *btnTamam = nullptr;
    QPushButton *btnVazgec = nullptr;
};

} // namespace zelvio::counter
