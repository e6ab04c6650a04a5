/*
 * Checks that templates survive being written and read, and that faulty ones are refused with a
 * useful message. One template with every kind of object serves both the round trip and the access
 * to properties by name, so a new property should be set there to be covered. The rest loads the
 * program's own receipt template and a table of broken ones, and makes sure that a failed load
 * leaves nothing printable behind.
 */
#include "qt_printers.h"
#include "report_test_support.h"

#include "reportengine/report.h"
#include "reportengine/template_properties.h"
#include "reportengine/template_xml.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zelvio::reportengine {
namespace {

// Every property of every kind set away from its default, so a property the writer forgets or the
// reader drops changes the template after a round trip.
ReportTemplate everyProperty()
{
    ReportTemplate r;
    r.title = QStringLiteral("Satış Raporu \"özel\" <&>");
    r.printDialog = true;
    // The second value has a doubled quote and brackets, which must come back exactly as written.
    r.variables = {{QStringLiteral("DOLAR"), QStringLiteral("32.45")}, {QStringLiteral("BASLIK"), QStringLiteral("'a''b [c]'")}};

    ReportPage page;
    page.name = QStringLiteral("Sayfa1");
    page.paperWidth = 80;
    page.paperHeight = 150.5;
    page.landscape = true;
    page.roll = true;
    page.marginLeft = 1.25;
    page.marginTop = 2;
    page.marginRight = 3;
    page.marginBottom = 4;

    ReportObject text;
    text.name = QStringLiteral("Memo1");
    text.left = 1.5;
    text.top = 2.25;
    text.width = 40;
    text.height = 5.5;
    // Outer spaces, a line break and the characters & and < are lost or break the XML if the text
    // is trimmed or not escaped.
    text.text = QStringLiteral("  Satır 1\nSatır 2: [fr1.\"URUN_TANIM\"] & <b> ]  ");
    text.allowExpressions = false;
    text.font = FontSpec{QStringLiteral("DejaVu Serif"), 11.5, true, true, true};
    text.color = QColor(0x12, 0x34, 0x56);
    // Half transparent, so a colour written without its alpha part would not compare equal.
    text.fill = QColor(0xff, 0xee, 0xdd, 0x80);
    text.hAlign = HAlign::Right;
    text.vAlign = VAlign::Bottom;
    text.wordWrap = true;
    text.autoHeight = true;
    // One side stays off, so a frame stored as all sides or none would be noticed.
    text.frame = FrameSpec{true, false, true, true, 1.5, QColor(Qt::red)};
    text.format = DisplayFormat{FormatKind::Number, QStringLiteral("#,##0.00 TL")};

    ReportObject barcode;
    barcode.kind = ObjectKind::Barcode;
    barcode.name = QStringLiteral("BARKOD");
    barcode.left = 3;
    barcode.width = 50;
    barcode.height = 20;
    // Fixed text and expression are both set to check that each is stored. Nothing is encoded
    // here, so the digits need not suit the symbology.
    barcode.text = QStringLiteral("8690000000015");
    barcode.expression = QStringLiteral("fr1.\"URUN_BARKOD\"");
    barcode.symbology = Symbology::UpcE;
    barcode.checkDigit = true;
    barcode.showText = false;
    barcode.font.family = QStringLiteral("DejaVu Sans Mono");
    barcode.frame.top = true;

    ReportObject picture;
    picture.kind = ObjectKind::Picture;
    picture.name = QStringLiteral("Logo");
    picture.width = 10;
    picture.height = 10;
    picture.file = QStringLiteral("logo.png");
    // The length is given because the data contains a zero byte, at which the constructor would
    // otherwise stop. Such bytes cannot stand in XML as they are, so they test the encoding too.
    picture.imageData = QByteArray("\x89PNG\r\n\x1a\n\0\1\2", 11);
    picture.keepAspect = false;

    ReportObject line;
    line.kind = ObjectKind::Line;
    line.name = QStringLiteral("Cizgi");
    line.width = 70;
    line.lineWidth = 2;
    line.color = QColor(Qt::blue);

    ReportObject chart;
    chart.kind = ObjectKind::Chart;
    chart.name = QStringLiteral("Grafik");
    chart.width = 100;
    chart.height = 50;
    chart.chartKind = ChartKind::Line;
    chart.dataBand = QStringLiteral("Veri");
    chart.category = QStringLiteral("fr1.\"GRUP\"");
    chart.value = QStringLiteral("fr1.\"TUTAR\"");
    chart.format = DisplayFormat{FormatKind::Number, QStringLiteral("0.#")};

    Band title{BandKind::ReportTitle, QStringLiteral("Baslik"), 20.5};
    title.stretch = true;
    title.objects = {text, picture};
    Band header{BandKind::PageHeader, QStringLiteral("SayfaBasi"), 8};
    header.printOnFirstPage = false;
    header.objects = {line};
    Band group{BandKind::GroupHeader, QStringLiteral("Grup"), 6};
    group.condition = QStringLiteral("fr1.\"GRUP\"");
    group.startNewPage = true;
    Band master{BandKind::MasterData, QStringLiteral("Veri"), 25};
    master.dataSource = QStringLiteral("fr1");
    master.rowCount = 3;
    master.objects = {barcode};
    Band detail{BandKind::DetailData, QStringLiteral("Detay"), 5};
    detail.dataSource = QStringLiteral("fr2");
    // Links the two bands: ID on the master side, ANA_ID on the detail side.
    detail.masterField = QStringLiteral("ID");
    detail.detailField = QStringLiteral("ANA_ID");
    Band footer{BandKind::GroupFooter, QStringLiteral("GrupAlti"), 6};
    Band summary{BandKind::ReportSummary, QStringLiteral("Ozet"), 60};
    summary.objects = {chart};
    Band pageFooter{BandKind::PageFooter, QStringLiteral("SayfaAlti"), 7};
    // The order matters to the reader: a group footer without a group header before it is refused,
    // so group comes ahead of master and footer after the data.
    page.bands = {title, header, group, master, detail, footer, summary, pageFooter};
    r.pages = {page};
    return r;
}

// Compares the template after a trip through memory and again after one through a file. Writing it
// once more must give the same bytes, so saving an unchanged template does not alter it.
TEST(TemplateXml, RoundTripKeepsEveryObjectAndProperty)
{
    const ReportTemplate original = everyProperty();
    const QByteArray xml = writeTemplate(original);
    const TemplateReadResult first = readTemplate(xml, QStringLiteral("test.fr3"));
    ASSERT_TRUE(first.report) << first.error.toStdString() << "\n" << xml.toStdString();
    EXPECT_EQ(*first.report, original) << xml.toStdString();

    // Through a file and the public API as well, and the second save is the same text.
    test::TempFolder dir;
    const QString path = dir.path(QStringLiteral("rapor.fr3"));
    QString error;
    ASSERT_TRUE(writeTemplateFile(*first.report, path, &error)) << error.toStdString();
    Report report;
    ASSERT_TRUE(report.load(path)) << report.lastError().toStdString();
    EXPECT_EQ(report.reportTemplate(), original);
    EXPECT_EQ(writeTemplate(report.reportTemplate()), xml);
}

TEST(TemplateXml, EveryPropertyIsReachableByName)
{
    // The designer edits objects through these names; each one set to the text it reports gives the
    // same object back.
    const ReportTemplate r = everyProperty();
    for (const Band &band : r.pages.front().bands) {
        for (const ReportObject &o : band.objects) {
            // Starts from defaults with only the kind taken over, so everything else has to arrive
            // through the property names.
            ReportObject copy;
            copy.kind = o.kind;
            for (const Property &p : objectProperties(o)) {
                QString error;
                ASSERT_TRUE(setObjectProperty(copy, p.name, p.value, &error)) << p.name.toStdString() << ": " << error.toStdString();
            }
            // A property that objectProperties leaves out would stay at its default in the copy
            // and fail here.
            EXPECT_EQ(copy, o) << o.name.toStdString();
        }
    }
}

// Guards the names that the receipt tests fill in: renaming an object or variable in the template
// shows up here by name.
TEST(TemplateXml, ReceiptTemplateOfTheInstallationReads)
{
    Report report;
    ASSERT_TRUE(report.load(test::sourceFile(QStringLiteral("resources/rapor/fis.fr3")))) << report.lastError().toStdString();
    const ReportTemplate &t = report.reportTemplate();
    ASSERT_EQ(t.pages.size(), 1u);
    EXPECT_TRUE(t.pages.front().roll);
    EXPECT_DOUBLE_EQ(t.pages.front().paperWidth, 80);
    for (const char *name : {"MAGAZA_ADI", "MAGAZA_ADRES", "MAGAZA_SST", "MAGAZA_VDN", "TOPLAM", "FIS_ISKONTO", "GENEL_TOPLAM",
                             "ODEME_TURU", "YAZI"})
        EXPECT_TRUE(report.hasObject(QString::fromLatin1(name))) << name;
    // FIS_ISKONTO is in both lists, as an object and as a variable.
    for (const char *name : {"DOLAR", "EURO", "STERLIN", "FIS_ISKONTO"}) {
        // This comparison is exact in letter case, unlike the lookups through Report.
        const bool declared = std::any_of(t.variables.begin(), t.variables.end(),
                                          [&](const Variable &v) { return v.name == QLatin1String(name); });
        EXPECT_TRUE(declared) << name;
    }
    const TemplateReadResult again = readTemplate(writeTemplate(t), QStringLiteral("fis.fr3"));
    ASSERT_TRUE(again.report);
    EXPECT_EQ(*again.report, t);
}

// One broken template with the label shown when its case fails and the message it must produce.
struct BadTemplate {
    const char *what;
    const char *xml;
    const char *message; // part of the message after the file name
};

// The first cases fail on the XML or on a single element or attribute. Duplicate names, a footer
// without header and a group without condition are readable one by one and only wrong in the
// template as a whole. The pair A and a shows that names clash regardless of letter case, and the
// message gives the second one.
const BadTemplate kBadTemplates[] = {
    {"not XML", "<report><page>", "XML yapısı hatalı"},
    {"empty file", "", "XML yapısı hatalı"},
    {"other XML", "<?xml version=\"1.0\"?><html/>", "bir rapor şablonu değil"},
    {"unknown attribute", "<report><page colour=\"red\"/></report>", "Bilinmeyen özellik: \"colour\""},
    {"bad number", "<report><page paperWidth=\"abc\"/></report>", "\"paperWidth\" özelliği için geçersiz değer: \"abc\""},
    {"unknown band", "<report><page><band kind=\"sidebar\"/></page></report>", "Bilinmeyen bant türü: \"sidebar\""},
    {"unknown object", "<report><page><band kind=\"reportTitle\"><memo/></band></page></report>", "Beklenmeyen öğe: <memo>"},
    {"bad symbology", "<report><page><band kind=\"reportTitle\"><barcode symbology=\"QR-X\"/></band></page></report>",
     "\"symbology\" özelliği için geçersiz değer"},
    {"duplicate names",
     "<report><page><band kind=\"reportTitle\"><text name=\"A\"/><text name=\"a\"/></band></page></report>",
     "Aynı ada sahip iki nesne var: a"},
    {"footer without header",
     "<report><page><band kind=\"masterData\" name=\"M\"/><band kind=\"groupFooter\" name=\"GF\"/></page></report>",
     "Grup alt bandı GF bir grup başlığına bağlı değil"},
    {"group without condition",
     "<report><page><band kind=\"groupHeader\" name=\"GH\"/><band kind=\"masterData\"/></page></report>",
     "Grup başlığı GH için koşul yazılmamış"},
    {"newer version", "<report version=\"9\"/>", "yeni bir şablon sürümünde (9)"},
};

TEST(TemplateXml, MalformedTemplatesAreRefusedWithTheFileNamed)
{
    test::TempFolder dir;
    for (const BadTemplate &bad : kBadTemplates) {
        const QString path = dir.path(QStringLiteral("bozuk.fr3"));
        QFile f(path);
        // Every case uses the same path, so the file is emptied before the next template is
        // written.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bad.xml);
        // Closing flushes the text to disk before the report reads it.
        f.close();
        // A new report for each case, so no error carries over from the one before.
        Report report;
        EXPECT_FALSE(report.load(path)) << bad.what;
        EXPECT_TRUE(report.lastError().contains(path)) << bad.what << ": " << report.lastError().toStdString();
        EXPECT_TRUE(report.lastError().contains(QString::fromUtf8(bad.message)))
            << bad.what << ": " << report.lastError().toStdString();
        // Nothing stale is printed after a failed load.
        EXPECT_FALSE(report.isLoaded());
        // With no template loaded, prepare must fail instead of giving an empty report.
        EXPECT_FALSE(report.prepare()) << bad.what;
    }
}

TEST(TemplateXml, MissingTemplateIsNamed)
{
    test::TempFolder dir;
    const QString path = dir.path(QStringLiteral("yok.fr3"));
    Report report;
    // A good template is loaded first, so the failed load has something to discard.
    ASSERT_TRUE(report.loadFromXml("<report><page/></report>", QStringLiteral("eski")));
    EXPECT_FALSE(report.load(path));
    EXPECT_EQ(report.lastError(), QStringLiteral("Rapor dosyası bulunamadı: %1").arg(path));
    EXPECT_FALSE(report.print());
    // print keeps the message of the failed load, so the user still learns which file was not
    // found.
    EXPECT_EQ(report.lastError(), QStringLiteral("Rapor dosyası bulunamadı: %1").arg(path));
}

TEST(TemplateXml, MalformedLineIsReported)
{
    const TemplateReadResult r = readTemplate("<report>\n<page>\n<band kind=\"masterData\" height=\"x\"/>\n</page>\n</report>",
                                              QStringLiteral("a.fr3"));
    ASSERT_FALSE(r.report);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Rapor dosyası bozuk: a.fr3, satır 3"))) << r.error.toStdString();
}

} // namespace
} // namespace zelvio::reportengine
