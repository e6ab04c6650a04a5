#pragma once

#include "reference/ui/named_list_window.h"

namespace zelvio::reference {

// The units of measure ("ÖLÇÜ BİRİM"), on mqBirim. A renamed unit is renamed in every product that has
// it; a unit that products use cannot be deleted. The product card asks for a unit through Giris(currstr, result).
class TBirim_Form : public NamedListWindow {
    Q_OBJECT
public:
    explicit TBirim_Form(session::AppContext &context, QWidget *parent = nullptr);

    QLineEdit *BIRIM_ADI = nullptr;
    QComboBox *BIRIM_DURUM = nullptr;
};

} // namespace zelvio::reference
