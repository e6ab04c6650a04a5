#pragma once

#include <QString>

namespace zelvio::users {

// What a key typed into the login's user-name box enters. The box shows names as they are stored
// and compared, in Turkish upper case; on top of that a typed "ı" enters "I" and a typed "I" enters
// "İ", so that a keyboard without Turkish letters (where Shift+i gives "I") still reaches the dotted
// capital, and the dotless capital stays reachable through "ı".
QString typedUserNameText(const QString &typed);

} // namespace zelvio::users
