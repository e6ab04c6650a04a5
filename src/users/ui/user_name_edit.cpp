/*
 * Keeps the name box in upper case by two routes. A printable key is replaced before QLineEdit
 * sees it, while other edits are corrected afterwards through textEdited.
 */
#include "users/ui/user_name_edit.h"
#include "users/user_name_typing.h"

#include "util/turkish_text.h"

#include <QKeyEvent>

namespace zelvio::users {

UserNameEdit::UserNameEdit(QWidget *parent) : QLineEdit(parent)
{
    // Keys are mapped one by one below; text that arrives otherwise (pasted, from an input method)
    // is still shown upper case.
    connect(this, &QLineEdit::textEdited, this, &UserNameEdit::upperCaseAll);
}

void UserNameEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint()
                           && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Backspace, Enter and shortcuts such as Ctrl+V must reach QLineEdit unchanged.
    if (!printable) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent mapped(event->type(), event->key(), event->modifiers(), typedUserNameText(typed), event->isAutoRepeat(),
                     ushort(event->count()));
    QLineEdit::keyPressEvent(&mapped);
    // The caller sees only the original event, so the outcome is copied back to it.
    event->setAccepted(mapped.isAccepted());
}

void UserNameEdit::upperCaseAll()
{
    const QString upper = util::UpperCaseEx(text());
    if (upper == text())
        return;
    // setText moves the cursor to the end, so its place is restored, limited to the new length.
    const int cursor = cursorPosition();
    setText(upper);
    setCursorPosition(qMin(cursor, int(upper.size())));
}

} // namespace zelvio::users
