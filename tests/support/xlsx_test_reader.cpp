/*
 * Reads the first sheet of an .xlsx file by letting unzip print four of its XML parts and walking
 * each with a stream reader. Shared strings and cell formats are loaded before the cells, because
 * a cell holds only indexes into them. Rows keep the file's numbering from 1 while columns count
 * from 0, and a failure leaves its text in the sheet's error.
 */
#include "xlsx_test_reader.h"

#include "required_tools.h"

#include <QProcess>
#include <QXmlStreamReader>

#include <vector>

namespace zelvio::test {

namespace {

// A missing unzip also marks the running test as skipped, or failed in CI, through requireTool().
// On success the error is left untouched, so one from an earlier call survives a later good one.
QByteArray unzipEntry(const QString &path, const QString &entry, QString *error)
{
    const QString program = requireTool(QStringLiteral("unzip"));
    if (program.isEmpty()) {
        *error = QStringLiteral("unzip is not installed");
        return {};
    }
    QProcess unzip;
    unzip.start(program, {QStringLiteral("-p"), path, entry});
    if (!unzip.waitForFinished(30000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0) {
        *error = QStringLiteral("unzip -p %1 %2 failed: %3").arg(path, entry, QString::fromLocal8Bit(unzip.readAllStandardError()));
        return {};
    }
    return unzip.readAllStandardOutput();
}

// "AB12" → column 27 (0-based), row 12.
bool parseReference(const QString &ref, int *column, int *row)
{
    int c = 0;
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        // Letters are digits of base 26 that run from 1 to 26, with no zero. For "AB", A gives 1
        // and B gives 1 * 26 + 2 = 28, which becomes column 27 once 1 is taken off.
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        ++i;
    }
    bool ok = false;
    *row = ref.mid(i).toInt(&ok);
    *column = c - 1;
    // Refuses a reference without letters, such as "12", and one without a row number, such as
    // "AB".
    return ok && c > 0;
}

std::vector<QString> sharedStrings(const QByteArray &xml)
{
    std::vector<QString> out;
    QXmlStreamReader r(xml);
    QString current;
    bool inItem = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("si")) {
            inItem = true;
            current.clear();
        } else if (r.isStartElement() && r.name() == QLatin1String("t") && inItem) {
            // Text with mixed formatting is split into several pieces within one item; "Ab" and
            // "c" are joined to "Abc".
            current += r.readElementText();
        } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
            // An item without text is added too, since cells refer to strings by position and
            // leaving one out would shift the rest.
            out.push_back(current);
            inItem = false;
        }
    }
    return out;
}

// Only the entries inside cellXfs count: the styles part can hold xf elements in other lists, and
// including those would shift the indexes cells use.
std::vector<int> cellFormats(const QByteArray &xml)
{
    std::vector<int> out;
    QXmlStreamReader r(xml);
    bool inCellXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("cellXfs"))
            inCellXfs = true;
        else if (r.isEndElement() && r.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        else if (inCellXfs && r.isStartElement() && r.name() == QLatin1String("xf"))
            out.push_back(r.attributes().value(QLatin1String("numFmtId")).toInt());
    }
    return out;
}

} // namespace

QStringList XlsxSheet::rowTexts(int row, int columns) const
{
    QStringList out;
    // A row or cell that is absent yields default values, so the list has one entry for each
    // requested column.
    const auto cells = rows.value(row);
    for (int c = 0; c < columns; ++c)
        out << cells.value(c).value;
    return out;
}

XlsxSheet readFirstSheet(const QString &path)
{
    XlsxSheet sheet;
    // All four parts must be present: if any of them cannot be unpacked, the sheet comes back with
    // the error and no cells.
    const QByteArray workbook = unzipEntry(path, QStringLiteral("xl/workbook.xml"), &sheet.error);
    const QByteArray strings = unzipEntry(path, QStringLiteral("xl/sharedStrings.xml"), &sheet.error);
    const QByteArray styles = unzipEntry(path, QStringLiteral("xl/styles.xml"), &sheet.error);
    const QByteArray data = unzipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml"), &sheet.error);
    if (!sheet.error.isEmpty())
        return sheet;

    QXmlStreamReader w(workbook);
    while (!w.atEnd()) {
        w.readNext();
        if (w.isStartElement() && w.name() == QLatin1String("sheet"))
            sheet.sheetNames << w.attributes().value(QLatin1String("name")).toString();
    }
    const std::vector<QString> shared = sharedStrings(strings);
    const std::vector<int> formats = cellFormats(styles);

    QXmlStreamReader r(data);
    int row = 0;
    int column = -1;
    XlsxCell cell;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("row")) {
            row = r.attributes().value(QLatin1String("r")).toInt();
            sheet.rows[row]; // a row element without cells is still a row
        } else if (r.isStartElement() && r.name() == QLatin1String("c")) {
            int cellRow = 0;
            if (!parseReference(r.attributes().value(QLatin1String("r")).toString(), &column, &cellRow)) {
                sheet.error = QStringLiteral("bad cell reference");
                return sheet;
            }
            cell = XlsxCell();
            cell.type = r.attributes().value(QLatin1String("t")).toString();
            const int style = r.attributes().value(QLatin1String("s")).toInt();
            // A cell without a style attribute reads as style 0, the first format; an index beyond
            // the list gives -1.
            cell.numFmtId = style >= 0 && std::size_t(style) < formats.size() ? formats[std::size_t(style)] : -1;
        } else if (r.isStartElement() && (r.name() == QLatin1String("v") || r.name() == QLatin1String("t"))) {
            const QString text = r.readElementText();
            // Type "s" means the text is an index, so "3" stands for the fourth shared string.
            // Other text is appended, because inline text may come in several pieces.
            if (cell.type == QLatin1String("s")) {
                const std::size_t index = text.toULongLong();
                cell.value = index < shared.size() ? shared[index] : QStringLiteral("<bad index>");
            } else {
                cell.value += text;
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("c")) {
            // Stored at the closing tag, when type, format and text are complete; a cell with
            // formatting but no text is therefore kept too.
            sheet.rows[row][column] = cell;
        }
    }
    // Rows read before the XML broke stay in the sheet, so the error has to be checked before the
    // cells are relied on.
    if (r.hasError())
        sheet.error = r.errorString();
    return sheet;
}

} // namespace zelvio::test
