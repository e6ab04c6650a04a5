#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace zelvio::platform {

// "Hide the taskbar" on a desktop we do not own: the counter window covers the whole screen while
// it is up, and minimising it gives the normal desktop back. Restoring it from minimised goes full
// screen again. With kiosk mode off the window simply behaves normally.
//
// The helper watches the window's state changes, so it also follows minimise and restore done by
// the window manager, not only by our own calls.
class KioskMode : public QObject {
    Q_OBJECT
public:
    explicit KioskMode(QWidget *window, QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    // Switching on takes effect at once when the window is showing and not minimised; switching
    // off gives the desktop back at once.
    void setEnabled(bool enabled);

    void minimise();
    void restore();
    // The window leaves full screen for good (failed start, cancelled login, shutdown): the shop's
    // desktop must never be left covered.
    void leave();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cover();

    QPointer<QWidget> m_window;
    bool m_enabled = false;
    bool m_adjusting = false;
};

} // namespace zelvio::platform
