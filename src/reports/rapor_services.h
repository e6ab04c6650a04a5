#pragma once

#include "util/fixed_point.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace zelvio::reports {

// The order of letters the filter uses for text ranges: space, digits, then the Turkish alphabet.
inline constexpr const char16_t *kTurkishAlphabet = u" 0123456789abcçdefgğhıijklmnoöpqrsştuüvwxyz";

// Lower case by Turkish rules: "I" gives "ı" and "İ" gives "i".
QString turkishLower(const QString &text);

// -1, 0 or 1. Two whole numbers, two decimal numbers ("12,5") or two dates ("07.05.2023") compare by
// value; anything else compares as Turkish lower-case text by the rank of each character in
// kTurkishAlphabet (a character outside it ranks as the space), the shorter text first on a tie.
int CompareStringSeKoHako(const QVariant &a, const QVariant &b);

// A date or date-time in the program's form ("07.05.2023", "7.5.2023 14:05", "07.05.2023 14:05:09"),
// or a QDate/QDateTime value. Nothing for anything else.
std::optional<QDateTime> readDateTime(const QVariant &value);

// Date part as "2023-05-07" (the database's form); empty when the value is no date.
QString TarihRotate(const QVariant &value);
// Time part as "14:05:09"; empty when the value is no date-time.
QString SaatRotate(const QVariant &value);

// An amount as a database number text: 1234.5 gives "1234.5", 3 gives "3".
QString formatFloat(util::Money amount);

// Index of `text` in `list` ignoring letter case (Turkish rules), -1 when absent.
int StringToCaseSelect(const QString &text, const QStringList &list);

} // namespace zelvio::reports
