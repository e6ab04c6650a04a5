#include "users/ui/password_edit.h"

#include <QLineEdit>

namespace zelvio::users {

void maskPassword(QLineEdit *box)
{
    box->setEchoMode(QLineEdit::Password);
    // The style's own mask character differs between desktops; the shop's staff know the asterisk.
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

} // namespace zelvio::users
