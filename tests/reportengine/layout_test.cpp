/*
 * Lays out whole reports from XML templates and small in-memory tables and checks the pages that
 * come out. A test loads a template, binds tables or text variables under the names the template
 * uses, calls prepare() or exportPdf(), and reads the texts back from the prepared pages or the
 * PDF. For the product list the expected pages come from expectedLayout(), which repeats the
 * margins and band heights of kListTemplate, so the two have to be changed together. Other tests
 * cover progress and stopping, detail rows, growing text, template faults, empty data and repeated
 * runs.
 */
#include "qt_printers.h"
#include "report_test_support.h"

#include "reportengine/report.h"

#include "util/fixed_point.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace zelvio::reportengine {
namespace {

using util::Money;

// A product list: page header, groups by GRUP with a total each, a grand total and "page X of N".
const char *kListTemplate = R"(<report title="Ürün Listesi">
  <page marginLeft="10" marginTop="10" marginRight="10" marginBottom="10">
    <band kind="pageHeader" name="Baslik" height="10">
      <text name="BaslikYazi" width="190" height="6" fontSize="12" bold="true">Ürün Listesi</text>
    </band>
    <band kind="groupHeader" name="Grup" height="8" condition="fr1.&quot;GRUP&quot;">
      <text name="GrupAdi" width="190" height="6" bold="true">Grup: [fr1."GRUP"]</text>
    </band>
    <band kind="masterData" name="Satir" height="6" dataSource="fr1">
      <text name="SatirAd" width="100" height="5">[fr1."AD"]</text>
      <text name="SatirTutar" left="120" width="50" height="5" hAlign="right" formatKind="number" format="#,##0.00">[fr1."TUTAR"]</text>
    </band>
    <band kind="groupFooter" name="GrupAlti" height="8">
      <text name="GrupToplam" width="190" height="6" formatKind="number" format="#,##0.00">Grup toplamı [fr1."GRUP"]: [SUM(fr1."TUTAR")]</text>
    </band>
    <band kind="reportSummary" name="Ozet" height="10">
      <text name="GenelToplam" width="120" height="6" bold="true" formatKind="number" format="#,##0.00">Genel toplam: [SUM(fr1."TUTAR", Satir)]</text>
      <text name="SatirSayisi" left="120" width="70" height="6">[COUNT(Satir)] satır</text>
    </band>
    <band kind="pageFooter" name="Alt" height="10">
      <text name="SayfaNo" width="190" height="6" hAlign="center">Sayfa [Page] / [TotalPages]</text>
    </band>
  </page>
</report>)";

// The fields stand in the order of the columns GRUP, AD and TUTAR that productTable() fills.
struct Row {
    QString group;
    QString name;
    Money amount;
};

std::vector<Row> productRows()
{
    // Groups of uneven sizes, so that group ends fall at different places on the pages.
    const std::pair<const char *, int> groups[] = {{"A", 25}, {"B", 40}, {"C", 35}, {"D", 20}};
    std::vector<Row> rows;
    // The counter runs on through the groups, so names and amounts are unique in the list: row 1
    // is "Ürün 001" with 1,25 and row 120 is "Ürün 120" with 150,00. The three-digit padding keeps
    // one name from being found inside another when the PDF text is searched.
    int n = 0;
    for (const auto &[group, count] : groups) {
        for (int i = 0; i < count; ++i) {
            ++n;
            rows.push_back({QString::fromLatin1(group), QStringLiteral("Ürün %1").arg(n, 3, 10, QLatin1Char('0')),
                            Money::parseDb(u"1.25") * n});
        }
    }
    return rows;
}

std::shared_ptr<TableSource> productTable(const std::vector<Row> &rows)
{
    // The column names have to match the fields in kListTemplate, and the values in addRow() below
    // follow the same order.
    auto t = std::make_shared<TableSource>(QStringList{QStringLiteral("GRUP"), QStringLiteral("AD"), QStringLiteral("TUTAR")});
    for (const Row &r : rows)
        t->addRow({r.group, r.name, QVariant::fromValue(r.amount)});
    return t;
}

// Where a plain banded layout puts each band: a band that does not fit above the page footer goes to
// the next page, below the page header. Heights in mm as in the template.
struct Expected {
    // Page numbers here start at 1, so code that indexes a list of pages subtracts one.
    int pages = 1;
    std::vector<int> rowPage;                 // per row
    // One entry per group, in the order the groups end.
    std::vector<std::pair<QString, int>> totals; // group footer text and its page
    int summaryPage = 1;
};

Expected expectedLayout(const std::vector<Row> &rows)
{
    // The first 10 on each side is the margin, the second the page header or footer; 297 mm is the
    // height of an A4 sheet. Bands therefore have the 257 mm from 20 to 277.
    const double top = 10 + 10, bottom = 297 - 10 - 10;
    Expected e;
    double y = top;
    // Places a band of height h and returns its page. On page 1, group A ends at 20 + 8 + 25 x 6 +
    // 8 = 186 and the header of B at 194. Thirteen rows of B reach 272, and the next would end at
    // 278, past 277, so it opens page 2.
    auto place = [&](double h) {
        // The 0.01 absorbs rounding in the summed heights. The second condition keeps a band that
        // is too tall for a page on the fresh page it already has, instead of starting another one
        // for it.
        if (y + h > bottom + 0.01 && y > top + 0.01) {
            ++e.pages;
            y = top;
        }
        y += h;
        return e.pages;
    };
    Money groupSum;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The test for the first row comes first because there is no row before it to compare
        // with.
        if (i == 0 || rows[i].group != rows[i - 1].group) {
            place(8);
            groupSum = Money();
        }
        e.rowPage.push_back(place(6));
        groupSum += rows[i].amount;
        // A group ends at the last row or where the next row has another group; the size is tested
        // first so that rows[i + 1] is not read past the end.
        if (i + 1 == rows.size() || rows[i + 1].group != rows[i].group)
            e.totals.push_back({QStringLiteral("Grup toplamı %1: %2").arg(rows[i].group, groupSum.toDisplay(2)), place(8)});
    }
    e.summaryPage = place(10);
    return e;
}

TEST(Layout, GroupedListWithTotalsAndPageXofNReadsBackFromThePdf)
{
    REQUIRE_TOOL("pdftotext");
    const std::vector<Row> rows = productRows();
    // The literal totals at the end, 9.075,00 and 120 satır, hold for exactly these 120 rows.
    ASSERT_EQ(rows.size(), 120u);
    Report report;
    ASSERT_TRUE(report.loadFromXml(kListTemplate, QStringLiteral("liste.fr3"))) << report.lastError().toStdString();
    report.bind(QStringLiteral("fr1"), productTable(rows));
    test::TempFolder dir;
    const QString pdf = dir.path(QStringLiteral("liste.pdf"));
    ASSERT_TRUE(report.exportPdf(pdf)) << report.lastError().toStdString();

    const Expected expected = expectedLayout(rows);
    ASSERT_GE(expected.pages, 3); // the test means something only across several pages
    const QStringList pages = test::pdfPages(pdf);
    // Checked as a hard stop, since the loop below indexes the PDF pages by the expected count.
    ASSERT_EQ(pages.size(), expected.pages);
    for (int p = 0; p < expected.pages; ++p) {
        const QString &text = pages[p];
        EXPECT_TRUE(text.contains(QStringLiteral("Sayfa %1 / %2").arg(p + 1).arg(expected.pages))) << "page " << p + 1;
        EXPECT_TRUE(text.contains(QStringLiteral("Ürün Listesi"))) << "page " << p + 1;
        for (size_t i = 0; i < rows.size(); ++i) {
            // The name and its amount on one line of that page, and on no other page.
            const QRegularExpression line(QStringLiteral("%1 +%2\\n").arg(rows[i].name, QRegularExpression::escape(rows[i].amount.toDisplay(2))));
            // Comparing two booleans tests both directions: the row must be on its own page and
            // must be absent from the others, so a row printed twice fails as well.
            EXPECT_EQ(text.contains(line), expected.rowPage[i] == p + 1) << rows[i].name.toStdString() << " page " << p + 1;
        }
        for (const auto &[total, page] : expected.totals)
            EXPECT_EQ(text.contains(total), page == p + 1) << total.toStdString() << " page " << p + 1;
    }
    // 1,25 x (1 + … + 120) = 9.075,00 exactly, and the group totals add up to it.
    EXPECT_TRUE(pages[expected.summaryPage - 1].contains(QStringLiteral("Genel toplam: 9.075,00")));
    EXPECT_TRUE(pages[expected.summaryPage - 1].contains(QStringLiteral("120 satır")));
    EXPECT_EQ(expected.totals.size(), 4u);
    // Group A holds rows 1 to 25, and 1,25 x 325 = 406,25. This checks expectedLayout() itself
    // against a number worked out by hand; the loop above has already looked for the same text in
    // the PDF.
    EXPECT_EQ(expected.totals[0].first, QStringLiteral("Grup toplamı A: 406,25"));
}

TEST(Layout, LongReportReportsProgressAndStopsWhenAsked)
{
    std::vector<Row> rows;
    // Forty copies of the list give 4,800 rows. The groups stay separate because each copy ends
    // with D and the next begins with A.
    for (int i = 0; i < 40; ++i) {
        for (const Row &r : productRows())
            rows.push_back(r);
    }
    Report report;
    ASSERT_TRUE(report.loadFromXml(kListTemplate, QStringLiteral("liste.fr3")));
    report.bind(QStringLiteral("fr1"), productTable(rows));

    std::vector<LayoutProgress> seen;
    // Returning false stops the preparation. The counting pass is let through whole, and the
    // second pass is stopped at the first report of five or more pages.
    const bool ok = report.prepare([&](const LayoutProgress &p) {
        seen.push_back(p);
        return p.pass < 2 || p.pages < 5;
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(report.wasCancelled());
    EXPECT_EQ(report.lastError(), QStringLiteral("Rapor hazırlama durduruldu."));
    // A stopped run leaves no prepared pages behind, not even the five already laid out.
    EXPECT_FALSE(report.prepared());
    ASSERT_GE(seen.size(), 3u);
    for (size_t i = 1; i < seen.size(); ++i) {
        // The row count runs on across both passes and does not fall back to zero when the second
        // begins, so the total is 2 x 4,800 = 9,600.
        EXPECT_GE(seen[i].rowsDone, seen[i - 1].rowsDone);
        EXPECT_EQ(seen[i].rowsTotal, int(rows.size()) * 2); // page X of N: a counting pass first
        EXPECT_EQ(seen[i].passes, 2);
    }
    // The last call seen is the one that returned false; had the layout gone on calling, a later
    // page count would stand here.
    EXPECT_EQ(seen.back().pages, 5);

    // Run to the end it finishes every row.
    int calls = 0;
    // The callback returns true each time, since calls is already raised when it is compared. The
    // same Report is used again, so a stopped run must not block or mark the next one.
    ASSERT_TRUE(report.prepare([&](const LayoutProgress &) { return ++calls > 0; }));
    EXPECT_FALSE(report.wasCancelled());
    EXPECT_GT(calls, 10);
    // The rows alone need 4,800 x 6 = 28,800 mm, and at 257 mm a page that is more than 100 pages.
    EXPECT_GT(report.prepared()->pageCount(), 100);
}

const char *kOrdersTemplate = R"(<report>
  <page>
    <band kind="masterData" name="Siparis" height="6" dataSource="fr1">
      <text name="SiparisNo" width="50" height="5">Sipariş [fr1."ID"] [fr1."MUSTERI"]</text>
    </band>
    <band kind="detailData" name="Kalem" height="5" dataSource="fr2" masterField="ID" detailField="SIPARIS_ID">
      <text name="KalemAd" left="10" width="50" height="5">[Line]. [fr2."URUN"]</text>
    </band>
    <band kind="reportSummary" name="Ozet" height="6">
      <text name="KalemSayisi" width="50" height="5">[COUNT(Kalem)] kalem, [SUM(fr2."ADET", Kalem)] adet</text>
    </band>
  </page>
</report>)";

TEST(Layout, DetailBandPrintsTheRowsOfItsMasterRow)
{
    Report report;
    ASSERT_TRUE(report.loadFromXml(kOrdersTemplate, QStringLiteral("siparis.fr3"))) << report.lastError().toStdString();
    // The third customer has no detail rows, so the master row must print by itself.
    report.bind(QStringLiteral("fr1"), test::table({QStringLiteral("ID"), QStringLiteral("MUSTERI")},
                                                   {{1, QStringLiteral("Ali")}, {2, QStringLiteral("Ayşe")}, {3, QStringLiteral("Can")}}));
    // The detail rows are out of master order on purpose. Those of order 2 keep the order of the
    // table, Çay before Şeker, and [Line] starts again at 1 for each order. The row for order 9
    // has no master: it is not printed and not counted, so the sum is 1 + 2 + 3 = 6 and not 10.
    report.bind(QStringLiteral("fr2"), test::table({QStringLiteral("SIPARIS_ID"), QStringLiteral("URUN"), QStringLiteral("ADET")},
                                                   {{2, QStringLiteral("Çay"), 1},
                                                    {1, QStringLiteral("Süt"), 2},
                                                    {2, QStringLiteral("Şeker"), 3},
                                                    {9, QStringLiteral("Kimsesiz"), 4}}));
    ASSERT_TRUE(report.prepare()) << report.lastError().toStdString();
    EXPECT_EQ(test::pageTexts(*report.prepared()),
              (QStringList{QStringLiteral("Sipariş 1 Ali"), QStringLiteral("1. Süt"), QStringLiteral("Sipariş 2 Ayşe"),
                           QStringLiteral("1. Çay"), QStringLiteral("2. Şeker"), QStringLiteral("Sipariş 3 Can"),
                           QStringLiteral("3 kalem, 6 adet")}));
}

TEST(Layout, GrowingTextPushesDownWhatStandsBelowIt)
{
    const char *xml = R"(<report>
      <page roll="true" paperWidth="80" marginLeft="0" marginTop="0" marginRight="0" marginBottom="0">
        <band kind="reportTitle" name="B" height="10" stretch="true">
          <text name="Uzun" width="30" height="4" wordWrap="true" autoHeight="true">[UZUN]</text>
          <text name="Alti" top="5" width="30" height="4">altında</text>
          <text name="Yaninda" left="40" top="0" width="30" height="4">yanında</text>
        </band>
      </page>
    </report>)";
    // Prepares the template with the given text and returns the vertical position of each printed
    // text, plus two extra entries for the last line of the growing text and the page height.
    auto baselines = [&](const QString &text) {
        Report report;
        EXPECT_TRUE(report.loadFromXml(xml, QStringLiteral("uzun.fr3")));
        report.setTextVariable(QStringLiteral("UZUN"), text);
        EXPECT_TRUE(report.prepare()) << report.lastError().toStdString();
        std::map<QString, float> y;
        float lastLine = 0;
        for (const PageItem &item : report.prepared()->pages.front().items) {
            // std::get throws for any other kind of item, so the template used here may hold
            // nothing but text.
            const auto &t = std::get<TextItem>(item);
            y[t.text] = t.y;
            // A wrapped text arrives as several items whose wording depends on where the lines
            // break. They are recognised as whatever is not one of the two fixed texts, and the
            // largest y among them is the last line.
            if (t.text != u"altında" && t.text != u"yanında")
                lastLine = qMax(lastLine, t.y);
        }
        // The angle brackets keep these two keys apart from the texts printed by the template.
        y[QStringLiteral("<last line>")] = lastLine;
        y[QStringLiteral("<page>")] = report.prepared()->pages.front().height;
        return y;
    };
    const auto shortText = baselines(QStringLiteral("kısa"));
    const auto longText = baselines(QStringLiteral("bu metin otuz milimetreye sığmayacak kadar uzun bir ürün adıdır"));
    // Makes sure the long text really wrapped; without that the comparisons below would prove
    // nothing.
    EXPECT_GT(longText.at(QStringLiteral("<last line>")), shortText.at(QStringLiteral("<last line>")));
    // The object under the long text moved down below its last line; the one beside it stayed.
    EXPECT_GT(longText.at(QStringLiteral("altında")), longText.at(QStringLiteral("<last line>")));
    EXPECT_FLOAT_EQ(longText.at(QStringLiteral("yanında")), shortText.at(QStringLiteral("yanında")));
    // A roll page is as long as its content.
    EXPECT_GT(longText.at(QStringLiteral("<page>")), shortText.at(QStringLiteral("<page>")));
}

struct Fault {
    const char *what;
    const char *objectText;
    const char *message;
};

TEST(Layout, TemplateFaultsStopThePreparationWithTheObjectNamed)
{
    // The first four faults name the text object Hucre. The sum fails on a value met in the data,
    // and its message names the band Satir instead.
    const Fault faults[] = {
        {"unknown field", "[fr1.\"YOK\"]", "Rapor hazırlanamadı: Hucre: fr1 veri kaynağında \"YOK\" alanı yok ([fr1.\"YOK\"])"},
        {"unbound source", "[fr7.\"AD\"]", "Rapor hazırlanamadı: Hucre: fr7 veri kaynağı bağlı değil ([fr7.\"AD\"])"},
        {"unknown variable", "[KUR]", "Rapor hazırlanamadı: Hucre: bilinmeyen değişken: KUR ([KUR])"},
        {"bad expression", "[1 +]", "Rapor hazırlanamadı: Hucre: [1 +]: İfade eksik"},
        {"sum of texts", "[SUM(fr1.\"AD\")]", "Rapor hazırlanamadı: Satir: Toplanan değer sayı değil: \"elma\""},
    };
    for (const Fault &f : faults) {
        // The expression is escaped so that its quotes and other special characters reach the
        // engine as text and not as XML markup.
        const QString xml = QStringLiteral(R"(<report><page>
            <band kind="masterData" name="Satir" height="6" dataSource="fr1"><text name="Hucre" width="50" height="5">%1</text></band>
            </page></report>)")
                                .arg(QString::fromUtf8(f.objectText).toHtmlEscaped());
        Report report;
        // Loading has to succeed even for the expression that does not parse; the fault is
        // reported by prepare().
        ASSERT_TRUE(report.loadFromXml(xml.toUtf8(), QStringLiteral("hata.fr3"))) << f.what << report.lastError().toStdString();
        report.bind(QStringLiteral("fr1"), test::table({QStringLiteral("AD")}, {{QStringLiteral("elma")}}));
        EXPECT_FALSE(report.prepare()) << f.what;
        EXPECT_EQ(report.lastError(), QString::fromUtf8(f.message)) << f.what;
        EXPECT_FALSE(report.prepared());
    }
}

TEST(Layout, EmptyDataStillGivesOnePageWithHeaderSummaryAndFooter)
{
    Report report;
    ASSERT_TRUE(report.loadFromXml(kListTemplate, QStringLiteral("liste.fr3")));
    // The table has no rows but still has its columns, so the fields in the template can be bound.
    report.bind(QStringLiteral("fr1"), productTable({}));
    ASSERT_TRUE(report.prepare()) << report.lastError().toStdString();
    ASSERT_EQ(report.prepared()->pageCount(), 1);
    // Without rows no group opens, so neither group header nor group footer is printed. The sum
    // over nothing prints as 0,00 and the count as 0.
    EXPECT_EQ(test::pageTexts(*report.prepared()),
              (QStringList{QStringLiteral("Ürün Listesi"), QStringLiteral("Genel toplam: 0,00"), QStringLiteral("0 satır"),
                           QStringLiteral("Sayfa 1 / 1")}));
}

TEST(Layout, DataBandWithoutItsSourceIsAnError)
{
    Report report;
    // The template itself is valid and loads; the absent source shows up when the report is
    // prepared.
    ASSERT_TRUE(report.loadFromXml(R"(<report><page><band kind="masterData" name="Liste" dataSource="fr2"/></page></report>)",
                                   QStringLiteral("a.fr3")));
    EXPECT_FALSE(report.prepare());
    EXPECT_EQ(report.lastError(), QStringLiteral("Rapor hazırlanamadı: Liste bandının veri kaynağı bağlı değil: fr2"));
}

TEST(Layout, SameInputGivesTheSamePages)
{
    const std::vector<Row> rows = productRows();
    // Each call builds its own Report, so nothing kept from the first run can make the second one
    // equal. The pages are compared after both reports are gone and so have to outlive them.
    auto prepare = [&] {
        Report report;
        EXPECT_TRUE(report.loadFromXml(kListTemplate, QStringLiteral("liste.fr3")));
        report.bind(QStringLiteral("fr1"), productTable(rows));
        EXPECT_TRUE(report.prepare());
        return report.prepared();
    };
    const auto a = prepare(), b = prepare();
    ASSERT_EQ(a->pageCount(), b->pageCount());
    for (int p = 0; p < a->pageCount(); ++p)
        EXPECT_EQ(test::pageTexts(*a, p), test::pageTexts(*b, p));
}

} // namespace
} // namespace zelvio::reportengine
