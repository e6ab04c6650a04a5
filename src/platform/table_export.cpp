/*
 * Turns one table into a CSV, HTML, flat OpenDocument or .xlsx file. The three text forms are
 * built whole in memory and go through writeWhole, which puts them in place in one step. The
 * workbook is written by libxlsxwriter under a neighbouring name and renamed once it is complete.
 * The text forms show a cell's display text, and the CSV looks at the number just to see whether
 * there is one; the workbook alone stores the number itself. A file that cannot be opened, saved
 * or put in place ends in cannotWrite, which throws.
 */
#include "platform/table_export.h"

#include "util/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

#include <algorithm>
#include <map>

namespace zelvio::platform {

namespace {

// Callers pass the name the user chose, never a temporary one, since the message shows it. Because
// this does not return, the code after a call may rely on the failed step having worked.
[[noreturn]] void cannotWrite(const QString &path)
{
    throw util::FileError(QStringLiteral("Dosya yazılamadı: %1").arg(QFileInfo(path).fileName()));
}

// Written through a temporary file, so an interrupted export never leaves half a file under the
// chosen name.
void writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // The tests run in order, so commit() is not reached after a failed open or a short write.
    // QSaveFile then drops its temporary file, and an older file under the chosen name stays as it
    // was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        cannotWrite(path);
}

// A spreadsheet program opening the file takes a field that starts with one of these as a formula
// (or as the start of one), so a product named "=HYPERLINK(…)" would become a live link or worse.
// The leading apostrophe is what those programs themselves use to say "this is text"; numbers the
// program wrote as numbers are ours and stay as they are.
QString neutralised(const QString &text)
{
    static const QString starters = QStringLiteral("=+-@\t\r");
    // Just the first character counts: the text "-5" becomes "'-5", while "A-5" passes unchanged.
    if (!text.isEmpty() && starters.contains(text.front()))
        return QLatin1Char('\'') + text;
    return text;
}

QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // A quote inside a quoted field is written twice: 3" boru;siyah comes out as "3"" boru;siyah".
    // The doubling has to come before the outer quotes are added, or those would be doubled too.
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

void writeCsv(const QString &path, const ExportTable &table)
{
    QString out;
    // Fields are quoted one by one before the join, so a semicolon inside a field is already
    // enclosed when the separators go in. An empty row still gives a line of its own.
    const auto line = [&out](const QStringList &fields) {
        QStringList quoted;
        for (const QString &f : fields)
            quoted << csvField(f);
        out += quoted.join(QLatin1Char(';')) + QLatin1String("\r\n");
    };
    QStringList headers;
    for (const QString &h : table.headers)
        headers << neutralised(h);
    line(headers);
    for (const auto &row : table.rows) {
        QStringList fields;
        // A cell with a number skips the apostrophe, so -12,50 still reads as a number.
        // Neutralising comes before the quoting in line(), which puts the apostrophe inside the
        // quotes.
        for (const ExportCell &cell : row)
            fields << (cell.number ? cell.text : neutralised(cell.text));
        line(fields);
    }
    writeWhole(path, QByteArray("\xEF\xBB\xBF") + out.toUtf8());
}

// Title, headers and cells are all escaped on the way in, so a product name holding < or & shows
// as typed and cannot break the markup.
QString toHtml(const ExportTable &table)
{
    QString html;
    html += QLatin1String("<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n<title>")
        + table.title.toHtmlEscaped() + QLatin1String("</title>\n<style>\n")
        + QLatin1String("body { font-family: sans-serif; font-size: 10pt; }\n"
                        "table { border-collapse: collapse; }\n"
                        "th, td { border: 1px solid #808080; padding: 2px 6px; }\n"
                        "th { background: #e0e0e0; }\n"
                        ".r { text-align: right; }\n")
        + QLatin1String("</style>\n</head>\n<body>\n<h2>") + table.title.toHtmlEscaped()
        + QLatin1String("</h2>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<thead><tr>");
    for (int c = 0; c < table.headers.size(); ++c) {
        // Alignment is given both as a class and as an attribute, so a program that ignores the
        // style block still lines up the numbers.
        html += table.isRightAligned(c) ? QLatin1String("<th class=\"r\" align=\"right\">") : QLatin1String("<th align=\"left\">");
        html += table.headers[c].toHtmlEscaped() + QLatin1String("</th>");
    }
    html += QLatin1String("</tr></thead>\n<tbody>\n");
    for (const auto &row : table.rows) {
        html += QLatin1String("<tr>");
        // Goes by the row's own length, not the header count: a short row simply ends early.
        for (int c = 0; c < int(row.size()); ++c) {
            html += table.isRightAligned(c) ? QLatin1String("<td class=\"r\" align=\"right\">") : QLatin1String("<td>");
            html += row[size_t(c)].text.toHtmlEscaped() + QLatin1String("</td>");
        }
        html += QLatin1String("</tr>\n");
    }
    html += QLatin1String("</tbody>\n</table>\n</body>\n</html>\n");
    return html;
}

void writeHtml(const QString &path, const ExportTable &table) { writeWhole(path, toHtml(table).toUtf8()); }

// Writes the styles first and then the body, whose paragraphs and cells refer to them by name; a
// style renamed in one place must be renamed in the other. Each writeStartElement needs its
// writeEndElement, while an element from writeEmptyElement closes itself.
void writeFlatOdt(const QString &path, const ExportTable &table)
{
    const QString office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
    const QString style = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
    const QString text = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
    const QString tbl = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
    const QString fo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");

    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    // Namespaces declared before the first element land on the root, so the elements below can use
    // the short prefixes without declaring them again.
    xml.writeNamespace(office, QStringLiteral("office"));
    xml.writeNamespace(style, QStringLiteral("style"));
    xml.writeNamespace(text, QStringLiteral("text"));
    xml.writeNamespace(tbl, QStringLiteral("table"));
    xml.writeNamespace(fo, QStringLiteral("fo"));
    xml.writeStartDocument();
    xml.writeStartElement(office, QStringLiteral("document"));
    xml.writeAttribute(office, QStringLiteral("version"), QStringLiteral("1.2"));
    xml.writeAttribute(office, QStringLiteral("mimetype"), QStringLiteral("application/vnd.oasis.opendocument.text"));

    // Attributes go to the element written last, so the alignment must directly follow
    // paragraph-properties, and the size and weight must follow text-properties.
    const auto paragraphStyle = [&](const QString &name, const QString &align, bool bold, const QString &size) {
        xml.writeStartElement(style, QStringLiteral("style"));
        xml.writeAttribute(style, QStringLiteral("name"), name);
        xml.writeAttribute(style, QStringLiteral("family"), QStringLiteral("paragraph"));
        xml.writeEmptyElement(style, QStringLiteral("paragraph-properties"));
        xml.writeAttribute(fo, QStringLiteral("text-align"), align);
        xml.writeEmptyElement(style, QStringLiteral("text-properties"));
        xml.writeAttribute(fo, QStringLiteral("font-size"), size);
        if (bold)
            xml.writeAttribute(fo, QStringLiteral("font-weight"), QStringLiteral("bold"));
        xml.writeEndElement();
    };
    xml.writeStartElement(office, QStringLiteral("automatic-styles"));
    paragraphStyle(QStringLiteral("Title"), QStringLiteral("start"), true, QStringLiteral("14pt"));
    paragraphStyle(QStringLiteral("Head"), QStringLiteral("start"), true, QStringLiteral("9pt"));
    paragraphStyle(QStringLiteral("HeadRight"), QStringLiteral("end"), true, QStringLiteral("9pt"));
    paragraphStyle(QStringLiteral("Cell"), QStringLiteral("start"), false, QStringLiteral("9pt"));
    paragraphStyle(QStringLiteral("CellRight"), QStringLiteral("end"), false, QStringLiteral("9pt"));
    xml.writeStartElement(style, QStringLiteral("style"));
    xml.writeAttribute(style, QStringLiteral("name"), QStringLiteral("Box"));
    xml.writeAttribute(style, QStringLiteral("family"), QStringLiteral("table-cell"));
    xml.writeEmptyElement(style, QStringLiteral("table-cell-properties"));
    xml.writeAttribute(fo, QStringLiteral("border"), QStringLiteral("0.5pt solid #000000"));
    xml.writeAttribute(fo, QStringLiteral("padding"), QStringLiteral("0.05cm"));
    xml.writeEndElement();
    xml.writeEndElement(); // automatic-styles

    xml.writeStartElement(office, QStringLiteral("body"));
    xml.writeStartElement(office, QStringLiteral("text"));
    xml.writeStartElement(text, QStringLiteral("p"));
    xml.writeAttribute(text, QStringLiteral("style-name"), QStringLiteral("Title"));
    xml.writeCharacters(table.title);
    xml.writeEndElement();

    // The value type is string for numbers too, because the content is the display text
    // ("1.234,50") and not a value. writeCharacters does the escaping.
    const auto cell = [&](const QString &content, const QString &paragraph) {
        xml.writeStartElement(tbl, QStringLiteral("table-cell"));
        xml.writeAttribute(tbl, QStringLiteral("style-name"), QStringLiteral("Box"));
        xml.writeAttribute(office, QStringLiteral("value-type"), QStringLiteral("string"));
        xml.writeStartElement(text, QStringLiteral("p"));
        xml.writeAttribute(text, QStringLiteral("style-name"), paragraph);
        xml.writeCharacters(content);
        xml.writeEndElement();
        xml.writeEndElement();
    };
    xml.writeStartElement(tbl, QStringLiteral("table"));
    xml.writeAttribute(tbl, QStringLiteral("name"), QStringLiteral("Liste"));
    xml.writeEmptyElement(tbl, QStringLiteral("table-column"));
    // One column element stands for all columns. The count is kept at 1 or more because the format
    // does not allow zero, which a table without headers would give.
    xml.writeAttribute(tbl, QStringLiteral("number-columns-repeated"), QString::number(std::max<qsizetype>(table.headers.size(), 1)));
    // Marking the row as a header lets a word processor repeat it at the top of each page of a
    // long list.
    xml.writeStartElement(tbl, QStringLiteral("table-header-rows"));
    xml.writeStartElement(tbl, QStringLiteral("table-row"));
    for (int c = 0; c < table.headers.size(); ++c)
        cell(table.headers[c], table.isRightAligned(c) ? QStringLiteral("HeadRight") : QStringLiteral("Head"));
    xml.writeEndElement();
    xml.writeEndElement();
    for (const auto &row : table.rows) {
        xml.writeStartElement(tbl, QStringLiteral("table-row"));
        for (int c = 0; c < int(row.size()); ++c)
            cell(row[size_t(c)].text, table.isRightAligned(c) ? QStringLiteral("CellRight") : QStringLiteral("Cell"));
        xml.writeEndElement();
    }
    xml.writeEndElement(); // table
    xml.writeEndElement(); // text
    xml.writeEndElement(); // body
    xml.writeEndElement(); // document
    xml.writeEndDocument();
    writeWhole(path, bytes);
}

void writeXlsx(const QString &path, const ExportTable &table)
{
    // libxlsxwriter writes the archive itself; it goes to a temporary name beside the target first.
    const QString temporary = path + QStringLiteral(".yaziliyor");
    // The sheet and the formats made below belong to the workbook and live until workbook_close,
    // so nothing here frees them singly.
    lxw_workbook *book = workbook_new(QFile::encodeName(temporary).constData());
    if (!book)
        cannotWrite(path);
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *boldRight = workbook_add_format(book);
    format_set_bold(boldRight);
    format_set_align(boldRight, LXW_ALIGN_RIGHT);
    std::map<int, lxw_format *> numberFormats;
    // Makes one format per number of decimals on first use and shares it between cells; otherwise
    // each number cell would add a format to the workbook. 2 gives "#,##0.00" and 0 gives "#,##0".
    // The comma and dot are the file format's own notation; the spreadsheet shows the separators
    // of its user's language.
    const auto numberFormat = [&](int decimals) {
        auto it = numberFormats.find(decimals);
        if (it != numberFormats.end())
            return it->second;
        lxw_format *f = workbook_add_format(book);
        const QByteArray pattern = decimals > 0 ? QByteArray("#,##0.") + QByteArray(decimals, '0') : QByteArray("#,##0");
        format_set_num_format(f, pattern.constData());
        numberFormats.emplace(decimals, f);
        return f;
    };

    std::vector<int> widths(size_t(table.headers.size()), 8);
    // Widths are in characters and only grow: the text's length, capped at 60, plus 2. So 3
    // characters leave the starting 8, 20 give 22 and 200 give 62. Cells beyond the last header
    // have no width entry and are passed over.
    const auto widen = [&widths](int column, const QString &text) {
        if (column < int(widths.size()))
            widths[size_t(column)] = std::max(widths[size_t(column)], int(std::min<qsizetype>(text.size(), 60)) + 2);
    };
    for (int c = 0; c < table.headers.size(); ++c) {
        worksheet_write_string(sheet, 0, lxw_col_t(c), table.headers[c].toUtf8().constData(),
                               table.isRightAligned(c) ? boldRight : bold);
        widen(c, table.headers[c]);
    }
    // Row 0 holds the headers. The counter moves on even for a row whose cells are all empty, so
    // the rows keep their places.
    lxw_row_t r = 1;
    for (const auto &row : table.rows) {
        for (int c = 0; c < int(row.size()); ++c) {
            const ExportCell &cell = row[size_t(c)];
            // Tests whether a number is present, not its value, so 0 is written as well. The value
            // goes in unrounded; `decimals` affects the display alone.
            if (cell.number)
                worksheet_write_number(sheet, r, lxw_col_t(c), *cell.number, numberFormat(cell.decimals));
            else if (!cell.text.isEmpty()) // a string cell: "=…" is shown, never evaluated
                worksheet_write_string(sheet, r, lxw_col_t(c), cell.text.toUtf8().constData(), nullptr);
            widen(c, cell.text);
        }
        ++r;
    }
    // Set after all the rows, as the widest text of a column is known only then.
    for (int c = 0; c < int(widths.size()); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[size_t(c)], nullptr);

    // The archive is written here, so a full disk shows up at this point. The call also frees the
    // workbook, even when it fails; book, sheet and the formats must not be used after it.
    if (workbook_close(book) != LXW_NO_ERROR) {
        QFile::remove(temporary);
        cannotWrite(path);
    }
    // QFile::rename does not overwrite, so the old file has to go first. This waits until the new
    // workbook is complete, so a failed save leaves the old file in place.
    QFile::remove(path);
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        cannotWrite(path);
    }
}

} // namespace zelvio::platform
