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
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &message() const noexcept { return message_; }

private:
    QString message_;
};

// A file could not be opened, created or written.
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &message() const noexcept { return message_; }

private:
    QString message_;
};

} // namespace zelvio::util
