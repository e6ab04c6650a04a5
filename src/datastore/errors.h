#pragma once

#include <QString>
#include <stdexcept>

namespace zelvio::datastore {

// A server error that nobody translated (no error handler installed on the connection).
class DbError : public std::runtime_error {
public:
    DbError(int number, const QString &message)
        : std::runtime_error(message.toStdString()), m_number(number), m_message(message) {}
    int number() const { return m_number; }
    QString message() const { return m_message; }

private:
    int m_number;
    QString m_message;
};

// Thrown after a server error has been shown to the user: the statement is abandoned and the caller
// only has to unwind (a window typically stays in editing). It carries no text of its own on purpose.
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "abandoned after a reported database error"; }
};

// A programming error in how a statement was put together (for example a parameter left without a
// value); never shown to shop users as a database message.
class UsageError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace zelvio::datastore
