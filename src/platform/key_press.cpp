/*
 * Queues made-up key events for a widget instead of delivering them at once.
 */
#include "platform/key_press.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace zelvio::platform {

void postKeyPress(QWidget *target, int key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    if (!target)
        return;
    // postEvent takes ownership of the events, so they must come from new and not be deleted here.
    // Equal priority keeps the press ahead of the release.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

void postEnter(QWidget *target)
{
    postKeyPress(target, Qt::Key_Return, QStringLiteral("\r"));
}

} // namespace zelvio::platform
