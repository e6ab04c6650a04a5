#include "ui/menu_button.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHoverEvent>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

namespace zelvio::ui {
namespace {

void leaveUnlessPointerOver(QToolButton *button)
{
    if (!button->testAttribute(Qt::WA_UnderMouse))
        return;
    const QPoint at = button->mapFromGlobal(QCursor::pos());
    if (button->rect().contains(at))
        return;
    // What the application does when the pointer leaves a widget: the attribute first, then the
    // events the button and its style draw from.
    button->setAttribute(Qt::WA_UnderMouse, false);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    if (button->testAttribute(Qt::WA_Hover)) {
        QHoverEvent hoverLeave(QEvent::HoverLeave, QPointF(at), QPointF(QCursor::pos()), QPointF(at));
        QApplication::sendEvent(button, &hoverLeave);
    }
    button->update();
}

} // namespace

void forgetHoverWhenMenuCloses(QToolButton &button)
{
    QMenu *menu = button.menu();
    if (!menu)
        return;
    QToolButton *b = &button;
    // After the events of the closing have been handled: the menu is still on screen while it says
    // it is about to hide, and a command chosen from it may open a window first.
    QObject::connect(menu, &QMenu::aboutToHide, b,
                     [b] { QTimer::singleShot(0, b, [b] { leaveUnlessPointerOver(b); }); });
}

} // namespace zelvio::ui
