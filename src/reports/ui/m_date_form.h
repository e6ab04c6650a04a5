#pragma once

#include "reports/ui/value_editor.h"

namespace zelvio::reports {

class DateEdit;

// The date editor: a from and a to date.
class TmDateForm : public ValueEditor {
    Q_OBJECT
public:
    TmDateForm(TKolonParam &param, QWidget *parent = nullptr);

    DateEdit *eDeger1 = nullptr;
    DateEdit *eDeger2 = nullptr;

protected:
    bool canConfirm() const override;
    void store() override;
};

} // namespace zelvio::reports
