/*
 * Runs stock imports against the database and checks the stored products as well as the grid
 * afterwards. Row 0 of a grid maps its columns to fields and the sheet's rows follow; run() starts
 * at the given row, skips rows without a barcode and returns the number of rows it wrote. A
 * barcode that exists is updated but keeps its stock, while a new one is inserted with defaults
 * for what the sheet does not supply. A run is all or nothing: a bad cell or a server error takes
 * back the rows written before it.
 */
#include "db_test.h"
#include "qt_printers.h"

#include "backoffice/stock_import.h"
#include "util/fixed_point.h"

#include <gtest/gtest.h>
#include <optional>

namespace zelvio::backoffice {
namespace {

using util::Money;
using util::Quantity;

const QString B = import_field::Barkod;
const QString T = import_field::Tanim;
const QString U = import_field::Birim;
const QString A = import_field::AlisFiyat;
const QString S = import_field::SatisFiyat;
const QString K = import_field::Kdv;
const QString M = import_field::Miktar;
const QString R = import_field::Marka;

// A product as stored, numbers exact.
struct Stored {
    // Worked out from the barcode for a new product, for example EAN-13 or CODE-128; an existing
    // product keeps the kind it has.
    QString kind;
    QString name;
    QString unit;
    Money purchase;
    Money sale;
    int vat = 0;
    Quantity stock;
    QString brand;

    // Compares every field, so an import that touches one it should have left alone fails the
    // case.
    bool operator==(const Stored &) const = default;
};

// gtest finds this function through the namespace of Stored, so it has to stay in the same one. It
// makes a failed comparison show the fields and not raw bytes.
void PrintTo(const Stored &s, std::ostream *os)
{
    *os << '{' << s.kind.toStdString() << ", " << s.name.toStdString() << ", " << s.unit.toStdString() << ", "
        << s.purchase.toDbText().toStdString() << ", " << s.sale.toDbText().toStdString() << ", " << s.vat << ", "
        << s.stock.toDbText().toStdString() << ", " << s.brand.toStdString() << '}';
}

class StockImportTest : public test::DbTest {
protected:
    // No value means that no such barcode is stored. Only the first match is returned, so tests
    // check for duplicates separately through productCount().
    std::optional<Stored> product(const QString &barcode)
    {
        const auto rs = db().query(QStringLiteral("select BARKOD_TIP, URUN_TANIM, URUN_BIRIM, URUN_ALISFIYAT, "
                                                  "URUN_SATISFIYAT, URUN_KDV, URUN_MIKTAR, URUN_MARKA from urunler "
                                                  "where URUN_BARKOD = :B"),
                                   {{QStringLiteral("B"), barcode}});
        if (rs.rows.empty())
            return std::nullopt;
        const auto &r = rs.rows.front();
        // The indexes follow the column order of the select above, so the two must be changed
        // together. A null brand reads as an empty string.
        return Stored{r[0].toString(),
                      r[1].toString(),
                      r[2].toString(),
                      Money::fromVariant(r[3]),
                      Money::fromVariant(r[4]),
                      r[5].toInt(),
                      Quantity::fromVariant(r[6]),
                      r[7].toString()};
    }
    int productCount() { return scalar(QStringLiteral("select count(*) from urunler")).toInt(); }
    // An existing product with every field set, to see which ones an import touches.
    void addFullProduct(const QString &barcode)
    {
        // These values differ from the import's defaults: KG and not ADET, stock 10 and not 0, and
        // CODE-128 even for a barcode the import would class as EAN-13. A field that was reset by
        // mistake therefore shows.
        db().exec(QStringLiteral("insert into urunler (URUN_BARKOD, BARKOD_TIP, URUN_TANIM, URUN_BIRIM, URUN_MIKTAR, "
                                 "URUN_ALISFIYAT, URUN_SATISFIYAT, URUN_KDV, URUN_MARKA) "
                                 "values (:B, 'CODE-128', 'ESKİ AD', 'KG', 10, 3, 4, 8, 'ESKİ MARKA')"),
                  {{QStringLiteral("B"), barcode}});
    }
};

struct ImportCase {
    const char *what;
    bool existing;          // the barcode is in the catalogue before the import
    QStringList mapping;    // the mapping row
    QStringList row;        // the one sheet row imported
    QString storedBarcode;  // the barcode the product is stored under
    Stored expected;
};

class ImportCases : public StockImportTest, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(ImportCases, StoresWhatTheSheetSays)
{
    const ImportCase &c = GetParam();
    if (c.existing)
        addFullProduct(c.storedBarcode);
    // The two lists become row 0, the mapping, and row 1, the only sheet row, which is why the
    // import starts at 1.
    ImportGrid grid{c.mapping, c.row};
    StockImport import(db(), grid);
    EXPECT_EQ(import.run(1), 1) << c.what;
    EXPECT_EQ(product(c.storedBarcode), std::optional<Stored>(c.expected)) << c.what;
    // With an existing barcode this proves that the row was updated and no second product was
    // added.
    EXPECT_EQ(productCount(), 1) << c.what;
}

// Expected values use the database form with a decimal point, while the sheet cells in the cases
// below use a comma.
Money m(const char *t) { return Money::parseDb(QString::fromLatin1(t)); }
Quantity q(const char *t) { return Quantity::parseDb(QString::fromLatin1(t)); }

// The order of the clean-up matters in the unit case: "  KILOGRAM PAKET" is trimmed before it is
// cut, giving "KILOGRAM P". Cutting first would count the two spaces and leave only "KILOGRAM". In
// the first case the sheet's quantity 99 is ignored and the stock stays at 10.
INSTANTIATE_TEST_SUITE_P(
    StockImport, ImportCases,
    ::testing::Values(
        ImportCase{"an existing barcode takes every mapped field but keeps its stock, even with a quantity column",
                   true,
                   {B, T, A, S, K, U, M, R},
                   {"8690000000011", "YENİ AD", "5", "7,5", "18", "PAKET", "99", "YENİ MARKA"},
                   "8690000000011",
                   {"CODE-128", "YENİ AD", "PAKET", m("5"), m("7.5"), 18, q("10"), "YENİ MARKA"}},
        ImportCase{"an existing product keeps the fields no column feeds (unit, prices, VAT, kind)",
                   true,
                   {B, T},
                   {"8690000000011", "YENİ AD"},
                   "8690000000011",
                   {"CODE-128", "YENİ AD", "KG", m("3"), m("4"), 8, q("10"), "ESKİ MARKA"}},
        ImportCase{"a new product without quantity and unit columns starts at stock 0 in ADET",
                   false,
                   {B, T, S},
                   {"8690000000011", "ÇAY", "12,5"},
                   "8690000000011",
                   {"EAN-13", "ÇAY", "ADET", m("0"), m("12.5"), 0, q("0"), QString()}},
        ImportCase{"a unit is cut to its first ten characters", false,
                   {B, T, U},
                   {"8690000000011", "ÇAY", "  KILOGRAM PAKET"},
                   "8690000000011",
                   {"EAN-13", "ÇAY", "KILOGRAM P", m("0"), m("0"), 0, q("0"), QString()}},
        ImportCase{"an empty unit cell is ADET", false,
                   {B, T, U},
                   {"8690000000011", "ÇAY", "   "},
                   "8690000000011",
                   {"EAN-13", "ÇAY", "ADET", m("0"), m("0"), 0, q("0"), QString()}},
        ImportCase{"thousands separators and the decimal comma are read; empty numbers are 0", false,
                   {B, T, A, S, M, K},
                   {"8690000000011", "ÇAY", "1.250,50", "", "1.000,125", "20"},
                   "8690000000011",
                   {"EAN-13", "ÇAY", "ADET", m("1250.5"), m("0"), 20, q("1000.125"), QString()}},
        ImportCase{"a short numeric code is an article code, stored padded to six digits", false,
                   {T, B},
                   {"ŞEKER", " 123 "},
                   "000123",
                   {QStringLiteral(u"ARTİKEL"), "ŞEKER", "ADET", m("0"), m("0"), 0, q("0"), QString()}},
        ImportCase{"double quotes are removed; quotes and semicolons otherwise stored as they are", false,
                   {B, T, R},
                   {"\"ABC-12\"", "O'Reilly \"Özel\"; drop table urunler; --", "Marka'); --"},
                   "ABC-12",
                   {"CODE-128", "O'Reilly Özel; drop table urunler; --", "ADET", m("0"), m("0"), 0, q("0"),
                    "Marka'); --"}}),
    [](const auto &info) { return std::to_string(info.index); });

TEST_F(StockImportTest, ABadCellRollsBackEveryRowAndNamesItsRowAndColumn)
{
    addFullProduct(QStringLiteral("8690000000001"));
    // With the mapping in row 0 and the header in row 1, the data begins at row 2, so grid index
    // and sheet row number are the same.
    ImportGrid grid{{B, T, U, A, S, M}, {"Barkod", "Ad", "Birim", "Alış", "Satış", "Miktar"}};
    // Rows 2…40; row 1 of the sheet is its header, row 37 holds a text in the sale price column.
    for (int row = 2; row <= 40; ++row)
        grid.push_back({QStringLiteral("86900000000%1").arg(row, 2, 10, QLatin1Char('0')), QStringLiteral("Ürün %1").arg(row),
                        "ADET", "1", row == 37 ? "12a" : "2", "3"});
    grid.setText(2, 0, QStringLiteral("8690000000001")); // an existing product is updated before the failure
    StockImport import(db(), grid);

    try {
        import.run(2);
        FAIL() << "the import should have stopped";
    } catch (const StockImportError &e) {
        EXPECT_EQ(e.row(), 37);
        // Columns count from 0 here, while the message shows the letter: column 4 is E, the sale
        // price.
        EXPECT_EQ(e.column(), 4);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("37. satır, E sütunu (URUN_SATISFIYAT): '12a'"))) << e.message().toStdString();
    }
    // Rows 2 to 36 were valid, and none of them may remain. Only the product added before the
    // import is left.
    EXPECT_EQ(productCount(), 1);
    // The update of the existing product has to be undone too, not just the inserted rows.
    EXPECT_EQ(product(QStringLiteral("8690000000001"))->name, QStringLiteral("ESKİ AD"));
    EXPECT_EQ(product(QStringLiteral("8690000000001"))->sale, m("4"));
}

TEST_F(StockImportTest, RowsFromTheChosenOneOnWithBarcodesAreWrittenAndTheGridShowsWhatWasStored)
{
    // Column 0 is not mapped. Of the four rows from the start row on, one has a blank barcode, one
    // is empty, and the last is shorter than the mapping.
    ImportGrid grid{{"", B, T, U, S},
                    {"x", "Barkod", "Ad", "Birim", "Fiyat"},
                    {"", "8690000000011", "Çay", "KILOGRAM PAKET", "1.250,50"},
                    {"", "  ", "barkodsuz satır", "", "abc"},
                    {},
                    {"", "8690000000028", "Kahve"}};
    std::vector<std::pair<int, int>> calls;
    StockImport import(db(), grid);
    // The text "abc" in a price column would stop the import if it were read as a number, so the
    // barcode has to be checked before the other cells.
    EXPECT_EQ(import.run(2, [&](int done, int total) { calls.emplace_back(done, total); }), 2);

    EXPECT_EQ(productCount(), 2);
    EXPECT_EQ(grid.text(1, 4), QStringLiteral("Fiyat")) << "rows above the start row are not touched";
    EXPECT_EQ(grid.text(2, 3), QStringLiteral("KILOGRAM P"));
    // The cell held "1.250,50"; after the run it shows the value in its stored form.
    EXPECT_EQ(grid.text(2, 4), QStringLiteral("1250.5"));
    EXPECT_EQ(grid.text(3, 4), QStringLiteral("abc")) << "a row without a barcode is skipped whole";
    // This row ended after the name. The import fills in the missing cells with the defaults it
    // stored.
    EXPECT_EQ(grid.text(5, 3), QStringLiteral("ADET"));
    EXPECT_EQ(grid.text(5, 4), QStringLiteral("0"));
    ASSERT_FALSE(calls.empty());
    // Progress counts the sheet rows passed, including skipped ones: rows 2 to 5 make 4, although
    // only 2 products were written.
    EXPECT_EQ(calls.back(), std::make_pair(4, 4));
}

TEST_F(StockImportTest, TheSameBarcodeTwiceInOneSheetEndsAsOneProductWithTheLaterValues)
{
    // The quantities tell the outcomes apart: 4 means the first row's stock was kept, 6 would be
    // an overwrite and 10 a sum.
    ImportGrid grid{{B, T, M}, {"8690000000011", "İLK", "4"}, {"8690000000011", "SON", "6"}};
    StockImport import(db(), grid);
    import.run(1);
    EXPECT_EQ(productCount(), 1);
    EXPECT_EQ(product(QStringLiteral("8690000000011"))->name, QStringLiteral("SON"));
    EXPECT_EQ(product(QStringLiteral("8690000000011"))->stock, q("4")) << "the second row finds it existing";
}

TEST_F(StockImportTest, ALargeSheetGoesInBatchesAndEveryRowArrivesWithItsOwnValues)
{
    ImportGrid grid{{B, T, S, M}};
    // Barcode, name, price and quantity all derive from i, so a value that slips into a
    // neighbouring row of a batch can be recognised.
    for (int i = 1; i <= 1001; ++i)
        grid.push_back({QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0')), QStringLiteral("Ürün %1").arg(i),
                        QStringLiteral("%1,25").arg(i), QString::number(i % 7)});
    std::vector<std::pair<int, int>> calls;
    StockImport import(db(), grid);
    EXPECT_EQ(import.run(1, [&](int done, int total) { calls.emplace_back(done, total); }), 1001);
    EXPECT_EQ(productCount(), 1001);
    int checked = 0;
    for (const auto &r : db().query(QStringLiteral("select URUN_BARKOD, URUN_TANIM, URUN_SATISFIYAT, URUN_MIKTAR from urunler")).rows) {
        // The rows come back in no set order, so i is recovered from the barcode: "8690000000042"
        // without its first three digits is 42.
        const int i = r[0].toString().mid(3).toInt();
        ASSERT_EQ(r[1].toString(), QStringLiteral("Ürün %1").arg(i));
        // For i = 42 the sheet held "42,25", so the stored price must be 42 + 0.25.
        ASSERT_EQ(Money::fromVariant(r[2]), Money::fromInt(i) + m("0.25"));
        ASSERT_EQ(Quantity::fromVariant(r[3]), Quantity::fromInt(i % 7));
        ++checked;
    }
    EXPECT_EQ(checked, 1001);
    ASSERT_GT(calls.size(), 2u) << "progress is reported while the rows go in";
    // The number done must grow with each call; a repeated or falling value fails here.
    for (size_t i = 1; i < calls.size(); ++i)
        EXPECT_LT(calls[i - 1].first, calls[i].first);
    EXPECT_EQ(calls.back(), std::make_pair(1001, 1001));
}

TEST_F(StockImportTest, AServerErrorRollsBackTheRowsBefore)
{
    // A name longer than the column holds is refused by the server (strict mode), after a batch
    // of rows went in already.
    ImportGrid grid{{B, T}};
    for (int i = 1; i <= 450; ++i)
        grid.push_back({QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0')), QStringLiteral("Ürün")});
    // Row 0 is the mapping, so the last index is the 450th product. With the fault in the very
    // last row, the 449 before it are valid and must be rolled back.
    grid.setText(grid.rowCount() - 1, 1, QString(101, QLatin1Char('X')));
    StockImport import(db(), grid);
    EXPECT_ANY_THROW(import.run(1));
    // The user gets a message that names the column and asks for a shorter value, not the server's
    // own wording.
    EXPECT_EQ(prompter.last(), QStringLiteral("'URUN_TANIM' alanına girilen değer çok uzun. Lütfen daha kısa bir değer giriniz."));
    EXPECT_EQ(productCount(), 0);
}

} // namespace
} // namespace zelvio::backoffice
