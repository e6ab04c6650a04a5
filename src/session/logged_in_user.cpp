/*
 * Joins the trimmed names; the outer trim drops the space when either is blank.
 */
#include "session/logged_in_user.h"

namespace zelvio::session {

QString LoggedInUser::displayName() const
{
    const QString full = (firstName.trimmed() + QLatin1Char(' ') + lastName.trimmed()).trimmed();
    return full.isEmpty() ? name : full;
}

} // namespace zelvio::session
