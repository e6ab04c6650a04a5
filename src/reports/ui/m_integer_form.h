#pragma once

#include "reports/ui/value_editor.h"

class QLineEdit;

namespace zelvio::reports {

// The whole-number editor: a from and a to number.
class TmIntegerForm : public ValueEditor {
    Q_OBJECT
public:
    TmIntegerForm(TKolonParam &param, QWidget *parent = nullptr);

    QLineEdit *eDeger1 = nullptr;
    QLineEdit *eDeger2 = nullptr;

protected:
    bool canConfirm() const override;
    void store() override;
};

} // namespace zelvio::reports
