/*
 * Upper-cases under a fixed Turkish locale, drops a hotkey mark and decodes bytes by code page
 * number. For decoding, the number becomes a converter name, and a name the converter does not
 * know is refused.
 */
#include "util/turkish_text.h"

#include "util/errors.h"

#include <QLocale>
#include <QStringDecoder>

namespace zelvio::util {

namespace {

// Windows code page numbers to the names the converter knows.
QByteArray encodingName(int codePage)
{
    if (codePage == 0)
        return "windows-1254"; // the "ANSI" code page of the shop machines
    if (codePage == 65001)
        return "UTF-8";
    if (codePage == 1200)
        return "UTF-16LE";
    if (codePage == 20127)
        return "US-ASCII";
    // The part number is the distance from 28590: 28599 gives "ISO-8859-9".
    if (codePage >= 28591 && codePage <= 28599)
        return "ISO-8859-" + QByteArray::number(codePage - 28590);
    if (codePage == 874 || (codePage >= 1250 && codePage <= 1258))
        return "windows-" + QByteArray::number(codePage);
    return "cp" + QByteArray::number(codePage);
}

} // namespace

QString UpperCaseEx(const QString &text)
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toUpper(text);
}

QString StripHotkeyChange(const QString &Text)
{
    QString result = Text;
    const qsizetype at = result.indexOf(QLatin1Char('&'));
    if (at >= 0)
        result.remove(at, 1);
    return result;
}

QString StringToWideString(const QByteArray &text, int codePage)
{
    // Returns before the code page is looked at, so an empty text passes even with an unknown one.
    if (text.isEmpty())
        return {};
    QStringDecoder decode(encodingName(codePage).constData());
    if (!decode.isValid())
        throw ConversionError(QStringLiteral("%1 kod sayfası desteklenmiyor.").arg(codePage));
    const QString result = decode(text);
    // Joins a letter and its combining mark: "s" plus a combining cedilla becomes the single "ş".
    return result.normalized(QString::NormalizationForm_C);
}

} // namespace zelvio::util
