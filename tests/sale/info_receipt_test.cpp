/*
 * Checks the information receipt from basket lines to paper. fillReceiptLines turns the lines into
 * display texts in the memory table FisPrintT, and printInfoReceipt joins that table with the
 * header and total values in a template, then writes a PDF or calls a previewer. The table
 * therefore has to be filled before printing. printInfoReceipt answers with an empty string on
 * success and otherwise with the text of the problem. One test goes through a real basket, so that
 * the printed amounts are compared with the basket's own total.
 */
#include "sale/info_receipt.h"
#include "sale/print/report_receipt_printer.h"

#include "counter/basket.h"
#include "counter/pending_entry.h"
#include "counter/product_row.h"
#include "db_test.h"
#include "settings/flag_list.h"
#include "document_text.h"
#include "reportengine/report.h"
#include "reportengine/report_previewer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zelvio;
using util::Money;

namespace {

// The macro is a string literal joined at compile time, so the tests print the template in the
// source tree and notice when it changes.
QString templatePath() { return QStringLiteral(ZELVIO_SOURCE_DIR "/resources/rapor/fis.fr3"); }

// Builds a line as the basket holds it, with typed values in the cells and not display text. Price
// and quantity are given in database form with a point, and the amount is worked out from them:
// "1000" and "1.5" give 1500.
counter::BasketLine basketLine(const QString &barcode, const QString &name, const char *price, const char *quantity)
{
    using C = counter::BasketColumn;
    counter::BasketLine l;
    const Money p = Money::parseDb(QString::fromLatin1(price));
    const util::Quantity q = util::Quantity::parseDb(QString::fromLatin1(quantity));
    l.cell(C::cBARKOD) = barcode;
    l.cell(C::cURUNADI) = name;
    l.cell(C::cBIRIM) = QStringLiteral("adet");
    l.cell(C::cADET) = QVariant::fromValue(q);
    l.cell(C::cBRFIYAT) = QVariant::fromValue(p);
    l.cell(C::cTUTAR) = QVariant::fromValue(p * q);
    return l;
}

class InfoReceiptTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // In the order of sale, oldest first. The amounts are 15,00, 12,25 and 1.500,00, together
        // 1.527,25.
        lines = {basketLine(QStringLiteral("8690000000011"), QStringLiteral("ayran"), "7.5", "2"),
                 basketLine(QStringLiteral("8690000000028"), QStringLiteral("bisküvi"), "12.25", "1"),
                 basketLine(QStringLiteral("8690000000035"), QStringLiteral("çikolata"), "1000", "1.5")};
        // Filled by position, so the order must follow the members of the struct.
        values.company = {QStringLiteral("Deneme Market"), QStringLiteral("Çarşı Cad. 5"), QStringLiteral("Merkez"),
                          QStringLiteral("Bolu"), QStringLiteral("0374 111 22 33"), QStringLiteral("Bolu"),
                          QStringLiteral("1234567890")};
        values.dollar = util::Rate::parseDb(QStringLiteral("32.4512"));
        values.discount = Money::parseDb(QStringLiteral("0.5"));
        // Set by hand to agree with the lines and the discount: 1527.25 − 0.50 = 1526.75. A change
        // to either needs a new total here, and new expected texts in the template test.
        values.grandTotal = Money::parseDb(QStringLiteral("1526.75"));
        values.payment = QStringLiteral("Kredi Kartı");
    }

    QTemporaryDir dir;
    QList<counter::BasketLine> lines;
    sale::ReceiptValues values;
};

} // namespace

TEST_F(InfoReceiptTest, ListsTheLinesNewestFirst)
{
    sale::fillReceiptLines(dm->FisPrintT, lines);
    const datastore::MemTable &t = dm->FisPrintT;
    ASSERT_EQ(t.recordCount(), 3);
    // The last line of the basket comes first. Names are upper-cased by Turkish rules, where i
    // becomes İ, as in ÇİKOLATA and BİSKÜVİ.
    EXPECT_EQ(t.value(0, QStringLiteral("Tanim")).toString(), QStringLiteral("ÇİKOLATA"));
    // The receipt has room for two letters of the unit.
    EXPECT_EQ(t.value(0, QStringLiteral("Birim")).toString(), QStringLiteral("AD"));
    // The quantity is printed with a decimal comma and without padding zeros, unlike the prices,
    // which show two places and a point for thousands.
    EXPECT_EQ(t.value(0, QStringLiteral("Miktar")).toString(), QStringLiteral("1,5"));
    EXPECT_EQ(t.value(0, QStringLiteral("BFiyat")).toString(), QStringLiteral("1.000,00"));
    EXPECT_EQ(t.value(0, QStringLiteral("Tutar")).toString(), QStringLiteral("1.500,00"));
    EXPECT_EQ(t.value(1, QStringLiteral("Tanim")).toString(), QStringLiteral("BİSKÜVİ"));
    EXPECT_EQ(t.value(2, QStringLiteral("Barkod")).toString(), QStringLiteral("8690000000011"));
    EXPECT_EQ(t.value(2, QStringLiteral("Tutar")).toString(), QStringLiteral("15,00"));
}

// Weighed lines whose exact amount has more than two places: the basket rounds each (189,90/kg ×
// 1,237 kg is 234,9063, so 234,91) and totals the rounded amounts; the receipt prints the same
// amounts, so its lines add up to its total. Cut to kuruş they came to 0,02 less.
TEST_F(InfoReceiptTest, TheLinesPrintTheBasketsAmountsSoTheyAddUpToTheTotal)
{
    settings::FlagList flags;
    counter::Basket basket(flags, prompter);
    counter::PendingEntry pending;
    // Exact amounts are 234,9063, 15 and 33,29667. Rounded singly they give 234,91 + 15,00 + 33,30
    // = 283,21; cut to two places they would give 283,19.
    const struct {
        const char *barcode, *price, *quantity, *printed;
    } cases[] = {
        {"2700001", "189.90", "1.237", "234,91"},
        {"8690000000011", "7.50", "2", "15,00"},
        {"2700002", "99.99", "0.333", "33,30"},
    };
    for (const auto &c : cases) {
        counter::ProductRow p;
        p.barcode = QString::fromLatin1(c.barcode);
        p.name = QStringLiteral("ürün ") + p.barcode;
        p.unit = QStringLiteral("KG");
        p.salePrice = Money::parseDb(QString::fromLatin1(c.price));
        // Quantity and barcode reach the basket through the pending entry and not the product row,
        // so both are set again before each line is added.
        pending.UrunAdet = util::Quantity::parseDb(QString::fromLatin1(c.quantity));
        pending.BarkodFind = p.barcode;
        ASSERT_EQ(basket.SepeteEkle(p, -1, pending), counter::Basket::AddOutcome::Added) << c.barcode;
    }
    sale::fillReceiptLines(dm->FisPrintT, basket.lines());
    const datastore::MemTable &t = dm->FisPrintT;
    const int n = int(std::size(cases));
    // Stops here on a wrong count, since the loop below reads exactly n rows.
    ASSERT_EQ(t.recordCount(), n);
    Money printed;
    for (int row = 0; row < n; ++row) {
        const QString amount = t.value(row, QStringLiteral("Tutar")).toString();
        // The receipt runs newest first, so the index is mirrored: row 0 is compared with cases[2]
        // (33,30) and row 2 with cases[0] (234,91).
        EXPECT_EQ(amount, QString::fromLatin1(cases[n - 1 - row].printed)) << cases[n - 1 - row].barcode;
        // Adds up the printed text read back as money, so the sum is what a customer would get
        // from the paper.
        printed += Money::fromVariant(amount);
    }
    EXPECT_EQ(printed, basket.eGToplam());
    // The fixed figure guards against the receipt and the basket going wrong in the same way,
    // which the comparison above could not show.
    EXPECT_EQ(printed.toDisplay(2), QStringLiteral("283,21"));
}

// The program's own template, printed into a PDF: company header, lines C, B, A, totals, payment and
// the amount in words.
TEST_F(InfoReceiptTest, PrintsTheProgramsTemplate)
{
    REQUIRE_TOOL("pdftotext");
    sale::fillReceiptLines(dm->FisPrintT, lines);
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("fis.pdf"));
    // With a PDF path and no previewer the report goes to the file. The empty result means that it
    // was written.
    EXPECT_EQ(sale::printInfoReceipt(templatePath(), dm->FisPrintT, values, {}, pdf, nullptr), QString());
    const QString text = test::pdfText(pdf);
    // 1.527,25 is the sum of the lines, 0,50 the discount and 1.526,75 the grand total, which is
    // also spelled out in words. The exchange rate keeps its four decimals.
    for (const char *expected : {"Deneme Market", "Çarşı Cad. 5", "Merkez/Bolu TEL: 0374 111 22 33",
                                 "V.D. : Bolu", "V.NO. : 1234567890", "1.527,25", "0,50", "1.526,75", "Kredi Kartı",
                                 "BİNBEŞYÜZYİRMİALTI TL YETMİŞBEŞ KR.", "32,4512"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    const qsizetype c = text.indexOf(QStringLiteral("ÇİKOLATA"));
    const qsizetype b = text.indexOf(QStringLiteral("BİSKÜVİ"));
    const qsizetype a = text.indexOf(QStringLiteral("AYRAN"));
    // indexOf gives -1 for a missing text. Checking c >= 0 and then the rising order therefore
    // also proves that the other two names were found.
    EXPECT_TRUE(c >= 0 && b > c && a > b) << text.toStdString();
}

TEST_F(InfoReceiptTest, WithoutACompanyNameTheHeaderStaysEmpty)
{
    REQUIRE_TOOL("pdftotext");
    values.company = {};
    // Only the address is set. It must not be printed, because the company name decides whether
    // the header is filled at all.
    values.company.address = QStringLiteral("Sahipsiz Adres");
    sale::fillReceiptLines(dm->FisPrintT, lines);
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("fis.pdf"));
    ASSERT_EQ(sale::printInfoReceipt(templatePath(), dm->FisPrintT, values, {}, pdf, nullptr), QString());
    EXPECT_FALSE(test::pdfText(pdf).contains(QStringLiteral("Sahipsiz Adres")));
}

TEST_F(InfoReceiptTest, AMissingTemplateIsToldAndNothingIsPrinted)
{
    sale::fillReceiptLines(dm->FisPrintT, lines);
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("fis.pdf"));
    // The temporary folder has no rapor folder, so the path leads nowhere, while the PDF path
    // itself could be written.
    const QString problem = sale::printInfoReceipt(QDir(dir.path()).filePath(QStringLiteral("rapor/fis.fr3")),
                                                   dm->FisPrintT, values, {}, pdf, nullptr);
    // The message names the file, so the user can tell which template is absent.
    EXPECT_TRUE(problem.contains(QStringLiteral("fis.fr3"))) << problem.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(InfoReceiptTest, ThePreviewGetsTheFilledReport)
{
    // Stands in for the preview window and keeps two answers about the report. Both start as
    // false, so the test also fails when preview is never called.
    struct Recording : reportengine::ReportPreviewer {
        void preview(reportengine::Report &report) override
        {
            total = report.findObject(QStringLiteral("GENEL_TOPLAM")) != nullptr;
            // Preparing inside the call shows that the report arrives with all it needs to be laid
            // out.
            shown = report.prepare();
        }
        bool total = false;
        bool shown = false;
    } previewer;
    sale::fillReceiptLines(dm->FisPrintT, lines);
    // The PDF path is empty this time and a previewer is given, which sends the report to preview.
    EXPECT_EQ(sale::printInfoReceipt(templatePath(), dm->FisPrintT, values, {}, {}, &previewer), QString());
    EXPECT_TRUE(previewer.total);
    EXPECT_TRUE(previewer.shown);
}
