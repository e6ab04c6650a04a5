/*
 * Maps typed text character by character; the two special letters are tested before the general
 * upper-casing, so "Iıa" becomes "İIA".
 */
#include "users/user_name_typing.h"

#include "util/turkish_text.h"

namespace zelvio::users {

QString typedUserNameText(const QString &typed)
{
    QString out;
    out.reserve(typed.size());
    for (const QChar c : typed) {
        if (c == QChar(0x0131)) // ı
            out += QLatin1Char('I');
        else if (c == QLatin1Char('I'))
            out += QChar(0x0130); // İ
        else
            out += util::UpperCaseEx(QString(c));
    }
    return out;
}

} // namespace zelvio::users
