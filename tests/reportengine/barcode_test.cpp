/*
 * Checks that barcodes printed on labels can be read back. A one-barcode template is loaded, its
 * text and symbology are set by object name, the report is prepared and drawn to an image, and the
 * outside program zbarimg decodes that image. Data that a symbology cannot carry must already fail
 * in prepare, and the names used in templates must map to the right symbology.
 */
#include "qt_printers.h"
#include "report_test_support.h"

#include "reportengine/report.h"

#include <gtest/gtest.h>

namespace zelvio::reportengine {
namespace {

// A label page with one barcode that fills it: 70 less two margins of 5 leaves the width of 60,
// and 40 less two margins leaves the band's height of 30. Text and symbology are left out because
// the tests set them.
const char *kLabel = R"(<report>
  <page paperWidth="70" paperHeight="40" marginLeft="5" marginTop="5" marginRight="5" marginBottom="5">
    <band kind="reportTitle" name="Etiket" height="30">
      <barcode name="BARKOD" width="60" height="28"/>
    </band>
  </page>
</report>)";

// A symbology, the data given to the report and the line expected from the decoder.
struct LabelCode {
    Symbology symbology;
    const char *text;
    const char *decoded; // what zbarimg prints for it
};

// The kinds that shelf labels print. zbar gives Codabar with its start and stop characters and reads
// GS1-128 as Code 128 with the identifiers' digits run together.
const LabelCode kCodes[] = {
    {Symbology::Ean8, "30001237", "EAN-8:30001237"},
    {Symbology::Ean13, "5901234123457", "EAN-13:5901234123457"},
    {Symbology::Ean13, "590123412345", "EAN-13:5901234123457"}, // check digit computed
    {Symbology::UpcA, "036000291452", "UPC-A:036000291452"},
    {Symbology::UpcE, "01234565", "UPC-E:01234565"},
    {Symbology::Codabar, "A40156B", "Codabar:A40156B"},
    {Symbology::Code39, "ZELVIO-39", "CODE-39:ZELVIO-39"},
    {Symbology::Code128, "Zelvio 128", "CODE-128:Zelvio 128"},
    {Symbology::Gs1_128, "(01)09501101530003", "CODE-128:0109501101530003"},
};

TEST(Barcode, EachLabelSymbologyDecodesToItsText)
{
    REQUIRE_TOOL("zbarimg");
    test::TempFolder dir;
    for (const LabelCode &c : kCodes) {
        // A new report for each code, so no setting of the previous one can carry over.
        Report report;
        ASSERT_TRUE(report.loadFromXml(kLabel, QStringLiteral("etiket.fr3")));
        // As the label window sets it: the text and the expression quoted, check digit off.
        ASSERT_TRUE(report.setBarcodeText(QStringLiteral("BARKOD"), QString::fromLatin1(c.text)));
        ASSERT_TRUE(report.setBarcodeExpression(QStringLiteral("BARKOD"), Report::quoted(QString::fromLatin1(c.text))));
        ASSERT_TRUE(report.setBarcodeSymbology(QStringLiteral("BARKOD"), c.symbology));
        ASSERT_TRUE(report.setBarcodeCheckDigit(QStringLiteral("BARKOD"), false));
        ASSERT_TRUE(report.prepare()) << c.text << ": " << report.lastError().toStdString();
        // Both EAN-13 codes get the same file name. That is harmless, as each image is decoded
        // before the next is written.
        const QString png = dir.path(QStringLiteral("%1.png").arg(int(c.symbology)));
        ASSERT_TRUE(test::renderPage(*report.prepared(), 0, 300).save(png));
        const QStringList read = test::barcodesIn(png);
        // Exactly one code must be found; this also guards the front() below against an empty
        // list.
        ASSERT_EQ(read.size(), 1) << c.text << ": " << read.join(u'|').toStdString();
        QString decoded = read.front();
        decoded.remove(QChar(0x1d)); // a group separator zbar may put after the identifier
        EXPECT_EQ(decoded, QString::fromLatin1(c.decoded)) << symbologyName(c.symbology).toStdString();
    }
}

// The check character is optional in Code 39, so a reader cannot tell it from data: six characters
// go in and seven come back.
TEST(Barcode, CheckDigitFlagAddsTheOptionalCheckCharacter)
{
    REQUIRE_TOOL("zbarimg");
    test::TempFolder dir;
    Report report;
    ASSERT_TRUE(report.loadFromXml(kLabel, QStringLiteral("etiket.fr3")));
    report.setBarcodeText(QStringLiteral("BARKOD"), QStringLiteral("ABC123"));
    report.setBarcodeSymbology(QStringLiteral("BARKOD"), Symbology::Code39);
    report.setBarcodeCheckDigit(QStringLiteral("BARKOD"), true);
    ASSERT_TRUE(report.prepare()) << report.lastError().toStdString();
    const QString png = dir.path(QStringLiteral("c39.png"));
    ASSERT_TRUE(test::renderPage(*report.prepared(), 0, 300).save(png));
    // Mod 43 of A B C 1 2 3 = (10 + 11 + 12 + 1 + 2 + 3) % 43 = 39, the character "$"; zbar returns
    // it as part of the data.
    EXPECT_EQ(test::barcodesIn(png), QStringList{QStringLiteral("CODE-39:ABC123$")});
}

TEST(Barcode, DataThatDoesNotFitTheSymbologyIsAnError)
{
    // For 590123412345 the digits in odd places add up to 17 and those in even places to 22. 17 +
    // 3 * 22 = 83, which needs 7 to reach 90, so a final 8 is wrong. The letter in the EAN-8 data
    // has no code there.
    const std::pair<Symbology, const char *> bad[] = {
        {Symbology::Ean13, "5901234123458"}, // wrong check digit
        {Symbology::Ean13, "59012341"},      // wrong length
        {Symbology::Ean8, "3000A237"},
        {Symbology::Gs1_128, "0109501101530003"}, // identifiers not marked
    };
    for (const auto &[symbology, text] : bad) {
        Report report;
        ASSERT_TRUE(report.loadFromXml(kLabel, QStringLiteral("etiket.fr3")));
        report.setBarcodeText(QStringLiteral("BARKOD"), QString::fromLatin1(text));
        report.setBarcodeSymbology(QStringLiteral("BARKOD"), symbology);
        EXPECT_FALSE(report.prepare()) << text;
        // The message has to name the object, the symbology and the data, so that the user can
        // find the faulty label. Only the start is compared, which leaves the reason after it
        // free.
        EXPECT_TRUE(report.lastError().startsWith(
            QStringLiteral("Rapor hazırlanamadı: BARKOD: Barkod çizilemedi (%1 \"%2\")").arg(symbologyName(symbology), QString::fromLatin1(text))))
            << report.lastError().toStdString();
    }
}

// Case, blanks and dashes may differ from the current names, and a subset letter as in "Code 128
// A" is accepted without becoming a symbology of its own.
TEST(Barcode, SymbologyNamesOfOlderTemplatesAreUnderstood)
{
    const std::pair<const char *, Symbology> names[] = {
        {"EAN-8", Symbology::Ean8},       {"ean13", Symbology::Ean13},   {"UPC-A", Symbology::UpcA},
        {"UPC-E0", Symbology::UpcE},      {"Codabar", Symbology::Codabar}, {"Code 39", Symbology::Code39},
        {"Code 128 A", Symbology::Code128}, {"EAN-128 A", Symbology::Gs1_128}, {"UCC/EAN-128", Symbology::Gs1_128},
    };
    for (const auto &[name, symbology] : names)
        EXPECT_EQ(symbologyFromName(QString::fromLatin1(name)), symbology) << name;
    // An unknown name gives no symbology instead of falling back to some default.
    EXPECT_FALSE(symbologyFromName(QStringLiteral("QR")));
    // A name written to a template must read back as the same symbology, or saving and loading
    // would change the barcode.
    for (Symbology s : kAllSymbologies)
        EXPECT_EQ(symbologyFromName(symbologyName(s)), s);
}

} // namespace
} // namespace zelvio::reportengine
