#include "platform/sheet_cells_builder.h"
#include "platform/spreadsheet_reader.h"

#include "util/errors.h"
#include "util/number_text.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <unzip.h>

#include <algorithm>
#include <cmath>

namespace zelvio::platform {

namespace {

struct Relationship {
    QString type;
    QString target;
};

// The workbook archive. Read with minizip, the zip library the workbook writer already brings into
// the program: a second, bundled copy of it (as some Qt zip wrappers carry) would clash with it
// symbol for symbol in one process.
class Archive {
public:
    explicit Archive(const QString &path) : m_zip(unzOpen64(QFile::encodeName(path).constData())) {}
    ~Archive()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;
    bool isOpen() const { return m_zip != nullptr; }
    unzFile handle() const { return m_zip; }

private:
    unzFile m_zip;
};

// What may still be unpacked from one archive, over all its parts.
struct InflateBudget {
    qint64 left = 0;
    bool exceeded = false;
};

// One part of the archive as a stream for the XML reader, so a large sheet is never held whole. It
// ends as a read error once the archive's budget is spent: a small file can unpack to gigabytes.
class ArchivePart : public QIODevice {
public:
    ArchivePart(Archive &zip, const QString &name, InflateBudget &budget) : m_zip(zip.handle()), m_budget(budget)
    {
        // 2: names compared without regard to case, as writers differ in it.
        if (m_zip && unzLocateFile(m_zip, name.toUtf8().constData(), 2) == UNZ_OK
            && unzOpenCurrentFile(m_zip) == UNZ_OK) {
            m_current = true;
            open(QIODevice::ReadOnly);
        }
    }
    ~ArchivePart() override
    {
        if (m_current)
            unzCloseCurrentFile(m_zip);
    }
    bool ok() const { return m_current; }
    QIODevice *device() { return this; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_budget.exceeded)
            return -1;
        const unsigned chunk = unsigned(std::min<qint64>(maxSize, 1 << 20));
        const int n = unzReadCurrentFile(m_zip, data, chunk);
        if (n < 0)
            return -1;
        m_budget.left -= n;
        if (m_budget.left < 0) {
            m_budget.exceeded = true;
            return -1;
        }
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    unzFile m_zip;
    InflateBudget &m_budget;
    bool m_current = false;
};

class XlsxFile {
public:
    XlsxFile(const QString &path, const SheetLimits &limits)
        : m_path(path), m_limits(limits), m_zip(path), m_budget{limits.inflatedBytes, false}, m_cells(path, limits)
    {
        if (!m_zip.isOpen())
            fail(QStringLiteral("%1 okunamadı: Excel (.xlsx) dosyası değil ya da bozuk."));
    }

    SheetCells firstSheet()
    {
        const QHash<QString, Relationship> rels = readRelationships(QStringLiteral("xl/_rels/workbook.xml.rels"));
        QString sheetPath = firstSheetPath(rels);
        QString sharedPath;
        for (const Relationship &r : rels) {
            if (r.type.endsWith(QLatin1String("/sharedStrings")))
                sharedPath = partPath(r.target);
        }
        if (sharedPath.isEmpty())
            sharedPath = QStringLiteral("xl/sharedStrings.xml");
        readSharedStrings(sharedPath);
        return readSheet(sheetPath);
    }

private:
    [[noreturn]] void fail(const QString &pattern) const { throw util::FileError(pattern.arg(QFileInfo(m_path).fileName())); }

    void checkXml(const QXmlStreamReader &xml) const
    {
        if (m_budget.exceeded)
            throw util::FileError(QStringLiteral("%1 okunamadı: açıldığında %2 MB'tan büyük; dosya bozuk ya da zararlı olabilir.")
                                      .arg(QFileInfo(m_path).fileName())
                                      .arg(m_limits.inflatedBytes >> 20));
        if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            fail(QStringLiteral("%1 okunamadı: çalışma sayfasının içeriği bozuk."));
        if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            fail(QStringLiteral("%1 okunamadı: dosya eksik ya da bozuk."));
    }

    // Targets in the workbook's relationships are relative to the xl folder unless they start at the
    // archive's root.
    static QString partPath(const QString &target)
    {
        QString t = target;
        if (t.startsWith(QLatin1Char('/')))
            return t.mid(1);
        QStringList parts = QStringLiteral("xl").split(QLatin1Char('/'));
        for (const QString &p : t.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (p == QLatin1String("..")) {
                if (!parts.isEmpty())
                    parts.removeLast();
            } else if (p != QLatin1String("."))
                parts << p;
        }
        return parts.join(QLatin1Char('/'));
    }

    QHash<QString, Relationship> readRelationships(const QString &name)
    {
        QHash<QString, Relationship> rels;
        ArchivePart part(m_zip, name, m_budget);
        if (!part.ok())
            return rels;
        QXmlStreamReader xml(part.device());
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
                const auto a = xml.attributes();
                rels.insert(a.value(QLatin1String("Id")).toString(),
                            {a.value(QLatin1String("Type")).toString(), a.value(QLatin1String("Target")).toString()});
            }
        }
        checkXml(xml);
        return rels;
    }

    // The sheet listed first in the workbook is the one a user sees as the first tab.
    QString firstSheetPath(const QHash<QString, Relationship> &rels)
    {
        ArchivePart part(m_zip, QStringLiteral("xl/workbook.xml"), m_budget);
        if (!part.ok())
            fail(QStringLiteral("%1 okunamadı: Excel (.xlsx) dosyası değil ya da bozuk."));
        QXmlStreamReader xml(part.device());
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != QLatin1String("sheet"))
                continue;
            m_cells.setSheetName(xml.attributes().value(QLatin1String("name")).toString());
            // The relationship id's namespace differs between the transitional and strict forms.
            for (const QXmlStreamAttribute &a : xml.attributes()) {
                if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty()) {
                    const auto it = rels.constFind(a.value().toString());
                    if (it != rels.constEnd())
                        return partPath(it->target);
                }
            }
            break;
        }
        checkXml(xml);
        return QStringLiteral("xl/worksheets/sheet1.xml");
    }

    // The text of an <si> or <is> element: its own <t>, or the <t> of its rich-text runs; phonetic
    // guides (<rPh>) are not part of the text.
    static QString readStringItem(QXmlStreamReader &xml)
    {
        QString text;
        const QString end = xml.name().toString();
        int phonetic = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == QLatin1String("rPh"))
                    ++phonetic;
                else if (xml.name() == QLatin1String("t") && phonetic == 0)
                    text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (xml.isEndElement()) {
                if (xml.name() == QLatin1String("rPh"))
                    --phonetic;
                else if (xml.name() == end)
                    break;
            }
        }
        return text;
    }

    void readSharedStrings(const QString &name)
    {
        ArchivePart part(m_zip, name, m_budget);
        if (!part.ok())
            return; // a workbook with numbers only has none
        QXmlStreamReader xml(part.device());
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
                // Each costs memory even when empty; no sheet within the limits needs more than that.
                if (m_shared.size() >= m_limits.cells)
                    throw util::FileError(QStringLiteral("%1 okunamadı: dosyada %2 metinden fazlası var. Dosyayı bölerek aktarın.")
                                              .arg(QFileInfo(m_path).fileName())
                                              .arg(m_limits.cells));
                m_shared << readStringItem(xml);
            }
        }
        checkXml(xml);
    }

    // "BC12" → column 54 (0-based), row 11 (0-based); parts that are missing stay as given. A
    // reference past the format's last column or beyond the rows a file may have is kept as such
    // (saturated, never wrapped round), so the cells' builder refuses it when a text lands there.
    static void parseReference(QStringView ref, qsizetype &row, qsizetype &column)
    {
        qsizetype i = 0;
        qsizetype col = 0;
        while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
            col = std::min<qsizetype>(col * 26 + (ref[i].toUpper().unicode() - 'A' + 1), detail::kMaxSheetColumns + 1);
            ++i;
        }
        if (i > 0)
            column = col - 1;
        bool ok = false;
        const qsizetype r = ref.mid(i).toLongLong(&ok);
        if (ok && r >= 1)
            row = r - 1;
    }

    // A number cell's value ("1250.5", "1.2E-3", "0.30000000000000004") as the program writes
    // numbers: general form with at most 15 significant digits and a decimal comma. The plain
    // texts that writers use for almost every number are rewritten directly; anything else goes
    // through a double.
    static QString numberText(const QString &value, bool &notFinite)
    {
        notFinite = false;
        if (value.isEmpty())
            return value;
        qsizetype i = value.startsWith(QLatin1Char('-')) ? 1 : 0;
        const qsizetype intStart = i;
        while (i < value.size() && value[i].isDigit() && value[i].unicode() < 128)
            ++i;
        const qsizetype intEnd = i;
        qsizetype fracStart = i;
        qsizetype fracEnd = i;
        if (i < value.size() && value[i] == QLatin1Char('.')) {
            fracStart = ++i;
            while (i < value.size() && value[i].isDigit() && value[i].unicode() < 128)
                ++i;
            fracEnd = i;
        }
        if (i == value.size() && intEnd > intStart) {
            qsizetype lead = intStart;
            while (lead < intEnd - 1 && value[lead] == QLatin1Char('0'))
                ++lead;
            while (fracEnd > fracStart && value[fracEnd - 1] == QLatin1Char('0'))
                --fracEnd;
            const QStringView whole = QStringView(value).sliced(lead, intEnd - lead);
            const QStringView fraction = QStringView(value).sliced(fracStart, fracEnd - fracStart);
            const qsizetype significant = (whole == QLatin1String("0") ? 0 : whole.size()) + fraction.size();
            // Below 0,0001 the general form switches to an exponent; those go the long way.
            const bool tiny = whole == QLatin1String("0") && fraction.startsWith(QLatin1String("0000"));
            if (significant <= 15 && !tiny) {
                const bool zero = whole == QLatin1String("0") && fraction.isEmpty();
                QString text = intStart == 1 && !zero ? QStringLiteral("-") : QString();
                text += whole;
                if (!fraction.isEmpty())
                    (text += QLatin1Char(',')) += fraction;
                return text;
            }
        }
        bool ok = false;
        const double d = value.trimmed().toDouble(&ok);
        if (ok && !std::isfinite(d)) {
            notFinite = true;
            return {};
        }
        return ok ? util::generalForm(d) : value;
    }

    QString cellText(const QString &type, const QString &value, const QString &inlineText, bool &isNumber) const
    {
        isNumber = false;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const qsizetype i = value.trimmed().toLongLong(&ok);
            return ok && i >= 0 && i < m_shared.size() ? m_shared[i] : QString();
        }
        if (type == QLatin1String("inlineStr"))
            return inlineText;
        if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("d")
            || type == QLatin1String("b"))
            return value;
        isNumber = true;
        return value;
    }

    SheetCells readSheet(const QString &name)
    {
        ArchivePart part(m_zip, name, m_budget);
        if (!part.ok())
            fail(QStringLiteral("%1 okunamadı: ilk çalışma sayfası bulunamadı."));
        detail::SheetCellsBuilder &cells = m_cells;
        QXmlStreamReader xml(part.device());
        qsizetype row = -1;
        qsizetype column = -1;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("row")) {
                qsizetype r = row + 1;
                qsizetype unused = 0;
                parseReference(xml.attributes().value(QLatin1String("r")), r, unused);
                row = r;
                column = -1;
                continue;
            }
            if (xml.name() != QLatin1String("c"))
                continue;
            qsizetype r = row < 0 ? 0 : row;
            qsizetype c = column + 1;
            const QXmlStreamAttributes attributes = xml.attributes();
            parseReference(attributes.value(QLatin1String("r")), r, c);
            row = r;
            column = c;
            const QString type = attributes.value(QLatin1String("t")).toString();
            QString value;
            QString inlineText;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("v"))
                    value = xml.readElementText();
                else if (xml.isStartElement() && xml.name() == QLatin1String("is"))
                    inlineText = readStringItem(xml);
                else if (xml.isStartElement())
                    xml.skipCurrentElement(); // formulas and extensions
                else if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
            }
            bool isNumber = false;
            QString text = cellText(type, value, inlineText, isNumber);
            if (isNumber) {
                bool notFinite = false;
                text = numberText(text, notFinite);
                if (notFinite)
                    cells.refuseNumber(row, column);
            }
            cells.put(row, column, text);
        }
        checkXml(xml);
        return cells.take();
    }

    QString m_path;
    SheetLimits m_limits;
    Archive m_zip;
    InflateBudget m_budget;
    detail::SheetCellsBuilder m_cells;
    QStringList m_shared;
};

} // namespace

SheetCells readXlsxFirstSheet(const QString &path, const SheetLimits &limits)
{
    XlsxFile file(path, limits);
    return file.firstSheet();
}

} // namespace zelvio::platform
