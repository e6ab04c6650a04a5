#pragma once

#include <QString>
#include <stdexcept>

namespace zelvio::datastore {

// Numbers of the failures the data layer finds itself. They go through the connection's error handler
// like a server's errors (the translator shows their text unchanged) and lie outside the numbers the
// server and its client library use, so a caller can tell them apart.
inline constexpr int rowChangedError = 90001;       // the row was changed or deleted by another till
inline constexpr int invalidValueError = 90002;     // a value that no statement may carry (NaN, infinity)
inline constexpr int transactionEndedError = 90003; // the server ended the open transaction by itself

inline QString rowChangedText()
{
    return QStringLiteral("Kayıt başka bir kullanıcı tarafından değiştirilmiş ya da silinmiş. Liste yenilenecek.");
}
inline QString invalidNumberText()
{
    return QStringLiteral("Kaydedilmek istenen sayı geçersiz (tanımsız ya da sonsuz bir hesaplama sonucu). İşlem yapılmadı.");
}
inline QString transactionEndedText()
{
    return QStringLiteral("Veri tabanı işlemi sunucu tarafından yarıda kesildi; yapılan değişiklikler kaydedilmedi. "
                          "İşlemi tekrarlayınız.");
}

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
