#pragma once

#include <stdexcept>

#include <QString>

namespace zelvio::util {

// A failure the user can act on (a row of a sheet that is not a product, a count file line that
// cannot be read): its Turkish message is shown as it stands and is no fault of the program, so the
// command boundary shows it without writing it to the error log.
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace zelvio::util
