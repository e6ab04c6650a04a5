#pragma once

#include "reports/ui/value_editor.h"

class QComboBox;

namespace zelvio::reports {

// The sort editor: one drop-down "Sıralama Kriteri" with the row's sort captions.
class TmComboForm : public ValueEditor {
    Q_OBJECT
public:
    TmComboForm(TKolonParam &param, QWidget *parent = nullptr);

    QComboBox *cbKriter = nullptr;

    // The captions ("\"A\"|\"B\"" without the quotes) of a sort row; its columns are
    // TKolonParam::sortColumns.
    static QStringList captions(const TKolonParam &param);

protected:
    bool canConfirm() const override;
    void store() override;
};

} // namespace zelvio::reports
