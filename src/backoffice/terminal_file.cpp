/*
 * Turns the raw bytes of a count file into a list with one total per lookup code. Opening the
 * file, decoding the bytes and splitting the lines are separate steps, so the parsing works on
 * bytes from any source. Each line is cut at its first separator, its code is normalised, and its
 * quantity is added to the entry already held for that code. A quantity that cannot be parsed ends
 * the whole read with an exception, so no partial list is returned.
 */
#include "backoffice/terminal_file.h"

#include "util/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

namespace zelvio::backoffice {

namespace {

QString decode(const QByteArray &content)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(content);
    // One invalid UTF-8 sequence is enough to have the whole content decoded again as
    // Windows-1254; the two encodings are not mixed within a file.
    if (utf8.hasError()) {
        QStringDecoder turkish("windows-1254");
        text = turkish(content);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// The first of ";", TAB, "," that the line holds: the quantity may itself hold a "," when the
// fields are separated by ";" or TAB.
qsizetype separatorAt(const QString &line)
{
    for (QChar separator : {QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char(',')}) {
        const qsizetype at = line.indexOf(separator);
        if (at >= 0)
            return at;
    }
    return -1;
}

} // namespace

QString inventoryLookupCode(const QString &barcode)
{
    if (barcode.size() == 8 && barcode.startsWith(QLatin1Char('3')))
        return barcode.mid(1, 6);
    return barcode;
}

std::vector<CountedBarcode> readTerminalCounts(const QByteArray &content)
{
    std::vector<CountedBarcode> counts;
    // Maps each code to its position in counts, which keeps first-seen order while repeats are
    // added in place: "31234566;2" followed by "123456;3" gives one entry, 123456 with 5.
    QHash<QString, size_t> indexOf;
    const QString text = decode(content);
    int lineNumber = 0;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // Counted before a line can be skipped, so the number in an error message matches the line
        // in the file.
        ++lineNumber;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString raw = line.toString();
        const qsizetype at = separatorAt(raw);
        // Two lines of one product counted under its in-store label and its article code are one
        // count: the rule applies before the lines are added up.
        const QString barcode = inventoryLookupCode((at < 0 ? raw : raw.left(at)).trimmed());
        if (barcode.isEmpty())
            continue;
        const QString quantityText = at < 0 ? QString() : raw.mid(at + 1).trimmed();
        util::Quantity quantity;
        try {
            quantity = util::Quantity::parseDisplay(quantityText);
        } catch (const std::exception &) {
            throw TerminalFileError(lineNumber, QStringLiteral("Sayım dosyasının %1. satırındaki miktar bir sayı değil: '%2'")
                                                    .arg(lineNumber)
                                                    .arg(quantityText));
        }
        const auto it = indexOf.constFind(barcode);
        if (it == indexOf.constEnd()) {
            indexOf.insert(barcode, counts.size());
            counts.push_back({barcode, quantity});
        } else {
            counts[*it].counted += quantity;
        }
    }
    return counts;
}

std::vector<CountedBarcode> readTerminalFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw util::FileError(QStringLiteral("Dosya açılamadı: %1").arg(QFileInfo(path).fileName()));
    return readTerminalCounts(file.readAll());
}

} // namespace zelvio::backoffice
