/*
 * Feeds small byte strings to readTerminalCounts and compares the barcode and quantity pairs that
 * come back, order included. The read helper turns the result into plain pairs, so one comparison
 * covers the codes, the sums and the sequence. Separators, number format, encodings and skipped
 * lines are tested this way. Two further tests look at the errors thrown for bad text and for a
 * missing file.
 */
#include "qt_printers.h"

#include "backoffice/terminal_file.h"
#include "util/errors.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zelvio::backoffice {
namespace {

using util::Quantity;

// Expected values are parsed from the database form with a decimal point, so they don't depend on
// the comma format under test.
Quantity q(const char *t) { return Quantity::parseDb(QString::fromLatin1(t)); }

std::vector<std::pair<QString, Quantity>> read(const QByteArray &content)
{
    std::vector<std::pair<QString, Quantity>> out;
    for (const CountedBarcode &c : readTerminalCounts(content))
        out.emplace_back(c.barcode, c.counted);
    return out;
}

using Counts = std::vector<std::pair<QString, Quantity>>;

TEST(TerminalFile, LinesOfOneBarcodeAreAddedInTheOrderCodesFirstAppear)
{
    EXPECT_EQ(read("869000001;2\r\n8690000000028;1\r\n869000001;3\r\n"),
              (Counts{{"869000001", q("5")}, {"8690000000028", q("1")}}));
}

TEST(TerminalFile, QuantitiesAreInTheProgramsNumberFormat)
{
    // The dot groups thousands and the comma starts the decimals, so 1.250,5 is 1250.5. A barcode
    // with no quantity, with or without a separator, is still listed with zero, and a negative
    // count is accepted.
    EXPECT_EQ(read("A;1.250,5\nB;0,25\nC;\nD\nE;-2\n"),
              (Counts{{"A", q("1250.5")}, {"B", q("0.25")}, {"C", q("0")}, {"D", q("0")}, {"E", q("-2")}}));
}

TEST(TerminalFile, CommaAndTabSeparatedFilesAreReadToo)
{
    // The first separator on the line splits, so a ";" or TAB file keeps its decimal comma and a
    // "," file's quantity is the rest of the line.
    EXPECT_EQ(read("869000001\t2,5\n869000002,3\n869000003,1,5\n869000004;1,5\n"),
              (Counts{{"869000001", q("2.5")}, {"869000002", q("3")}, {"869000003", q("1.5")}, {"869000004", q("1.5")}}));
}

TEST(TerminalFile, LinesWithoutABarcodeAreSkippedAndBlanksAroundFieldsIgnored)
{
    EXPECT_EQ(read("\r\n;5\n  ;7\n  869000001 ; 2 \n\n"), (Counts{{"869000001", q("2")}}));
}

TEST(TerminalFile, InStoreEan8IsCountedUnderItsArticleCode)
{
    // 31234566 is the shop's own label of article 123456; a count of either is one count.
    EXPECT_EQ(inventoryLookupCode(QStringLiteral("31234566")), QStringLiteral("123456"));
    // An eight-digit code starting with 2 and codes of seven or nine digits come back unchanged.
    EXPECT_EQ(inventoryLookupCode(QStringLiteral("21234566")), QStringLiteral("21234566"));
    EXPECT_EQ(inventoryLookupCode(QStringLiteral("3123456")), QStringLiteral("3123456"));
    EXPECT_EQ(inventoryLookupCode(QStringLiteral("312345667")), QStringLiteral("312345667"));
    // The code is translated before the lines are added up: 2 + 1 gives 3 under 123456.
    EXPECT_EQ(read("31234566;2\n123456;1\n"), (Counts{{"123456", q("3")}}));
}

TEST(TerminalFile, ANonNumberStopsTheFileAndNamesItsLine)
{
    try {
        readTerminalCounts("869000001;2\n869000002;3\n869000003;iki\n");
        FAIL() << "a text quantity must stop the load";
    } catch (const TerminalFileError &e) {
        EXPECT_EQ(e.line(), 3);
        EXPECT_TRUE(e.message().contains(QStringLiteral("3. satır"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("iki"))) << e.message().toStdString();
    }
}

TEST(TerminalFile, Utf8WithByteOrderMarkAndWindows1254AreBothRead)
{
    // The mark must not become part of the first barcode, or the lookup text would differ.
    EXPECT_EQ(read("\xEF\xBB\xBF" "ÇAY-1;2\n"), (Counts{{QStringLiteral("ÇAY-1"), q("2")}}));
    QStringEncoder turkish("windows-1254");
    const QByteArray ansi = turkish(QStringLiteral("ŞEKER-1;4\r\n"));
    // In windows-1254 the Ş is one byte, 0xDE, which is not valid UTF-8 before an ASCII letter.
    EXPECT_EQ(read(ansi), (Counts{{QStringLiteral("ŞEKER-1"), q("4")}}));
}

TEST(TerminalFile, AMissingFileIsAFileError)
{
    QTemporaryDir dir;
    EXPECT_THROW(readTerminalFile(dir.filePath(QStringLiteral("yok.txt"))), util::FileError);
}

} // namespace
} // namespace zelvio::backoffice
