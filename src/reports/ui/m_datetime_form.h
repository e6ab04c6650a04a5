#pragma once

#include "reports/ui/value_editor.h"

class QTimeEdit;

namespace zelvio::reports {

class DateEdit;

// The date-and-time editor: a from and a to moment, each a date and a time of day.
class TmDateTimeForm : public ValueEditor {
    Q_OBJECT
public:
    TmDateTimeForm(TKolonParam &param, QWidget *parent = nullptr);

    DateEdit *eTarih1 = nullptr;
    QTimeEdit *eSaat1 = nullptr;
    DateEdit *eTarih2 = nullptr;
    QTimeEdit *eSaat2 = nullptr;

protected:
    bool canConfirm() const override;
    void store() override;
};

} // namespace zelvio::reports
