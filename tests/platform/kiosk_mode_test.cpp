/*
 * Drives a KioskMode against a real QWidget and checks whether the window is full screen or
 * minimised after each step. A step changes the state, lets settle() run the pending events and
 * then reads the window back. The cases cover kiosk mode switched on, kiosk mode off, and a window
 * that dies before the KioskMode does.
 */
#include "platform/kiosk_mode.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace zelvio::platform {
namespace {

void settle()
{
    // More than one pass, because handling one event can post another, such as a second state
    // change made in answer to the first.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

TEST(KioskMode, CoversTheDesktopOnlyWhileTheCounterIsUp)
{
    QWidget counter;
    KioskMode kiosk(&counter);
    counter.show();
    EXPECT_FALSE(counter.isFullScreen());

    kiosk.setEnabled(true);
    settle();
    EXPECT_TRUE(counter.isFullScreen());

    kiosk.minimise();
    settle();
    EXPECT_TRUE(counter.isMinimized());
    EXPECT_FALSE(counter.isFullScreen());

    kiosk.restore();
    settle();
    EXPECT_TRUE(counter.isFullScreen());
    EXPECT_FALSE(counter.isMinimized());

    // Minimised and restored by the window manager rather than by us.
    counter.setWindowState(Qt::WindowMinimized);
    settle();
    // No kiosk method is called here, so full screen can return only if the object notices the
    // window's own state change.
    counter.setWindowState(Qt::WindowNoState);
    settle();
    EXPECT_TRUE(counter.isFullScreen());

    kiosk.leave();
    settle();
    EXPECT_FALSE(counter.isFullScreen());
}

TEST(KioskMode, WhenOffTheWindowBehavesNormally)
{
    QWidget counter;
    KioskMode kiosk(&counter);
    counter.show();
    kiosk.minimise();
    settle();
    kiosk.restore();
    settle();
    EXPECT_FALSE(counter.isMinimized());
    EXPECT_FALSE(counter.isFullScreen());

    counter.setWindowState(Qt::WindowMinimized);
    settle();
    counter.setWindowState(Qt::WindowNoState);
    settle();
    EXPECT_FALSE(counter.isFullScreen());

    kiosk.setEnabled(true);
    settle();
    ASSERT_TRUE(counter.isFullScreen());
    kiosk.setEnabled(false); // switched off in the settings: the desktop comes back at once
    settle();
    EXPECT_FALSE(counter.isFullScreen());
}

TEST(KioskMode, WindowDestroyedFirstIsHarmless)
{
    auto *counter = new QWidget;
    KioskMode kiosk(counter);
    kiosk.setEnabled(true);
    // From here on the calls below have no window to act on.
    delete counter;
    kiosk.restore();
    kiosk.minimise();
    kiosk.leave();
    // It goes on keeping its setting without a window to apply it to.
    kiosk.setEnabled(false);
    EXPECT_FALSE(kiosk.isEnabled());
    kiosk.setEnabled(true);
    EXPECT_TRUE(kiosk.isEnabled());
}

} // namespace
} // namespace zelvio::platform
