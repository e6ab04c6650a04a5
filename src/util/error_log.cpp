/*
 * Each error becomes one entry, appended to the log as encoded bytes, after which the whole log is
 * read back and may lose its oldest line. formatEntry builds the text without its final line
 * break, and write adds that. Both steps work on the same path and throw FileError on failure, so
 * an error thrown while trimming leaves the new entry already in the log.
 */
#include "util/error_log.h"

#include "util/errors.h"
#include "util/regional_format.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

namespace zelvio::util {

namespace {

constexpr const char *logEncoding = "windows-1254";
const QLatin1String lineBreak("\r\n");

// Takes the base class so that QFile and QSaveFile share it; the number in the message is Qt's
// FileError code.
[[noreturn]] void ioError(const QFileDevice &file)
{
    throw FileError(QStringLiteral("IOError: %1").arg(static_cast<int>(file.error())));
}

} // namespace

ErrorLog::ErrorLog(const QString &folder, Clock clock)
    : m_path(QDir(folder).filePath(QStringLiteral("Zelvio.Log"))), m_clock(std::move(clock))
{
}

QString ErrorLog::formatEntry(const QDateTime &when, const std::optional<QString> &message,
                              const std::optional<FailedQuery> &query)
{
    QString entry = RegionalFormat::program().formatDateTime(when);
    if (message)
        entry += QLatin1Char('|') + *message;
    if (query)
        entry += lineBreak + query->name + QLatin1String("| ") + query->sql;
    return entry;
}

void ErrorLog::write(const std::optional<QString> &message, const std::optional<FailedQuery> &query)
{
    {
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            ioError(file);
        QStringEncoder encode(logEncoding);
        const QByteArray bytes = encode(formatEntry(m_clock(), message, query) + lineBreak);
        if (file.write(bytes) != bytes.size() || !file.flush())
            ioError(file);
    }
    // The inner block has closed the file by now, so trim reads a log that includes the new entry.
    trim();
}

void ErrorLog::trim()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        ioError(file);
    QStringDecoder decode(logEncoding);
    QString text = decode(file.readAll());
    file.close();

    // Any of CR LF, LF or CR ends a line, so an SQL text with bare line feeds counts line by line.
    text.replace(lineBreak, QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The final line break leaves an empty piece after the split: two lines give three pieces.
    // Dropping it keeps the count right.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() < trimThreshold)
        return;

    // A log of 500 lines is rewritten with 499.
    lines.removeFirst();
    QStringEncoder encode(logEncoding);
    const QByteArray bytes = encode(lines.join(lineBreak) + lineBreak);
    // Replaced in one step so that a crash while trimming cannot lose the whole log.
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        ioError(out);
}

} // namespace zelvio::util
