#pragma once

#include "reference/ui/named_list_window.h"

namespace zelvio::reference {

// The salespersons ("PLASİYERLER"), on mqPlasiyer. Names are kept in Turkish upper case ("i" becomes
// "İ"), so the counter's choice list reads alike whoever typed them; sales keep the name as text, so
// a rename or a delete leaves them as they are.
class Tplasiyer_form : public NamedListWindow {
    Q_OBJECT
public:
    explicit Tplasiyer_form(session::AppContext &context, QWidget *parent = nullptr);

    QLineEdit *PL_AD = nullptr;
    QComboBox *PL_DURUM = nullptr;
};

} // namespace zelvio::reference
