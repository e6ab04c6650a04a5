/*
 * Checks that the first sheet of an .xls or .xlsx workbook reads as the same cell texts, and that
 * an import from either stores the same products. The table in sheet() is written to .xlsx files
 * during the test, while stok.xls is a ready-made fixture with the same content; both are held
 * against expectedCells(). importAndRead then carries the cells through ImportGrid and StockImport
 * into the database and returns the rows as text. The remaining tests cover rich text, formulas,
 * gaps, and files that are no readable workbook.
 */
#include "db_test.h"
#include "qt_printers.h"

#include "backoffice/stock_import.h"
#include "platform/spreadsheet_reader.h"
#include "util/errors.h"
#include "util/fixed_point.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <variant>

namespace zelvio::backoffice {
namespace {

// The sheet of fixtures/stok.fods (converted once into fixtures/stok.xls): texts and numbers as a
// spreadsheet program holds them. An empty text is an empty cell.
using Cell = std::variant<QString, double>;
// The rows mix barcodes held as numbers and as text, a price typed as text with separators, empty
// cells and a row without a barcode. A change here has to be made in stok.xls and expectedCells()
// too, as the tests compare all three.
const std::vector<std::vector<Cell>> &sheet()
{
    static const std::vector<std::vector<Cell>> rows{
        {QStringLiteral("Barkod"), QStringLiteral("Ürün Adı"), QStringLiteral("Birim"), QStringLiteral("Alış Fiyatı"), QStringLiteral("Satış Fiyatı"), QStringLiteral("KDV"), QStringLiteral("Miktar"), QStringLiteral("Marka")},
        {8690000000011.0, QStringLiteral("Çay Filiz 1 kg"), QStringLiteral("KILOGRAM PAKET"), 100.0, QStringLiteral("1.250,50"), 20.0, 5.0, QStringLiteral("Doğuş")},
        {QStringLiteral("123"), QStringLiteral("Şeker küp"), QString(), 12.5, 15.0, 10.0, QString(), QString()},
        {QString(), QStringLiteral("Barkodu olmayan satır"), QStringLiteral("ADET"), 1.0, 2.0, 20.0, 9.0, QString()},
        {8690000000028.0, QStringLiteral("Ölçü \"Özel\" İğne"), QStringLiteral("KOLİ"), 0.75, 1.5, 1.0, 2.5, QStringLiteral("Marka B")},
    };
    return rows;
}

// What the grid shows for that sheet: numbers in the program's display form.
const platform::SheetCells &expectedCells()
{
    // Numbers appear with a decimal comma and long barcodes without an exponent, while text such
    // as "1.250,50" passes unchanged. Empty cells at the end of a row are dropped, so the third
    // row stops after six, but an empty cell in between stays as "" to keep the columns in place.
    static const platform::SheetCells cells{
        {"Barkod", "Ürün Adı", "Birim", "Alış Fiyatı", "Satış Fiyatı", "KDV", "Miktar", "Marka"},
        {"8690000000011", "Çay Filiz 1 kg", "KILOGRAM PAKET", "100", "1.250,50", "20", "5", "Doğuş"},
        {"123", "Şeker küp", "", "12,5", "15", "10"},
        {"", "Barkodu olmayan satır", "ADET", "1", "2", "20", "9"},
        {"8690000000028", "Ölçü \"Özel\" İğne", "KOLİ", "0,75", "1,5", "1", "2,5", "Marka B"},
    };
    return cells;
}

// The same sheet written by libxlsxwriter; `inlineStrings` writes the texts into the cells (its
// constant-memory mode) instead of the shared-string table.
void writeXlsx(const QString &path, bool inlineStrings)
{
    lxw_workbook_options options{};
    // In constant-memory mode libxlsxwriter writes a row out once the next one begins, so cells
    // must be added in row order, as the loops below do.
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    // A failed ASSERT leaves only this helper, not the calling test; the caller goes on and then
    // fails when it reads the file.
    ASSERT_NE(book, nullptr);
    lxw_worksheet *ws = workbook_add_worksheet(book, "Stok");
    for (size_t r = 0; r < sheet().size(); ++r) {
        for (size_t c = 0; c < sheet()[r].size(); ++c) {
            const Cell &cell = sheet()[r][c];
            // Empty texts are not written at all, so the file has real gaps there and not cells
            // holding an empty string.
            if (const double *d = std::get_if<double>(&cell))
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), *d, nullptr);
            else if (!std::get<QString>(cell).isEmpty())
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), std::get<QString>(cell).toUtf8().constData(), nullptr);
        }
    }
    // A second sheet with text of its own: if the reader went past the first sheet, this text
    // would turn up in the comparison.
    lxw_worksheet *other = workbook_add_worksheet(book, "Diğer");
    worksheet_write_string(other, 0, 0, "İkinci sayfa okunmaz", nullptr);
    // The file is put together and written on close, so this result is where a failed write shows.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

// The macro has to expand to a string literal, because QStringLiteral accepts nothing else.
QString fixture(const char *name) { return QDir(QStringLiteral(ZELVIO_BACKOFFICE_FIXTURES)).filePath(QString::fromLatin1(name)); }

class SheetFiles : public test::DbTest {
protected:
    // Removed with its contents when the fixture is destroyed, so each test starts with an empty
    // directory.
    QTemporaryDir dir;

    // Imports the sheet's rows 2… with every column mapped in the sheet's order; returns the products.
    std::vector<QStringList> importAndRead(const platform::SheetCells &cells)
    {
        // The mapping row is row 0 of the grid and the sheet is appended below it. The sheet's
        // header therefore becomes row 1 and its data starts at row 2, the start row passed to
        // run().
        ImportGrid grid{{import_field::Barkod, import_field::Tanim, import_field::Birim, import_field::AlisFiyat,
                         import_field::SatisFiyat, import_field::Kdv, import_field::Miktar, import_field::Marka}};
        grid.appendRows(cells);
        StockImport import(db(), grid);
        EXPECT_EQ(import.run(2), 3); // the rows with a barcode
        std::vector<QStringList> products;
        for (const auto &r : db().query(QStringLiteral("select URUN_BARKOD, BARKOD_TIP, URUN_TANIM, URUN_BIRIM, URUN_ALISFIYAT, "
                                                       "URUN_SATISFIYAT, URUN_KDV, URUN_MIKTAR, URUN_MARKA from urunler "
                                                       "order by URUN_BARKOD"))
                                  .rows) {
            QStringList p;
            // Columns 4 to 7 are the purchase price, sale price, VAT and quantity. Passing them
            // through Money gives one spelling, such as "12.5", whatever the column's number of
            // decimals.
            for (size_t i = 0; i < r.size(); ++i)
                p << (i >= 4 && i <= 7 ? util::Money::fromVariant(r[i]).toDbText() : r[i].toString());
            products.push_back(p);
        }
        // The next import must find no products. Otherwise it would update these, and an update
        // keeps the old stock, so a wrongly read quantity would go unnoticed.
        db().exec(QStringLiteral("delete from urunler"));
        return products;
    }
};

TEST_F(SheetFiles, XlsAndXlsxOfOneSheetReadAsTheSameCells)
{
    ASSERT_TRUE(dir.isValid());
    const QString shared = dir.filePath(QStringLiteral("shared.xlsx"));
    const QString inlined = dir.filePath(QStringLiteral("inline.xlsx"));
    writeXlsx(shared, false);
    writeXlsx(inlined, true);

    EXPECT_EQ(platform::readFirstSheet(fixture("stok.xls")), expectedCells());
    EXPECT_EQ(platform::readFirstSheet(shared), expectedCells());
    EXPECT_EQ(platform::readFirstSheet(inlined), expectedCells());
}

TEST_F(SheetFiles, XlsAndXlsxOfOneSheetGiveTheSameProducts)
{
    const QString xlsx = dir.filePath(QStringLiteral("stok.xlsx"));
    writeXlsx(xlsx, false);

    const auto fromXls = importAndRead(platform::readFirstSheet(fixture("stok.xls")));
    const auto fromXlsx = importAndRead(platform::readFirstSheet(xlsx));
    // Sorted by barcode as text, so "000123" comes first. The import has padded that code to six
    // digits, filled the empty unit with ADET and the empty quantity with 0, cut the long unit to
    // ten characters and removed the double quotes.
    const std::vector<QStringList> expected{
        {"000123", QStringLiteral("ARTİKEL"), "Şeker küp", "ADET", "12.5", "15", "10", "0", ""},
        {"8690000000011", "EAN-13", "Çay Filiz 1 kg", "KILOGRAM P", "100", "1250.5", "20", "5", "Doğuş"},
        {"8690000000028", "EAN-13", "Ölçü Özel İğne", "KOLİ", "0.75", "1.5", "1", "2.5", "Marka B"},
    };
    EXPECT_EQ(fromXls, expected);
    EXPECT_EQ(fromXlsx, expected);
}

TEST_F(SheetFiles, XlsxRichTextFormulasAndGapsReadAsTheUserSeesThem)
{
    const QString path = dir.filePath(QStringLiteral("ayrinti.xlsx"));
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    ASSERT_NE(book, nullptr);
    lxw_worksheet *ws = workbook_add_worksheet(book, nullptr);
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_rich_string_tuple first{bold, const_cast<char *>("Çay ")};
    lxw_rich_string_tuple second{nullptr, const_cast<char *>("Filiz")};
    // libxlsxwriter finds the end of the list by the null pointer. The two differently formatted
    // runs form one cell and must be read as one text.
    lxw_rich_string_tuple *rich[] = {&first, &second, nullptr};
    worksheet_write_rich_string(ws, 0, 0, rich, nullptr);
    // libxlsxwriter does not calculate formulas; the last argument is stored as the result. The
    // reader has to return that result, not the formula's text.
    worksheet_write_formula_num(ws, 0, 2, "=2*0.6", nullptr, 1.2);
    worksheet_write_formula_str(ws, 0, 3, "=\"A\"&\"B\"", nullptr, "AB");
    // Nothing is written to rows 1 and 2, which leaves a gap between the first row and this one.
    worksheet_write_number(ws, 3, 1, 1e-5, nullptr);
    worksheet_write_number(ws, 3, 4, 123456789012.0, nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

    const platform::SheetCells cells = platform::readFirstSheet(path);
    // The gap rows are counted, so a row's index still matches its place in the sheet.
    ASSERT_EQ(cells.rowCount(), 4);
    EXPECT_EQ(cells.rowTexts(0), (QStringList{"Çay Filiz", "", "1,2", "AB"}));
    EXPECT_TRUE(cells.row(1).empty());
    EXPECT_TRUE(cells.row(2).empty());
    // A very small number is shown with an exponent, but twelve digits before the decimal point
    // are written out in full.
    EXPECT_EQ(cells.rowTexts(3), (QStringList{"", "1E-5", "", "", "123456789012"}));
}

TEST_F(SheetFiles, TheKindIsToldByContentAndOtherFilesAreRefusedWithTheirName)
{
    // A workbook saved under the other extension still reads.
    const QString renamed = dir.filePath(QStringLiteral("yanlis.xls"));
    writeXlsx(renamed, false);
    EXPECT_EQ(platform::readFirstSheet(renamed), expectedCells());

    const QString text = dir.filePath(QStringLiteral("liste.xls"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Barkod;Ad\r\n869;Çay\r\n");
    // Closing flushes the buffered text to disk; the reader opens the file by its path and would
    // otherwise find it empty.
    f.close();
    try {
        platform::readFirstSheet(text);
        FAIL() << "a text file is not a workbook";
    } catch (const util::FileError &e) {
        // The message has to name the file, so the user can tell which one was refused.
        EXPECT_TRUE(e.message().contains(QStringLiteral("liste.xls"))) << e.message().toStdString();
    }
    EXPECT_THROW(platform::readFirstSheet(dir.filePath(QStringLiteral("yok.xlsx"))), util::FileError);

    // A zip that is no workbook, and a truncated workbook.
    QFile whole(renamed);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QString cut = dir.filePath(QStringLiteral("yarim.xlsx"));
    QFile half(cut);
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    // A zip archive keeps its directory at the end, so the first half has lost the list of its
    // entries although it still begins like a workbook.
    half.write(bytes.left(bytes.size() / 2));
    half.close();
    EXPECT_THROW(platform::readFirstSheet(cut), util::FileError);
}

} // namespace
} // namespace zelvio::backoffice
