#include "app/show_total_command.h"

#include "app/kavrena_form.h"
#include "counter/basket.h"
#include "counter/customer_display.h"
#include "settings/settings_service.h"

#include <QAction>
#include <QToolButton>

namespace zelvio::app {

ShowTotalCommand::ShowTotalCommand(TKavrena_Form &form, counter::Basket &basket,
                                   const settings::SettingsService &settings, QObject *parent)
    : QObject(parent), m_form(form), m_basket(basket), m_settings(settings)
{
    m_action = new QAction(QStringLiteral("Müşteri Ekranında Toplam"), &m_form);
    m_action->setObjectName(QStringLiteral("actDisplayMusteri"));
    m_action->setShortcut(Qt::Key_F9);
    m_action->setShortcutContext(Qt::WindowShortcut);
    m_form.addAction(m_action);
    connect(m_action, &QAction::triggered, this, &ShowTotalCommand::actDisplayMusteriExecute);

    m_form.cxButton1->setToolTip(QStringLiteral("Müşteri ekranında toplamı göster [F9]"));
    connect(m_form.cxButton1, &QToolButton::clicked, m_action, &QAction::trigger);

    for (auto signal : {&counter::Basket::lineInserted, &counter::Basket::lineRemoved})
        connect(&m_basket, signal, this, &ShowTotalCommand::updateEnabled);
    connect(&m_basket, &counter::Basket::linesReset, this, &ShowTotalCommand::updateEnabled);
    connect(&m_settings, &settings::SettingsService::changed, this, &ShowTotalCommand::updateButton);
    updateEnabled();
    updateButton();
}

ShowTotalCommand::~ShowTotalCommand() { delete m_action.data(); }

void ShowTotalCommand::actDisplayMusteriExecute()
{
    if (m_basket.isEmpty())
        return;
    if (counter::CustomerDisplay *display = m_basket.customerDisplay())
        display->showTotal(m_basket.eGToplam());
}

void ShowTotalCommand::updateEnabled()
{
    const bool lines = !m_basket.isEmpty();
    m_action->setEnabled(lines);
    m_form.cxButton1->setEnabled(lines);
}

void ShowTotalCommand::updateButton() { m_form.cxButton1->setVisible(m_settings.current().display.isOn()); }

} // namespace zelvio::app
