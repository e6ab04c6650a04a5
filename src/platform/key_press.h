#pragma once

#include <QString>
#include <Qt>

class QWidget;

namespace zelvio::platform {

// Posts a key press and its release to `target`, to be handled once control returns to the event
// loop, exactly as if the key had been typed. The quick-sale buttons fill the entry field and
// "press" Enter this way, so the one handler of the entry field serves scanner, keyboard and buttons.
// `text` is what the key types (e.g. "\r" for Enter); empty for keys that type nothing.
void postKeyPress(QWidget *target, int key, const QString &text = QString(),
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Enter, as a barcode scanner ends every code.
void postEnter(QWidget *target);

} // namespace zelvio::platform
