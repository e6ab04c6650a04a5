#pragma once

#include "reference/ui/named_list_window.h"

namespace zelvio::reference {

// The brands ("MARKALAR"), on mqMarka. A renamed brand is renamed in every product that has it; a brand
// that products use cannot be deleted. The product card asks for a brand through Giris(currstr, result).
class TMarka_Form : public NamedListWindow {
    Q_OBJECT
public:
    explicit TMarka_Form(session::AppContext &context, QWidget *parent = nullptr);

    QLineEdit *MARKA_ADI = nullptr;
    QComboBox *MARKA_DURUM = nullptr;
};

} // namespace zelvio::reference
