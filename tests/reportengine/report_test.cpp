/*
 * Drives whole reports from template to output: a template is loaded, variables, texts and data
 * sources are filled in, and the prepared page items, the PDF text or the error message are
 * compared. Loading comes first because the setters work on objects of the loaded template, and
 * prepared() is read after a prepare or an export has succeeded. The receipt tests share a fixture
 * that owns the table of sold lines and fills the program's own receipt template. The remaining
 * tests cover charts, pictures, the folder listing and a database query as data source.
 */
#include "db_test.h"
#include "qt_printers.h"
#include "report_test_support.h"

#include "reportengine/report.h"
#include "reportengine/template_listing.h"

#include "datastore/dataset.h"
#include "datastore/mem_table.h"
#include "util/fixed_point.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace zelvio::reportengine {
namespace {

// Only BASLIK is declared here, with its own expression; A1 to A7 get their values from the
// caller. The objects stand 5 apart from top to bottom, so the expected texts can be read off in
// the same order.
const char *kVariables = R"(<report>
  <variables>
    <variable name="BASLIK" expression="'Başlık'"/>
  </variables>
  <page>
    <band kind="reportTitle" name="B" height="60">
      <text name="A1" width="100" height="5">[A1]</text>
      <text name="A2" top="5" width="100" height="5">[A2]</text>
      <text name="A3" top="10" width="100" height="5">[A3]</text>
      <text name="A4" top="15" width="100" height="5">[A4]</text>
      <text name="A5" top="20" width="100" height="5">[A5]</text>
      <text name="A6" top="25" width="100" height="5">[A6]</text>
      <text name="Sabit" top="30" width="100" height="5">şablon metni</text>
      <text name="Baslik" top="35" width="100" height="5">[BASLIK]</text>
      <text name="Sayi" top="40" width="100" height="5" formatKind="number" format="#,##0.00">[A7]</text>
    </band>
  </page>
</report>)";

TEST(Report, QuotedVariablesPrintLiterallyWhateverTheyHold)
{
    Report report;
    ASSERT_TRUE(report.loadFromXml(kVariables, QStringLiteral("degisken.fr3")));
    // What the label and receipt code pass: quoted texts, some with quotes or brackets inside.
    report.setVariable(QStringLiteral("A1"), QStringLiteral("'Ali''nin [fr1.\"AD\"] dükkânı'"));
    // The outer quotes make the value one string literal, so SUM(1) and Page come out as text and
    // are not evaluated.
    report.setVariable(QStringLiteral("A2"), QStringLiteral("'[SUM(1)] ve [Page]'"));
    report.setVariable(QStringLiteral("A3"), QStringLiteral("'Ali's [x]'")); // quoted by hand, quote not doubled
    // setTextVariable takes the bare text. Pasted between quotes, this value would fall apart into
    // '5' + '6 ][', so it shows that the text never gets read as an expression.
    report.setTextVariable(QStringLiteral("A4"), QStringLiteral("5' + '6 ]['"));
    report.setTextVariable(QStringLiteral("A5"), QStringLiteral("¨"));
    // A null string counts as an empty text, not as an undefined variable, so prepare still
    // succeeds.
    report.setTextVariable(QStringLiteral("A6"), QString());
    report.setVariable(QStringLiteral("a7"), QStringLiteral("1234.5")); // names ignore letter case
    // setText replaces the object's content literally: [A1] stays in the output although a
    // variable A1 exists.
    ASSERT_TRUE(report.setText(QStringLiteral("Sabit"), QStringLiteral("Firma [A1] 'x'")));
    ASSERT_TRUE(report.prepare()) << report.lastError().toStdString();
    // Nine objects give eight texts, since the empty A6 leaves no item on the page. A7 is unquoted
    // and so a number: 1234.5 in the format #,##0.00 prints as 1.234,50.
    EXPECT_EQ(test::pageTexts(*report.prepared()),
              (QStringList{QStringLiteral("Ali'nin [fr1.\"AD\"] dükkânı"), QStringLiteral("[SUM(1)] ve [Page]"),
                           QStringLiteral("Ali's [x]"), QStringLiteral("5' + '6 ]['"), QStringLiteral("¨"),
                           QStringLiteral("Firma [A1] 'x'"), QStringLiteral("Başlık"), QStringLiteral("1.234,50")}));

    // Setters report objects that are not there, or not of that kind.
    EXPECT_FALSE(report.setText(QStringLiteral("YOK"), QStringLiteral("x")));
    EXPECT_FALSE(report.setBarcodeText(QStringLiteral("Sabit"), QStringLiteral("x")));
    // The object is called Sabit in the template, so object names ignore letter case too.
    EXPECT_TRUE(report.hasObject(QStringLiteral("sabit")));
}

// A variable whose value cannot be parsed stops prepare, and the message carries the variable's
// name, the unexpected character and the whole expression.
TEST(Report, VariableThatIsNoExpressionIsNamed)
{
    Report report;
    ASSERT_TRUE(report.loadFromXml(kVariables, QStringLiteral("degisken.fr3")));
    // These six get a valid expression so that the error can only come from A7.
    for (const char *name : {"A1", "A2", "A3", "A4", "A5", "A6"})
        report.setVariable(QString::fromLatin1(name), QStringLiteral("1"));
    report.setVariable(QStringLiteral("A7"), QStringLiteral("32,45")); // a comma where a point belongs
    EXPECT_FALSE(report.prepare());
    EXPECT_EQ(report.lastError(), QStringLiteral("Rapor hazırlanamadı: A7 değişkeni: Beklenmeyen \",\" (32,45)"));
}

// The receipt as the sale fills it: FisPrintT's text fields, the company and the amounts.
class ReceiptTest : public ::testing::Test {
protected:
    // Builds a new table for each test. Quantities and amounts go in as finished text with a
    // decimal comma, such as "12,50", and the template prints them as they are.
    void SetUp() override
    {
        lines = std::make_unique<datastore::MemTable>(
            QStringLiteral("FisPrintT"),
            std::vector<datastore::MemField>{{QStringLiteral("Barkod")}, {QStringLiteral("Tanim")}, {QStringLiteral("Miktar")},
                                             {QStringLiteral("BFiyat")}, {QStringLiteral("Tutar")}, {QStringLiteral("Birim")}});
        // The basket A, B, C arrives last line first.
        const char *rows[][6] = {
            {"8690000000033", "ÇİKOLATA [BÜYÜK] 'FINDIKLI'", "3", "12,50", "37,50", "ADET"},
            {"8690000000026", "DANA KIYMA EKSTRA YAĞSIZ ÖZEL KESİM PAKET ÜRÜNÜ", "0,750", "480,00", "360,00", "KG"},
            {"8690000000019", "EKMEK", "2", "10,00", "20,00", "ADET"},
        };
        // The literals hold Turkish letters in UTF-8, so fromUtf8 is needed; the index into r
        // follows the column order of the table above.
        for (const auto &r : rows) {
            lines->appendRow({{QStringLiteral("Barkod"), QString::fromUtf8(r[0])},
                              {QStringLiteral("Tanim"), QString::fromUtf8(r[1])},
                              {QStringLiteral("Miktar"), QString::fromUtf8(r[2])},
                              {QStringLiteral("BFiyat"), QString::fromUtf8(r[3])},
                              {QStringLiteral("Tutar"), QString::fromUtf8(r[4])},
                              {QStringLiteral("Birim"), QString::fromUtf8(r[5])}});
        }
    }

    // Returns false only when the template cannot be loaded, with the reason left in lastError.
    // The results of the setters are not checked here; the tests see them in the output.
    bool fill(Report &report)
    {
        if (!report.load(test::sourceFile(QStringLiteral("resources/rapor/fis.fr3"))))
            return false;
        // A fixed clock makes the printed date and time predictable: 14.12.2026 and 13:15.
        report.setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(13, 15, 23)); });
        report.setText(QStringLiteral("MAGAZA_ADI"), QStringLiteral("ABC Gıda [Şube 2]"));
        report.setText(QStringLiteral("MAGAZA_ADRES"), QStringLiteral("Atatürk Cad. No: 5"));
        report.setText(QStringLiteral("MAGAZA_SST"), QStringLiteral("Kadıköy/İstanbul TEL: 0216 000 00 00"));
        report.setText(QStringLiteral("MAGAZA_VDN"), QStringLiteral("V.D. : Kadıköy   V.NO. : 1234567890"));
        // The rates are number expressions with a decimal point. The template prints four
        // decimals, so 35.1 becomes 35,1000 and 41 becomes 41,0000.
        report.setVariable(QStringLiteral("DOLAR"), QStringLiteral("32.4512"));
        report.setVariable(QStringLiteral("EURO"), QStringLiteral("35.1"));
        report.setVariable(QStringLiteral("STERLIN"), QStringLiteral("41"));
        // Agrees with the rows: 37,50 + 360,00 + 20,00 = 417,50, and less the discount of 7,50 it
        // leaves 410,00. Both totals are handed over as text, so a change to the rows needs a
        // change here as well.
        report.setText(QStringLiteral("TOPLAM"), QStringLiteral("417,50"));
        // An object and a variable share this name; the discount is only passed on when the
        // template has the object.
        if (report.hasObject(QStringLiteral("FIS_ISKONTO")))
            report.setVariable(QStringLiteral("FIS_ISKONTO"), QStringLiteral("7.5"));
        report.setText(QStringLiteral("GENEL_TOPLAM"), QStringLiteral("410,00"));
        report.setText(QStringLiteral("ODEME_TURU"), QStringLiteral("Nakit Ödeme"));
        report.setText(QStringLiteral("YAZI"), QStringLiteral("Y/ DÖRTYÜZON TL "));
        // The report knows the table as fr4, whatever name the table itself carries.
        report.bind(QStringLiteral("fr4"), *lines);
        return true;
    }

    // Held by the fixture because bind takes the table by reference and the report reads it after
    // fill has returned.
    std::unique_ptr<datastore::MemTable> lines;
};

// Exports the filled receipt and looks for its texts in the PDF, then checks the size of the
// prepared page. No separate prepare is called: the export leaves the prepared pages behind.
TEST_F(ReceiptTest, ReceiptPrintsCompanyLinesInTheirOrderTotalsAndRates)
{
    REQUIRE_TOOL("pdftotext");
    Report report;
    ASSERT_TRUE(fill(report)) << report.lastError().toStdString();
    test::TempFolder dir;
    const QString pdf = dir.path(QStringLiteral("fis.pdf"));
    ASSERT_TRUE(report.exportPdf(pdf)) << report.lastError().toStdString();
    const QStringList pages = test::pdfPages(pdf);
    // The template is for roll paper, so the page grows with the lines instead of breaking into a
    // second one.
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages.front();
    // Some texts are joined from several columns: "3 ADET x 12,50" is Miktar, Birim and BFiyat.
    for (const char *expected : {"ABC Gıda [Şube 2]", "Atatürk Cad. No: 5", "Kadıköy/İstanbul TEL: 0216 000 00 00",
                                 "BİLGİ FİŞİ", "14.12.2026", "13:15", "3 ADET x 12,50", "37,50", "0,750 KG x 480,00", "360,00",
                                 "2 ADET x 10,00", "20,00", "417,50", "7,50", "410,00", "Nakit Ödeme", "Y/ DÖRTYÜZON TL",
                                 "USD 32,4512", "EUR 35,1000", "GBP 41,0000", "MALİ DEĞERİ YOKTUR"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // Lines in the order given, the long name wrapped onto a second line rather than cut.
    const qsizetype chocolate = text.indexOf(QStringLiteral("ÇİKOLATA [BÜYÜK] 'FINDIKLI'"));
    const qsizetype meat = text.indexOf(QStringLiteral("DANA KIYMA"));
    const qsizetype bread = text.indexOf(QStringLiteral("EKMEK"));
    // indexOf gives -1 for a text that is not found. Checking the first position is enough, as the
    // chain of comparisons then keeps the other two above zero.
    EXPECT_TRUE(chocolate >= 0 && chocolate < meat && meat < bread);
    // The last word of the long product name, which would be lost if the name were cut.
    EXPECT_TRUE(text.contains(QStringLiteral("ÜRÜNÜ")));

    // 80 mm wide, as long as the receipt.
    const PreparedPage &page = report.prepared()->pages.front();
    EXPECT_NEAR(page.width / kUnitsPerMm, 80, 0.01);
    // The length depends on how the texts wrap, so a range is checked rather than one value.
    EXPECT_GT(page.height / kUnitsPerMm, 90);
    EXPECT_LT(page.height / kUnitsPerMm, 160);
}

// Three print runs on one report. The print options keep their values between runs, so each step
// changes only what it needs.
TEST_F(ReceiptTest, PrintsCopiesToTheChosenOutputAndRefusesAMissingPrinter)
{
    REQUIRE_TOOL("pdftotext");
    Report report;
    ASSERT_TRUE(fill(report));
    test::TempFolder dir;
    // With an output file set, print writes a PDF there; two copies of the one-page receipt make
    // two pages.
    report.printOptions().outputFile = dir.path(QStringLiteral("yazici.pdf"));
    report.printOptions().copies = 2;
    ASSERT_TRUE(report.print()) << report.lastError().toStdString();
    EXPECT_EQ(test::pdfPages(report.printOptions().outputFile).size(), 2);

    // Without an output file the printer name counts, and an unknown name is an error instead of a
    // silent change to another printer.
    report.printOptions().outputFile.clear();
    report.printOptions().printerName = QStringLiteral("Olmayan Yazıcı");
    EXPECT_FALSE(report.print());
    EXPECT_EQ(report.lastError(), QStringLiteral("Yazıcı bulunamadı: Olmayan Yazıcı"));

    // The print dialog decides when the flag is on; cancelling it is not an error.
    int asked = 0;
    // printerName still holds the unknown printer from the step before, yet print returns true
    // below: with the dialog on, that name is not refused.
    report.printOptions().showDialog = true;
    // Returning false stands for a cancelled dialog. The counter proves that it was asked exactly
    // once, although copies is still 2.
    report.setPrintDialog([&](QPrinter &) {
        ++asked;
        return false;
    });
    EXPECT_TRUE(report.print());
    EXPECT_EQ(asked, 1);
}

// A failed load has to drop the earlier template and its pages, or the next print would bring out
// an old receipt.
TEST_F(ReceiptTest, ReloadingAfterAFailedLoadNeverPrintsTheOldTemplate)
{
    Report report;
    ASSERT_TRUE(fill(report));
    // Leaves prepared pages in the report, so the check for empty prepared() below has something
    // to catch.
    ASSERT_TRUE(report.prepare());
    test::TempFolder dir;
    EXPECT_FALSE(report.load(dir.path(QStringLiteral("fis.fr3"))));
    EXPECT_FALSE(report.prepared());
    EXPECT_FALSE(report.exportPdf(dir.path(QStringLiteral("x.pdf"))));
    EXPECT_FALSE(QFile::exists(dir.path(QStringLiteral("x.pdf"))));
    // Read after the refused export, so the message of the failed load must still be in place.
    EXPECT_TRUE(report.lastError().startsWith(QStringLiteral("Rapor dosyası bulunamadı: ")));
}

// The data band has no height and no objects: it only walks the rows of fr1 for the chart, which
// stands in the summary after them. Quotes around field names are written as &quot; because they
// sit inside an attribute.
const char *kChart = R"(<report>
  <page>
    <band kind="masterData" name="Satis" height="0" dataSource="fr1"/>
    <band kind="reportSummary" name="Ozet" height="60">
      <chart name="Grafik" width="120" height="50" dataBand="Satis" category="fr1.&quot;AY&quot;" value="fr1.&quot;TUTAR&quot;"
             formatKind="number" format="#,##0"/>
    </band>
  </page>
</report>)";

// Rows of the same category add up to one bar, drawn as rectangles and texts instead of an image.
TEST(Report, ChartSumsItsValuePerCategoryAsVectorPrimitives)
{
    Report report;
    ASSERT_TRUE(report.loadFromXml(kChart, QStringLiteral("grafik.fr3"))) << report.lastError().toStdString();
    // The two Ocak rows are not next to each other, so summing has to go by category and not by
    // neighbouring rows: 100.5 + 899.5 = 1000.
    report.bind(QStringLiteral("fr1"), test::table({QStringLiteral("AY"), QStringLiteral("TUTAR")},
                                                   {{QStringLiteral("Ocak"), 100.5},
                                                    {QStringLiteral("Şubat"), 2000},
                                                    {QStringLiteral("Ocak"), 899.5},
                                                    {QStringLiteral("Mart"), 0}}));
    ASSERT_TRUE(report.prepare()) << report.lastError().toStdString();
    const PreparedPage &page = report.prepared()->pages.front();
    // Counts rectangles as bars, so a frame or background drawn as a RectItem would change the
    // result. Mart has the value 0 and still gets its bar.
    int bars = 0;
    for (const PageItem &item : page.items)
        bars += std::holds_alternative<RectItem>(item) ? 1 : 0;
    EXPECT_EQ(bars, 3);
    // Each bar gives its value and then its category, in the order in which the categories first
    // appear.
    EXPECT_EQ(test::pageTexts(*report.prepared()),
              (QStringList{QStringLiteral("1.000"), QStringLiteral("Ocak"), QStringLiteral("2.000"), QStringLiteral("Şubat"),
                           QStringLiteral("0"), QStringLiteral("Mart")}));
}

// The picture is looked up when the report is prepared, not when it is loaded, and a relative name
// is resolved against the template's folder. Hence the template is written to a real file.
TEST(Report, MissingPictureFileIsNamed)
{
    test::TempFolder dir;
    QFile f(dir.path(QStringLiteral("logo.fr3")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"(<report><page><band kind="reportTitle" name="B"><picture name="Logo" width="20" height="20" file="logo.png"/></band></page></report>)");
    f.close();
    Report report;
    ASSERT_TRUE(report.load(f.fileName()));
    EXPECT_FALSE(report.prepare());
    EXPECT_EQ(report.lastError(), QStringLiteral("Rapor hazırlanamadı: Logo: resim dosyası bulunamadı: %1").arg(dir.path(QStringLiteral("logo.png"))));

    // Twice as wide as high: fitted into the 20 x 20 mm frame it becomes 20 x 10, a ratio of 2.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(dir.path(QStringLiteral("logo.png"))));
    // The same report is prepared again without a reload, so the earlier failure must not stick.
    ASSERT_TRUE(report.prepare()) << report.lastError().toStdString();
    const auto &items = report.prepared()->pages.front().items;
    ASSERT_EQ(items.size(), 1u);
    const auto &image = std::get<ImageItem>(items.front());
    EXPECT_NEAR(image.w / image.h, 2.0, 0.01); // aspect kept inside the 20 x 20 mm frame
}

TEST(Report, TemplateListingGivesTheFr3FilesOfAFolder)
{
    test::TempFolder dir;
    // A folder whose name ends in .fr3 must not be listed.
    QDir(dir.path(QString())).mkpath(QStringLiteral("barkod/alt.fr3"));
    // Upper-case endings count, other endings and .fr3.bak do not. Empty files will do, since only
    // names are listed.
    for (const char *name : {"barkod/raf.fr3", "barkod/KUCUK.FR3", "barkod/notlar.txt", "barkod/eski.fr3.bak"}) {
        QFile f(dir.path(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList names = listTemplates(dir.path(QStringLiteral("barkod")) + u'/');
    // Sorted here so that the test does not depend on the order of the listing.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("KUCUK.FR3"), QStringLiteral("raf.fr3")}));
    EXPECT_TRUE(listTemplates(dir.path(QStringLiteral("yok"))).isEmpty());
}

class DatasetReportTest : public zelvio::test::DbTest {};

// Binding leaves the query closed; prepare opens it, reads all rows and leaves the current row
// where it was.
TEST_F(DatasetReportTest, ReportOpensAQueryAndLeavesItsCurrentRowAlone)
{
    addProduct(QStringLiteral("8690000000019"), QStringLiteral("EKMEK"), 10.1);
    addProduct(QStringLiteral("8690000000026"), QStringLiteral("SÜT"), 20.2);
    addProduct(QStringLiteral("8690000000033"), QStringLiteral("ÇAY"), 30.3);
    datastore::Dataset products(db(), QStringLiteral("pGetQ"),
                                QStringLiteral("select URUN_BARKOD, URUN_TANIM, URUN_SATISFIYAT from urunler order by URUN_ID"));
    Report report;
    // Field names work with and without quotes. Without a format 10.1 prints as 10,1; the sum 10.1
    // + 20.2 + 30.3 prints as 60,60.
    ASSERT_TRUE(report.loadFromXml(R"(<report><page>
        <band kind="masterData" name="Urun" height="6" dataSource="fr1">
          <text name="Ad" width="60" height="5">[fr1."URUN_TANIM"] [fr1.URUN_SATISFIYAT]</text>
        </band>
        <band kind="reportSummary" name="Ozet" height="6">
          <text name="Toplam" width="60" height="5" formatKind="number" format="#,##0.00">[SUM(fr1."URUN_SATISFIYAT")]</text>
        </band></page></report>)",
                                   QStringLiteral("urun.fr3")));
    report.bind(QStringLiteral("fr1"), products);
    // Shows that it is prepare that opens the query.
    ASSERT_FALSE(products.isOpen());
    ASSERT_TRUE(report.prepare()) << report.lastError().toStdString();
    EXPECT_TRUE(products.isOpen());
    // Still at 0 although three rows were printed.
    EXPECT_EQ(products.recNo(), 0);
    EXPECT_EQ(test::pageTexts(*report.prepared()),
              (QStringList{QStringLiteral("EKMEK 10,1"), QStringLiteral("SÜT 20,2"), QStringLiteral("ÇAY 30,3"), QStringLiteral("60,60")}));
}

} // namespace
} // namespace zelvio::reportengine
