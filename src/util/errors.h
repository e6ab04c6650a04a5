#pragma once

#include <stdexcept>
#include <string>

#include <QString>

namespace zelvio::util {

// A text that should have been a number or a date was not. Callers either validate first or let the
// message reach the user in an error box, so the message is Turkish and names the offending text.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// A file could not be opened, created or written.
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace zelvio::util
