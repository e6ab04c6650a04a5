#pragma once

#include "ui/list_window.h"

class QLineEdit;
class QSpinBox;

namespace zelvio::reference {

// The VAT rates ("KDV ORAN"), on mqKdv, newest first. A changed rate moves every product that had
// the old one to the new one. Rates are never deleted from the program: products and past sales
// name them.
class TKDV_Form : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TKDV_Form(session::AppContext &context, QWidget *parent = nullptr);

    QSpinBox *KDV_ORAN = nullptr;
    QLineEdit *KDV_ACIKLAMA = nullptr;

protected:
    void writeRow() override;
    QString deleteRefusal() const override;
    QString deleteQuestion() const override { return {}; }
    void deleteRow() override {}
    void updateOwnModes(Mode mode, bool hasRow) override;
};

} // namespace zelvio::reference
