#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace zelvio::util {

// The query whose failure is being logged: its name in the program and its SQL text.
struct FailedQuery {
    QString name;
    QString sql;
};

// The application's error log "Zelvio.Log": one entry per unhandled error, appended, in Windows-1254
// with CR LF line ends. An entry is the date-time ("dd.MM.yyyy hh:mm:ss"), then "|" and the error's
// message, then for a failing query a new line with its name, "| " and its SQL.
//
// After each entry the log is trimmed by one line once it holds 500 lines or more. Entries can span
// several lines, so the log may grow past 500 lines; it shrinks by at most one line per error.
class ErrorLog {
public:
    using Clock = std::function<QDateTime()>;

    static constexpr int trimThreshold = 500;

    // `folder` is the program's folder. `clock` supplies the entry time (tests pass a fixed one).
    explicit ErrorLog(const QString &folder, Clock clock = &QDateTime::currentDateTime);

    QString filePath() const { return m_path; }

    // Appends one entry and trims the log. `message` is absent for an error without a message.
    // Throws FileError ("IOError: n") when the log cannot be opened or written.
    void write(const std::optional<QString> &message, const std::optional<FailedQuery> &query = std::nullopt);

    static QString formatEntry(const QDateTime &when, const std::optional<QString> &message,
                               const std::optional<FailedQuery> &query = std::nullopt);

private:
    void trim();

    QString m_path;
    Clock m_clock;
};

} // namespace zelvio::util
