/*
 * Registers the F9 command that sends the basket total to the customer display and ties the main
 * form's cxButton1 to it. Key and click both run the registry's action, and the button copies its
 * enabled state from that action. Visibility is separate: it follows the display setting each time
 * the settings change.
 */
#include "app/show_total_command.h"

#include "app/command_registry.h"
#include "app/kavrena_form.h"
#include "counter/basket.h"
#include "counter/customer_display.h"
#include "settings/settings_service.h"

#include <QAction>
#include <QToolButton>

namespace zelvio::app {

ShowTotalCommand::ShowTotalCommand(TKavrena_Form &form, counter::Basket &basket,
                                   const settings::SettingsService &settings, CommandRegistry &commands,
                                   QObject *parent)
    : QObject(parent), m_form(form), m_basket(basket), m_settings(settings)
{
    Command c;
    c.id = QStringLiteral("actDisplayMusteri");
    c.caption = QStringLiteral("Müşteri Ekranında Toplam");
    c.key = QKeySequence(Qt::Key_F9);
    c.onScreen = true;
    c.enabled = [this] { return !m_basket.isEmpty(); };
    c.run = [this] { actDisplayMusteriExecute(); };
    commands.add(c);
    QAction *action = commands.action(c.id);

    m_form.cxButton1->setToolTip(QStringLiteral("Müşteri ekranında toplamı göster [F9]"));
    connect(m_form.cxButton1, &QToolButton::clicked, action, &QAction::trigger);
    const auto followAction = [this, action] { m_form.cxButton1->setEnabled(action->isEnabled()); };
    connect(action, &QAction::changed, this, followAction);
    // The signal reports later changes only, so the present state is copied once here.
    followAction();
    connect(&m_settings, &settings::SettingsService::changed, this, &ShowTotalCommand::updateButton);
    updateButton();
}

void ShowTotalCommand::actDisplayMusteriExecute()
{
    // Tested again because this method is public and can be called past the action's enabled
    // check.
    if (m_basket.isEmpty())
        return;
    // With no display attached the command does nothing.
    if (counter::CustomerDisplay *display = m_basket.customerDisplay())
        display->showTotal(m_basket.eGToplam());
}

void ShowTotalCommand::updateButton() { m_form.cxButton1->setVisible(m_settings.current().display.isOn()); }

} // namespace zelvio::app
