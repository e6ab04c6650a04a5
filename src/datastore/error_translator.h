#pragma once

#include <QString>

namespace zelvio::datastore {

// What the program does with one server error: the Turkish text to show, whether the program must
// end, and the "last error" values that callers such as the sale completion report themselves.
struct ErrorTranslation {
    QString shown;
    bool programEnds = false;
    int lastNumber = 0;
    QString lastText;
    QString lastKey;
};

// Pure: the server's error number and message in, the translation out.
ErrorTranslation translateServerError(int number, const QString &serverMessage);

// Why a session could not be opened, for "Veri tabanı ile bağlantı kurulamadı. " + this: the Turkish
// text of the errors a shop meets when opening (wrong password, unknown database, no server) followed
// by the server's own words in parentheses; other messages unchanged.
QString openErrorText(int number, const QString &serverMessage);

// The question shown while a lost server cannot be reached again (Yes tries again).
QString serverAwayText(const QString &reason);

// The quoted column name of a "Column 'X' cannot be null" message.
QString nullColumnFromMessage(const QString &message);
// The quoted key name and the quoted, display-ready value of a "Duplicate entry … for key …" message.
void duplicateEntryFromMessage(const QString &message, QString *key, QString *value);

} // namespace zelvio::datastore
