#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace zelvio::test {

// Types `text` key by key into `widget`, Turkish letters included (QTest's own helpers only take
// Latin-1 characters).
inline void typeKeys(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        const Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        const int key = c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, mods, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace zelvio::test
