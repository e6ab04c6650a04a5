#pragma once

#include <QObject>

namespace zelvio::counter {
class Basket;
}
namespace zelvio::settings {
class SettingsService;
}

namespace zelvio::app {

class CommandRegistry;
class TKavrena_Form;

// "Show the total" on the customer display (`actDisplayMusteri`), a command of the registry: F9
// anywhere in the counter, and the button beside the entry field, which is there while the display is
// in use. Enabled while the basket has lines; a disabled F9 reaches the focused control.
class ShowTotalCommand : public QObject {
    Q_OBJECT
public:
    ShowTotalCommand(TKavrena_Form &form, counter::Basket &basket, const settings::SettingsService &settings,
                     CommandRegistry &commands, QObject *parent = nullptr);

    void actDisplayMusteriExecute();

private:
    void updateButton();

    TKavrena_Form &m_form;
    counter::Basket &m_basket;
    const settings::SettingsService &m_settings;
};

} // namespace zelvio::app
