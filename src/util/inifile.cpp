#include "util/inifile.h"

#include "util/errors.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <optional>

namespace zelvio::util {

namespace {

constexpr const char *iniEncoding = "windows-1254";

// How a file's text is stored. Files the program writes are Windows-1254; a text editor may save
// them as UTF-8 or UTF-16 with a byte-order mark, and a rewrite keeps the file as the editor left it.
enum class Encoding { Windows1254, Utf8Bom, Utf16LE, Utf16BE };

struct IniText {
    QStringList lines;
    Encoding encoding = Encoding::Windows1254;
};

Encoding encodingOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Encoding::Utf8Bom;
    if (bytes.startsWith("\xFF\xFE"))
        return Encoding::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return Encoding::Utf16BE;
    return Encoding::Windows1254;
}

QString decodeText(const QByteArray &bytes, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8Bom:
        return QString::fromUtf8(bytes.mid(3));
    case Encoding::Utf16LE:
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    case Encoding::Utf16BE:
        return QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
    case Encoding::Windows1254:
        break;
    }
    return QStringDecoder(iniEncoding)(bytes);
}

QByteArray encodeText(const QString &text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf16LE:
        return QByteArray("\xFF\xFE") + QStringEncoder(QStringEncoder::Utf16LE)(text);
    case Encoding::Utf16BE:
        return QByteArray("\xFE\xFF") + QStringEncoder(QStringEncoder::Utf16BE)(text);
    case Encoding::Windows1254:
        break;
    }
    return QStringEncoder(iniEncoding)(text);
}

// Reads the file as lines; a missing or unreadable file is simply empty, as ini readers have always
// treated it. Bare LF line ends (a file edited by hand elsewhere) are accepted too.
IniText readText(const QString &file)
{
    IniText result;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return result;
    const QByteArray bytes = f.readAll();
    result.encoding = encodingOf(bytes);
    QString text = decodeText(bytes, result.encoding);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    result.lines = text.split(QLatin1Char('\n'));
    if (!result.lines.isEmpty() && result.lines.last().isEmpty())
        result.lines.removeLast(); // the line end of the last line, not an extra empty line
    return result;
}

// The section name of a "[Name]" line, or nothing for any other line.
std::optional<QString> sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

bool isComment(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char(';'));
}

// Splits a "Key=Value" line; nothing for lines without "=" and comment lines.
std::optional<std::pair<QString, QString>> keyValue(const QString &line)
{
    if (isComment(line))
        return std::nullopt;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    return std::pair{line.left(eq).trimmed(), line.mid(eq + 1).trimmed()};
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Line range [begin, end) of the body of the first section called `section`, or nothing.
std::optional<std::pair<qsizetype, qsizetype>> findSection(const QStringList &lines, const QString &section)
{
    const QString wanted = section.trimmed();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i]);
        if (!name || !sameName(*name, wanted))
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !sectionName(lines[end]))
            ++end;
        return std::pair{i + 1, end};
    }
    return std::nullopt;
}

std::optional<qsizetype> findKey(const QStringList &lines, qsizetype begin, qsizetype end, const QString &key)
{
    const QString wanted = key.trimmed();
    for (qsizetype i = begin; i < end; ++i) {
        const auto kv = keyValue(lines[i]);
        if (kv && sameName(kv->first, wanted))
            return i;
    }
    return std::nullopt;
}

QString singleLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

void writeLines(const QString &file, const QStringList &lines, Encoding encoding)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    const QByteArray bytes = encodeText(text, encoding);

    // Written to a temporary file and renamed, so a full disk or a crash never leaves the settings
    // half written.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw FileError(QStringLiteral("\"%1\" dosyasına yazılamadı: %2").arg(file, f.errorString()));
}

} // namespace

QString load_inifile(const QString &file, const QString &section, const QString &key,
                     const QString &defaultValue)
{
    QString result = defaultValue;
    const QStringList lines = readText(file).lines;
    if (const auto body = findSection(lines, section)) {
        if (const auto at = findKey(lines, body->first, body->second, key))
            result = keyValue(lines[*at])->second;
    }
    return result.isEmpty() ? QStringLiteral("-1") : result;
}

QString load_inifile(const QString &file, const QString &section, const QString &key)
{
    return load_inifile(file, section, key, QString());
}

void save_inifile(const QString &file, const QString &section, const QString &key, const QString &value)
{
    IniText ini = readText(file);
    QStringList &lines = ini.lines;
    const QString entry = singleLine(key.trimmed()) + QLatin1Char('=') + singleLine(value);

    if (const auto body = findSection(lines, section)) {
        if (const auto at = findKey(lines, body->first, body->second, key)) {
            lines[*at] = entry;
        } else {
            // New keys go after the section's last non-blank line, so the blank line that separates
            // it from the next section stays where it was.
            qsizetype insertAt = body->second;
            while (insertAt > body->first && lines[insertAt - 1].trimmed().isEmpty())
                --insertAt;
            lines.insert(insertAt, entry);
        }
    } else {
        lines.append(QLatin1Char('[') + singleLine(section.trimmed()) + QLatin1Char(']'));
        lines.append(entry);
    }
    writeLines(file, lines, ini.encoding);
}

} // namespace zelvio::util
