#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace zelvio::test {

// Runs `act` on the modal window of type W as soon as it is up (the code under test opens it with
// exec(), which does not return to the test until it closes). Looks again every few milliseconds;
// after a few seconds without it, fails the test and closes whatever is modal, so a fault cannot
// hang the suite. Call it right before the step that opens the window.
template <class W>
void whenModal(std::function<void(W &)> act, int triesLeft = 250)
{
    QTimer::singleShot(20, [act = std::move(act), triesLeft]() mutable {
        auto *w = qobject_cast<W *>(QApplication::activeModalWidget());
        if (w && w->isVisible()) {
            act(*w);
            return;
        }
        if (triesLeft == 0) {
            ADD_FAILURE() << "the expected window did not open";
            if (auto *any = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                any->reject();
            else if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        whenModal<W>(std::move(act), triesLeft - 1);
    });
}

} // namespace zelvio::test
