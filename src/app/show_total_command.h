#pragma once

#include <QObject>
#include <QPointer>

class QAction;

namespace zelvio::counter {
class Basket;
}
namespace zelvio::settings {
class SettingsService;
}

namespace zelvio::app {

class TKavrena_Form;

// "Show the total" on the customer display (`actDisplayMusteri`): F9 anywhere in the counter, and the
// button beside the entry field, which is there while the display is in use. Enabled while the
// basket has lines; a disabled F9 reaches the focused control.
class ShowTotalCommand : public QObject {
    Q_OBJECT
public:
    ShowTotalCommand(TKavrena_Form &form, counter::Basket &basket, const settings::SettingsService &settings,
                     QObject *parent = nullptr);
    // Takes the key and the button's action off the counter screen.
    ~ShowTotalCommand() override;

    QAction *actDisplayMusteri() const { return m_action; }
    void actDisplayMusteriExecute();

private:
    void updateEnabled();
    void updateButton();

    TKavrena_Form &m_form;
    counter::Basket &m_basket;
    const settings::SettingsService &m_settings;
    QPointer<QAction> m_action;
};

} // namespace zelvio::app
