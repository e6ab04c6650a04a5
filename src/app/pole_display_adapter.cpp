/*
 * Forwards the events of a sale from the counter to the pole display. Each event method asks
 * display() for the device and does nothing when it gets null. The device service is looked up
 * afresh on each call, so no pointer to it is kept between events.
 */
#include "app/pole_display_adapter.h"

#include "app/device_setup.h"
#include "devices/io/device_service.h"
#include "devices/pole_display.h"
#include "session/app_context.h"

namespace zelvio::app {

PoleDisplayAdapter::PoleDisplayAdapter(session::AppContext &context)
    : m_context(context)
{
}

devices::PoleDisplay *PoleDisplayAdapter::display(bool refreshTexts)
{
    devices::DeviceService *service = m_context.devices();
    if (!service)
        return nullptr;
    devices::PoleDisplay &d = service->display();
    // The texts are rebuilt from the current settings just for the events that pass true: sale
    // completed, next greeting and till closing. The others work with the texts set before.
    if (refreshTexts)
        d.setTexts(displayTexts(m_context, m_context.settings().current().display));
    return &d;
}

void PoleDisplayAdapter::productAdded(const QString &name, util::Quantity quantity, const QString &unitShort,
                                      util::Money lineAmount)
{
    if (devices::PoleDisplay *d = display())
        d->productAdded(name, quantity, unitShort, lineAmount);
}

void PoleDisplayAdapter::totalsRecomputed(util::Money total)
{
    if (devices::PoleDisplay *d = display())
        d->totalsRecomputed(total);
}

void PoleDisplayAdapter::showTotal(util::Money total)
{
    if (devices::PoleDisplay *d = display())
        d->showTotal(total);
}

void PoleDisplayAdapter::paymentChosen(Payment payment, util::Money total)
{
    // The counter and the device layer have separate Payment types; anything but Card goes out as
    // Cash.
    if (devices::PoleDisplay *d = display())
        d->paymentChosen(payment == Payment::Card ? devices::frames::Payment::Card : devices::frames::Payment::Cash,
                         total);
}

void PoleDisplayAdapter::saleCompleted(util::Money total, util::Money change)
{
    if (devices::PoleDisplay *d = display(true))
        d->saleCompleted(total, change);
}

void PoleDisplayAdapter::greetNextCustomer()
{
    if (devices::PoleDisplay *d = display(true))
        d->greetNextCustomer();
}

void PoleDisplayAdapter::tillClosing()
{
    if (devices::PoleDisplay *d = display(true))
        d->tillClosing();
}

} // namespace zelvio::app
