#include "settings/flag_file.h"

#include "util/errors.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace zelvio::settings {

namespace {

constexpr const char *kFileEncoding = "windows-1254";

QChar at(const QString &line, qsizetype position1)
{
    return position1 - 1 < line.size() ? line[position1 - 1] : QChar();
}

CheckState stateFromDigit(QChar c)
{
    if (c == QLatin1Char('1'))
        return CheckState::Checked;
    if (c == QLatin1Char('2'))
        return CheckState::Grayed;
    return CheckState::Unchecked;
}

int imageIndexFrom(const QString &line, qsizetype position1)
{
    bool ok = false;
    const int value = line.mid(position1 - 1, 3).toInt(&ok);
    return ok && value >= 0 ? value : -1;
}

QString imageIndexText(int index)
{
    if (index < 0 || index > 999)
        return QStringLiteral("---");
    return QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0'));
}

QChar digit(int value)
{
    return QLatin1Char(static_cast<char>('0' + value));
}

FlagItem parseLine(const QString &line)
{
    FlagItem item;
    if (line.startsWith(QLatin1Char('@'))) {
        item.enabled = at(line, 2) != QLatin1Char('0');
        item.state = stateFromDigit(at(line, 4));
        item.imageIndex = imageIndexFrom(line, 6);
        item.disabledImageIndex = imageIndexFrom(line, 10);
        item.caption = line.mid(13);
    } else if (line.startsWith(QLatin1Char('&'))) {
        item.enabled = at(line, 2) != QLatin1Char('0');
        item.state = stateFromDigit(at(line, 4));
        item.caption = line.mid(5);
    } else {
        item.caption = line;
    }
    return item;
}

bool sameCaptions(const QStringList &a, const QStringList &b)
{
    return captionChecksum(a) == captionChecksum(b) && a == b;
}

} // namespace

QList<FlagItem> parseFlagFile(const QByteArray &bytes)
{
    QStringDecoder decode(kFileEncoding);
    QString text = decode(bytes);
    // A file copied through an editor may have lost its CRs; the lines are the same.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line, not an empty item

    QList<FlagItem> items;
    items.reserve(lines.size());
    for (const QString &line : lines)
        items.append(parseLine(line));
    return items;
}

QByteArray formatFlagFile(const QList<FlagItem> &items)
{
    QString text;
    for (const FlagItem &item : items) {
        text += QLatin1Char('@');
        text += item.enabled ? QLatin1Char('1') : QLatin1Char('0');
        text += QLatin1Char(' ');
        text += digit(static_cast<int>(item.state));
        text += QLatin1Char(' ');
        text += imageIndexText(item.imageIndex);
        text += QLatin1Char(' ');
        text += imageIndexText(item.disabledImageIndex);
        text += QLatin1Char(' ');
        text += item.caption;
        text += QLatin1String("\r\n");
    }
    QStringEncoder encode(kFileEncoding);
    return encode(text);
}

FlagFileOutcome loadFlagFile(const QString &path, FlagList &flags)
{
    QFile file(path);
    if (!file.exists())
        return FlagFileOutcome::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return FlagFileOutcome::Missing; // unreadable: keep the file, keep the defaults
    const QList<FlagItem> stored = parseFlagFile(file.readAll());
    file.close();

    QStringList storedCaptions;
    for (const FlagItem &item : stored)
        storedCaptions.append(item.caption);

    // The caption checksum alone would accept a file whose items were only reordered, or whose
    // changes happen to cancel out in the sum, and every flag would then be read from the wrong
    // line. The captions must match one for one.
    if (!sameCaptions(flags.captions(), storedCaptions)) {
        QFile::remove(path);
        return FlagFileOutcome::Discarded;
    }
    flags.setItems(stored);
    return FlagFileOutcome::Loaded;
}

void saveFlagFile(const QString &path, const FlagList &flags)
{
    const QByteArray bytes = formatFlagFile(flags.items());
    // Written aside and renamed, so a full disk never leaves a half file that the next start would
    // discard together with every setting in it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw util::FileError(QStringLiteral("\"%1\" dosyasına yazılamadı: %2").arg(path, file.errorString()));
}

} // namespace zelvio::settings
