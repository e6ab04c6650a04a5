// Hostile or careless spreadsheets: what a small file can claim must not cost what it claims.
#include "platform/spreadsheet_reader.h"
#include "util/errors.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <zip.h>

namespace zelvio::platform {
namespace {

// A workbook of our own making, part by part, so a test can say exactly what the sheet's XML holds.
// `sheetData` writes the sheet's rows in pieces (a large sheet is never held whole here either).
void writeWorkbook(const QString &path, const std::function<void(const std::function<void(const QByteArray &)> &)> &sheetData,
                   const QByteArray &beforeData = {})
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    const auto part = [&](const char *name, const std::function<void(const std::function<void(const QByteArray &)> &)> &write) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 1), ZIP_OK);
        write([&](const QByteArray &bytes) { ASSERT_EQ(zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())), ZIP_OK); });
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    };
    const auto whole = [](const QByteArray &text) { return [text](const auto &out) { out(text); }; };
    part("xl/workbook.xml",
         whole("<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
               "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
               "<sheets><sheet name=\"Stok Listesi\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"));
    part("xl/_rels/workbook.xml.rels",
         whole("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
               "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
               "Target=\"worksheets/sheet1.xml\"/></Relationships>"));
    part("xl/worksheets/sheet1.xml", [&](const auto &out) {
        out("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + beforeData + "<sheetData>");
        sheetData(out);
        out("</sheetData></worksheet>");
    });
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

void writeSheet(const QString &path, const QByteArray &rows, const QByteArray &beforeData = {})
{
    writeWorkbook(path, [&](const auto &out) { out(rows); }, beforeData);
}

QString refusal(const QString &path, const SheetLimits &limits = {})
{
    try {
        readFirstSheet(path, limits);
    } catch (const util::FileError &e) {
        return e.message();
    }
    return {};
}

class SpreadsheetLimits : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

// One cell in column A and one in the last column, XFD, on a thousand rows: padding the rows would
// cost some 400 MB; stored sparsely it is two thousand cells.
TEST_F(SpreadsheetLimits, AFarColumnCostsOneCellNotTheRowUpToIt)
{
    const QString path = file("seyrek.xlsx");
    writeWorkbook(path, [](const auto &out) {
        for (int r = 1; r <= 1000; ++r)
            out(QStringLiteral("<row r=\"%1\"><c r=\"A%1\" t=\"inlineStr\"><is><t>Ürün %1</t></is></c><c r=\"XFD%1\"><v>%1.5</v></c></row>")
                    .arg(r)
                    .toUtf8());
    });
    const SheetCells cells = readFirstSheet(path);
    ASSERT_EQ(cells.rowCount(), 1000);
    EXPECT_EQ(cells.cellCount(), 2000);
    EXPECT_EQ(cells.columnCount(), 16384);
    for (qsizetype r : {qsizetype(0), qsizetype(499), qsizetype(999)}) {
        ASSERT_EQ(cells.row(r).size(), 2u) << r;
        EXPECT_EQ(cells.text(r, 0), QStringLiteral("Ürün %1").arg(r + 1));
        EXPECT_EQ(cells.text(r, 16383), QStringLiteral("%1,5").arg(r + 1));
        EXPECT_EQ(cells.text(r, 5000), QString());
    }
}

TEST_F(SpreadsheetLimits, SheetsBeyondTheLimitsAreRefusedWithTheFileNamed)
{
    SheetLimits small;
    small.rows = 100;
    small.cells = 50;
    const struct {
        const char *name;
        QByteArray rows;
        QByteArray beforeData;
        const char *says; // empty: read
    } cases[] = {
        // The declared range is only a claim; the cells are what count.
        {"declared", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", "<dimension ref=\"A1:XFD1048576\"/>", ""},
        {"last cell", "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>", "<dimension ref=\"A1:XFD1048576\"/>",
         "100 satırdan fazlası"},
        {"row 101", "<row r=\"101\"><c r=\"B101\"><v>1</v></c></row>", {}, "100 satırdan fazlası"},
        {"past XFD", "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>", {}, "XFD sütunundan ötede"},
        {"letters without end", "<row r=\"1\"><c r=\"ZZZZZZZZZZZZZZZZZZZZ1\"><v>1</v></c></row>", {}, "XFD sütunundan ötede"},
        {"51 cells", [] {
             QByteArray row = "<row r=\"1\">";
             for (int c = 0; c < 51; ++c)
                 row += "<c><v>1</v></c>";
             return row + "</row>";
         }(),
         {}, "50 hücreden fazla"},
        {"empty cells do not count", [] {
             QByteArray row = "<row r=\"1\">";
             for (int c = 0; c < 5000; ++c)
                 row += "<c/>";
             return row + "</row>";
         }(),
         {}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file("sinir.xlsx");
        QFile::remove(path);
        writeSheet(path, c.rows, c.beforeData);
        const QString message = refusal(path, small);
        if (*c.says == 0) {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            continue;
        }
        EXPECT_TRUE(message.startsWith(QStringLiteral("sinir.xlsx okunamadı"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.says))) << message.toStdString();
    }
}

// A sheet that unpacks to far more than the file's size (here 32 MB of blanks from a few tens of
// kilobytes) is cut off at the limit, not read to its end.
TEST_F(SpreadsheetLimits, ADeflateBombIsRefusedAtTheInflatedLimit)
{
    const QString path = file("bomba.xlsx");
    writeWorkbook(path, [](const auto &out) {
        const QByteArray blanks(1 << 20, ' ');
        for (int i = 0; i < 32; ++i)
            out(blanks);
        out("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    });
    EXPECT_LT(QFile(path).size(), 1 << 20);
    SheetLimits limits;
    limits.inflatedBytes = 4 << 20;
    const QString message = refusal(path, limits);
    EXPECT_TRUE(message.startsWith(QStringLiteral("bomba.xlsx okunamadı"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("4 MB"))) << message.toStdString();
    // Within a larger limit the same file reads.
    limits.inflatedBytes = 64 << 20;
    EXPECT_EQ(readFirstSheet(path, limits).text(0, 0), QStringLiteral("1"));
}

TEST_F(SpreadsheetLimits, ANumberCellThatIsNoFiniteNumberNamesFileSheetAndCell)
{
    for (const char *value : {"NaN", "INF", "-inf"}) {
        SCOPED_TRACE(value);
        const QString path = file("sayi.xlsx");
        QFile::remove(path);
        writeSheet(path, QByteArray("<row r=\"5\"><c r=\"A5\"><v>1</v></c><c r=\"C5\"><v>") + value + "</v></c></row>");
        const QString message = refusal(path);
        EXPECT_TRUE(message.contains(QStringLiteral("sayi.xlsx"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("'Stok Listesi' sayfasının C5 hücresindeki"))) << message.toStdString();
    }
}

} // namespace
} // namespace zelvio::platform
