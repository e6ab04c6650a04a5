/*
 * Checks the rules around the mapping row, which assigns product fields to sheet columns, without
 * touching a database. A mapping row is a list of texts indexed by column, where an empty text
 * means that the column is not mapped. The tests cover the fields offered for a cell, the reasons
 * an import may not start, the texts accepted as fields, and the lettering of columns.
 */
#include "qt_printers.h"

#include "backoffice/stock_import.h"
#include "backoffice/stock_import_mapping.h"

#include <gtest/gtest.h>

namespace zelvio::backoffice {
namespace {

// Declared in the order in which offeredFields lists the free fields; the expected lists below
// depend on that order.
const QString B = import_field::Barkod;
const QString T = import_field::Tanim;
const QString U = import_field::Birim;
const QString A = import_field::AlisFiyat;
const QString S = import_field::SatisFiyat;
const QString K = import_field::Kdv;
const QString M = import_field::Miktar;
const QString R = import_field::Marka;

struct OfferCase {
    const char *what;
    QStringList mappingRow;
    int column;
    // An empty string in this list is the entry that clears the cell.
    QStringList offered;
};

class OfferRule : public ::testing::TestWithParam<OfferCase> {};

TEST_P(OfferRule, OffersClearOwnFieldThenFreeFieldsInOrder)
{
    const OfferCase &c = GetParam();
    EXPECT_EQ(offeredFields(c.mappingRow, c.column), c.offered) << c.what;
}

// Cases are named by index because a gtest name may hold only letters, digits and underscores,
// which the descriptions do not keep to.
INSTANTIATE_TEST_SUITE_P(
    StockImport, OfferRule,
    ::testing::Values(
        OfferCase{"empty row: every field, no empty entry", {"", "", ""}, 1, {B, T, U, A, S, K, M, R}},
        OfferCase{"fields of other columns are not offered", {B, "", T}, 1, {U, A, S, K, M, R}},
        OfferCase{"a mapped cell offers clearing, itself, then the free fields",
                  {B, K, T},
                  1,
                  {QString(), K, U, A, S, M, R}},
        OfferCase{"everything mapped elsewhere leaves only the cell's own choices",
                  {B, T, U, A, S, K, M, R, ""},
                  8,
                  {}},
        OfferCase{"a column right of the row's last cell", {B}, 5, {T, U, A, S, K, M, R}}),
    [](const auto &info) { return std::to_string(info.index); });

TEST(StockImportMapping, StartChecksComeInOrderWithTheirMessages)
{
    // Nothing mapped and no row chosen: the barcode is named first.
    EXPECT_EQ(importStartError(ImportMapping(QStringList{"", ""}), 0), QString::fromUtf16(kNoBarcodeColumnMessage));
    // Barcode mapped, name missing: the name is next even with a good start row.
    EXPECT_EQ(importStartError(ImportMapping(QStringList{B, ""}), 3), QString::fromUtf16(kNoNameColumnMessage));
    // Both mapped: the mapping row itself, or no row at all, cannot be a start row.
    EXPECT_EQ(importStartError(ImportMapping(QStringList{T, B}), 0), QString::fromUtf16(kNoStartRowMessage));
    EXPECT_EQ(importStartError(ImportMapping(QStringList{T, B}), -1), QString::fromUtf16(kNoStartRowMessage));
    // An empty message means the import may start. Row 1 is the first one below the mapping row.
    EXPECT_EQ(importStartError(ImportMapping(QStringList{T, B}), 1), QString());
}

TEST(StockImportMapping, OnlyKnownFieldNamesMapAndTheFirstColumnOfAFieldWins)
{
    // A cell edited around the drop-down cannot smuggle text into the statement.
    const ImportMapping m(QStringList{"URUN_ID", B, "x) values (1); drop table urunler; --", T, B});
    // The barcode stands in columns 1 and 4, and the lower one counts. URUN_ID in column 0 is a
    // column of the table but not a field that can be imported.
    EXPECT_EQ(m.columnOf(B), 1);
    EXPECT_EQ(m.columnOf(T), 3);
    // Columns 1 and 3 remain; the unknown texts and the repeated barcode are left out.
    ASSERT_EQ(m.mappedColumns().size(), 2u);
}

TEST(StockImportMapping, ColumnLettersAsSpreadsheetsShowThem)
{
    EXPECT_EQ(columnLetters(0), QStringLiteral("A"));
    EXPECT_EQ(columnLetters(3), QStringLiteral("D"));
    EXPECT_EQ(columnLetters(25), QStringLiteral("Z"));
    // There is no letter for zero, so the count goes from Z to AA. 26 single letters and 26 * 26
    // pairs make 702 names, which puts ZZ at 701 and AAA at 702.
    EXPECT_EQ(columnLetters(26), QStringLiteral("AA"));
    EXPECT_EQ(columnLetters(701), QStringLiteral("ZZ"));
    EXPECT_EQ(columnLetters(702), QStringLiteral("AAA"));
}

} // namespace
} // namespace zelvio::backoffice
