/*
 * Sends frames built for the configured protocol to a display port and reports the outcome as one
 * state. Counter events pass through either messageRoutine, which closes the port afterwards, or
 * salesFlowWrite, which keeps it open after success. Both record the result in setFailed, and
 * publishState signals only real changes. A greeting must have opened the port before sales-flow
 * writes get through.
 */
#include "devices/pole_display.h"

#include "devices/pole_display_layout.h"

namespace zelvio::devices {

PoleDisplay::PoleDisplay(DisplayPort &port, QObject *parent)
    : QObject(parent)
    , m_port(port)
{
}

void PoleDisplay::setInUse(bool inUse)
{
    m_inUse = inUse;
    publishState();
}

DisplayState PoleDisplay::state() const
{
    if (!m_inUse)
        return DisplayState::Off;
    // m_check starts false, so a display just put in use is Unavailable until a greeting opens the
    // port.
    return m_check && !m_failed ? DisplayState::Ready : DisplayState::Unavailable;
}

void PoleDisplay::setFailed(bool failed)
{
    m_failed = failed;
    publishState();
}

void PoleDisplay::publishState()
{
    const DisplayState now = state();
    if (now == m_published)
        return;
    // Stored before the signal, so a slot that calls back in does not cause the same state to be
    // sent twice.
    m_published = now;
    Q_EMIT stateChanged(now);
}

bool PoleDisplay::ensureOpen()
{
    if (m_port.isOpen() || m_port.open())
        return true;
    m_port.close();
    return false;
}

bool PoleDisplay::writeAll(const DisplayFrames &frames)
{
    // Stops at the first frame that fails; the later ones are not sent.
    for (const QByteArray &frame : frames) {
        if (!m_port.write(frame))
            return false;
    }
    return true;
}

void PoleDisplay::messageRoutine(const DisplayFrames &frames, bool greeting)
{
    if (greeting)
        m_check = true;
    if (!ensureOpen()) {
        // A greeting that cannot reach the display silences the sale until the next one can.
        if (greeting)
            m_check = false;
        setFailed(true);
        return;
    }
    const bool written = writeAll(frames);
    // Closes the port even if a sales-flow write had left it open. A failed write keeps m_check
    // true, so the sales flow may try again.
    m_port.close();
    setFailed(!written);
}

void PoleDisplay::salesFlowWrite(const DisplayFrames &frames)
{
    // Nothing to show for this protocol: the port is not even opened.
    if (!salesFlowAllowed() || frames.isEmpty())
        return;
    if (!ensureOpen()) {
        setFailed(true);
        return;
    }
    if (!writeAll(frames)) {
        m_port.close();
        setFailed(true);
        return;
    }
    // One successful write clears an earlier failure.
    setFailed(false);
}

void PoleDisplay::Display_Welcome()
{
    messageRoutine(frames::welcome(m_protocol, m_texts), true);
}

void PoleDisplay::Display_Tesekkur()
{
    messageRoutine(frames::thanks(m_protocol, m_texts));
}

void PoleDisplay::Display_Tesekkur2(const QString &changeText)
{
    messageRoutine(frames::thanksWithChange(m_protocol, changeText, m_texts));
}

void PoleDisplay::Display_Offline()
{
    messageRoutine(frames::offline(m_protocol, m_texts));
}

void PoleDisplay::productAdded(const QString &name, util::Quantity quantity, const QString &unit,
                               util::Money lineAmount)
{
    salesFlowWrite(frames::productAdded(m_protocol, name, quantity, unit, lineAmount));
}

void PoleDisplay::totalsRecomputed(util::Money total)
{
    salesFlowWrite(frames::totalsRecomputed(m_protocol, total));
}

void PoleDisplay::showTotal(util::Money total)
{
    salesFlowWrite(frames::showTotal(m_protocol, total));
}

void PoleDisplay::paymentChosen(frames::Payment payment, util::Money total)
{
    salesFlowWrite(frames::paymentChosen(m_protocol, payment, total));
}

void PoleDisplay::saleCompleted(util::Money total, util::Money change)
{
    // The message routines used below do not check this themselves.
    if (!salesFlowAllowed())
        return;
    const bool withChange = change > util::Money();
    switch (m_protocol) {
    case DisplayProtocol::TwoLine9600:
        if (withChange)
            Display_Tesekkur2(QStringLiteral("PARA ÜSTÜ: ") + displayMoney(change) + QStringLiteral("TL"));
        else
            Display_Tesekkur();
        break;
    case DisplayProtocol::FortyChar4800:
        // The change stays on the display: the customer is still counting it. A thank-you would
        // replace it before it could be read.
        if (withChange)
            salesFlowWrite(frames::changeDue(m_protocol, change));
        else
            Display_Tesekkur();
        break;
    case DisplayProtocol::SingleLine2400:
        salesFlowWrite({frames::singleLineAmount(total)});
        break;
    case DisplayProtocol::None:
        break;
    }
}

void PoleDisplay::greetNextCustomer()
{
    // Asks only for m_inUse, not m_check: after a failed greeting, this is the call that can turn
    // m_check on again.
    if (m_inUse)
        Display_Welcome();
}

void PoleDisplay::tillClosing()
{
    if (salesFlowAllowed())
        Display_Offline();
}

void PoleDisplay::portLost()
{
    // m_check stays as it is, so the next sales-flow write may reopen the port and clear the
    // failure.
    if (m_inUse)
        setFailed(true);
}

} // namespace zelvio::devices
