#include "platform/kiosk_mode.h"

#include <QEvent>
#include <QWindowStateChangeEvent>

namespace zelvio::platform {

KioskMode::KioskMode(QWidget *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    if (m_window)
        m_window->installEventFilter(this);
}

void KioskMode::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (!m_window)
        return;
    if (m_enabled) {
        if (m_window->isVisible() && !m_window->isMinimized())
            cover();
    } else if (m_window->isFullScreen()) {
        leave();
    }
}

void KioskMode::minimise()
{
    if (!m_window)
        return;
    // Drops full screen too: nothing of the counter may stay over the desktop, and restoring is ours
    // to decide (full screen only while kiosk mode is on).
    m_window->setWindowState(Qt::WindowMinimized);
    m_window->setVisible(true);
}

void KioskMode::restore()
{
    if (!m_window)
        return;
    if (m_enabled)
        cover();
    else
        m_window->showNormal();
}

void KioskMode::leave()
{
    if (m_window && m_window->isFullScreen()) {
        m_adjusting = true;
        m_window->showNormal();
        m_adjusting = false;
    }
}

void KioskMode::cover()
{
    m_adjusting = true;
    m_window->showFullScreen();
    m_window->raise();
    m_window->activateWindow();
    m_adjusting = false;
}

bool KioskMode::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowStateChange && m_enabled && !m_adjusting) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        const bool wasMinimised = change->oldState().testFlag(Qt::WindowMinimized);
        // Coming back from the taskbar: cover the desktop again. Deferred, because changing the
        // state from inside the state-change notification confuses some window managers.
        if (wasMinimised && !m_window->isMinimized())
            QMetaObject::invokeMethod(this, [this] {
                if (m_window && m_enabled && !m_window->isMinimized() && !m_window->isFullScreen())
                    cover();
            }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zelvio::platform
