#pragma once

#include "reports/ui/value_editor.h"

class QLineEdit;

namespace zelvio::reports {

// The amount editor: a from and a to amount with two decimals, "0,00" when empty. A zero amount is
// "not set", so confirming two zeros filters nothing.
class TmFloatForm : public ValueEditor {
    Q_OBJECT
public:
    TmFloatForm(TKolonParam &param, QWidget *parent = nullptr);

    QLineEdit *eDeger1 = nullptr;
    QLineEdit *eDeger2 = nullptr;

protected:
    bool canConfirm() const override;
    void store() override;
};

} // namespace zelvio::reports
