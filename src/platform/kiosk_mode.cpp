#include "platform/kiosk_mode.h"

#include <QEvent>
#include <QWindowStateChangeEvent>

namespace zelvio::platform {

KioskMode::KioskMode(QWidget *window, QObject *parent)
    : QObject(parent)
    , window_(window)
{
    if (window_)
        window_->installEventFilter(this);
}

void KioskMode::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    if (!window_)
        return;
    if (enabled_) {
        if (window_->isVisible() && !window_->isMinimized())
            cover();
    } else if (window_->isFullScreen()) {
        leave();
    }
}

void KioskMode::minimise()
{
    if (!window_)
        return;
    // Drops full screen too: nothing of the counter may stay over the desktop, and restoring is ours
    // to decide (full screen only while kiosk mode is on).
    window_->setWindowState(Qt::WindowMinimized);
    window_->setVisible(true);
}

void KioskMode::restore()
{
    if (!window_)
        return;
    if (enabled_)
        cover();
    else
        window_->showNormal();
}

void KioskMode::leave()
{
    if (window_ && window_->isFullScreen()) {
        adjusting_ = true;
        window_->showNormal();
        adjusting_ = false;
    }
}

void KioskMode::cover()
{
    adjusting_ = true;
    window_->showFullScreen();
    window_->raise();
    window_->activateWindow();
    adjusting_ = false;
}

bool KioskMode::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::WindowStateChange && enabled_ && !adjusting_) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        const bool wasMinimised = change->oldState().testFlag(Qt::WindowMinimized);
        // Coming back from the taskbar: cover the desktop again. Deferred, because changing the
        // state from inside the state-change notification confuses some window managers.
        if (wasMinimised && !window_->isMinimized())
            QMetaObject::invokeMethod(this, [this] {
                if (window_ && enabled_ && !window_->isMinimized() && !window_->isFullScreen())
                    cover();
            }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zelvio::platform
