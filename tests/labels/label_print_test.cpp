/*
 * Prints labels for products of a test database and checks the barcode, the texts, the number of
 * pages and the refusals. A test inserts a product, jobFor reads it back into a LabelJob, and
 * printLabel turns the job into a PDF, a preview or an error. The longest test goes full circle
 * with random codes: the PDF is drawn as an image, the barcode is read from it, and the text goes
 * through resolveCode and ProductLookup back to the product's id.
 */
#include "labels/label_barcode.h"
#include "labels/label_print.h"
#include "labels/label_templates.h"

#include "barcode/barcode_kind.h"
#include "barcode/check_digit.h"
#include "barcode/upcean.h"
#include "counter/code_resolution.h"
#include "counter/product_lookup.h"
#include "db_test.h"
#include "devices/nonplu_decoder.h"
#include "document_text.h"
#include "reportengine/report.h"
#include "reportengine/report_previewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zelvio::labels {
namespace {

namespace kind = barcode::kind;

QString shippedTemplate(const QString &name)
{
    return QStringLiteral(ZELVIO_SOURCE_DIR "/resources/rapor/barkod/") + name + QStringLiteral(".fr3");
}

// A page of a PDF as a PNG, as pdftoppm draws it: without smoothing of the bars' edges, as a label
// printer puts its dots.
QString rasterise(const QString &pdf, int dpi)
{
    const QString tool = test::requireTool(QStringLiteral("pdftoppm"));
    if (tool.isEmpty())
        return {};
    // Cuts off the four characters of ".pdf", so the path must end with them. With -singlefile the
    // tool adds .png but no page number, which makes the returned name predictable. A missing
    // tool, a run over 30 seconds or a failing exit code gives an empty string.
    const QString prefix = pdf.chopped(4);
    QProcess p;
    p.start(tool, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-aaVector"), QStringLiteral("no"),
                   QStringLiteral("-png"), QStringLiteral("-singlefile"),
                   QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, prefix});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return prefix + QStringLiteral(".png");
}

// Opens no window: it counts the calls and prepares the report, so a report that cannot be
// prepared shows in prepared. The count is not reset between jobs.
class RecordingPreviewer : public reportengine::ReportPreviewer {
public:
    void preview(reportengine::Report &report) override
    {
        ++shown;
        prepared = report.prepare();
    }
    int shown = 0;
    bool prepared = false;
};

class LabelPrintTest : public test::DbTest {
protected:
    // Returns the id that jobFor needs. The code is stored as given, so a test can insert one with
    // a wrong check digit.
    qint64 insertProduct(const QString &barcode, const QString &kindText, const QString &name = QStringLiteral(u"ÜRÜN"))
    {
        return db().exec(QStringLiteral("insert into urunler (URUN_BARKOD, BARKOD_TIP, URUN_TANIM, URUN_BIRIM, URUN_SATISFIYAT, "
                                        "URUN_KDV, URUN_MARKA, URUN_OZELKOD) values (:B, :T, :N, 'ADET', 12.5, 20, 'MARKA', 'OK')"),
                         {{QStringLiteral("B"), barcode}, {QStringLiteral("T"), kindText}, {QStringLiteral("N"), name}})
            .insertId;
    }

    // The result of readLabelProduct is dereferenced at once, so id must belong to an existing
    // product. With an empty pdf the job has no output file and goes to the printer.
    LabelJob jobFor(qint64 id, const QString &templatePath, const QString &pdf)
    {
        LabelJob job;
        job.templatePath = templatePath;
        job.input.product = *readLabelProduct(db(), id);
        job.input.companyName = QStringLiteral(u"ABC Gıda, Şube 2");
        job.input.production = QDate(2026, 12, 1);
        job.input.expiry = QDate(2027, 1, 31);
        job.outputFile = pdf;
        return job;
    }

    // A template of the test's own: every variable in one text each, and the barcode.
    QString writeTemplate(const QString &name, bool withBarcode)
    {
        QString objects;
        // The texts are 6 high and start at 0, 7, 14 and 21, so the last ends at 27. The barcode
        // runs from 30 to 55, inside the band of 56, which is the paper height 60 less two margins
        // of 2. A fifth text would end at 34 and run into the barcode.
        double top = 0;
        for (const char *v : {"DEPO", "STOK_ADI", "URUN_SATIS_FIYAT", "KULLANICI_ACIKLAMA"}) {
            // One arg call fills both places of %1, the object's name and the variable in
            // brackets.
            objects += QStringLiteral("<text name=\"T%1\" top=\"%2\" width=\"180\" height=\"6\" fontSize=\"10\">[%1]</text>\n")
                           .arg(QLatin1String(v))
                           .arg(top);
            top += 7;
        }
        if (withBarcode)
            objects += QStringLiteral("<barcode name=\"BARKOD\" top=\"30\" width=\"60\" height=\"25\"/>\n");
        const QString xml = QStringLiteral("<report><page paperWidth=\"190\" paperHeight=\"60\" marginLeft=\"5\" marginTop=\"2\" "
                                           "marginRight=\"5\" marginBottom=\"2\"><band kind=\"reportTitle\" name=\"B\" "
                                           "height=\"56\">%1</band></page></report>")
                                .arg(objects);
        const QString path = m_dir.filePath(name + QStringLiteral(".fr3"));
        // Closed and flushed when the function returns, before a caller can print from the
        // template.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml.toUtf8());
        return path;
    }

    // Only builds the path, so a file found there was written by the print.
    QString pdf(const QString &name) const { return m_dir.filePath(name + QStringLiteral(".pdf")); }

    QTemporaryDir m_dir;
};

// Codes of each kind as shops hold them, drawn from `rng`. EAN-8 codes starting with "3" and
// EAN-13 codes under a scale prefix are left out: the counter reads those as in-store and scale
// codes by its own rules, whatever the label prints.
QString digits(QRandomGenerator &rng, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'0' + rng.bounded(10));
    return s;
}

QString fromSet(QRandomGenerator &rng, const QString &set, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += set[rng.bounded(int(set.size()))];
    return s;
}

QString generatedCode(const QString &k, QRandomGenerator &rng)
{
    if (k == kind::Article)
        return digits(rng, 6);
    // The upper bound is exclusive, so the first digit is 4 to 9 and never the in-store 3. With
    // six more digits and the check digit the code has 8.
    if (k == kind::Ean8)
        return barcode::appendGtinCheckDigit(QString::number(rng.bounded(4, 10)) + digits(rng, 6));
    if (k == kind::Ean13)
        return barcode::appendGtinCheckDigit(QStringLiteral("869") + digits(rng, 9));
    if (k == kind::UpcA)
        return barcode::appendGtinCheckDigit(QStringLiteral("0") + digits(rng, 10));
    if (k == kind::UpcE) {
        // Only UPC-Es that a symbol can carry (each UPC-A has one UPC-E spelling).
        QString code;
        // The check digit of a UPC-E is that of the UPC-A it expands to. The loop draws again
        // until labelBarcode accepts the code: 0082306 gets check digit 7, but its UPC-A has
        // another UPC-E spelling, so 00823067 is refused.
        do {
            const QString seven = QStringLiteral("0") + digits(rng, 6);
            code = seven + QString::number(*barcode::gtinCheckDigit(barcode::expandUpcE(seven)));
        } while (!labelBarcode(k, code, false).ok());
        return code;
    }
    // Stored without guards: the label adds them and asScanned takes them off again.
    if (k == kind::Codabar)
        return QStringLiteral("1") + digits(rng, 13);
    if (k == kind::Code39)
        return fromSet(rng, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 1)
            + fromSet(rng, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-. $/+%"), 6);
    if (k == kind::UccEan128) {
        // Identifier 01 and its 14 digits take 16 characters, the date part 8 and the batch part
        // 6, so a code has 30 at most. Months run from 1 to 12 and days from 1 to 28, which gives
        // a real date in every month.
        QString code = QStringLiteral("01") + barcode::appendGtinCheckDigit(QStringLiteral("0869") + digits(rng, 9));
        if (rng.bounded(2))
            code += QStringLiteral("1727%1%2").arg(rng.bounded(1, 13), 2, 10, QLatin1Char('0')).arg(rng.bounded(1, 29), 2, 10, QLatin1Char('0'));
        if (rng.bounded(2)) // a batch number, last since its length varies (the column holds 30 characters)
            code += QStringLiteral("10") + fromSet(rng, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), 4);
        return code;
    }
    // The last digit is random too, so the label has to print whether or not it is a right check
    // digit.
    if (k == kind::Imei)
        return QStringLiteral("35") + digits(rng, 13);
    // Prefix and product part without the value digits, 2 + 5 = 7 characters, to match the
    // definition for prefix 27 in the test below.
    if (k == kind::NonPlu)
        return QStringLiteral("27") + digits(rng, 5);
    // CODE-128: anything of its set, starting with a letter so that it is no article code.
    return fromSet(rng, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 1)
        + fromSet(rng, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&()*+,-./:;<=>?@[]^_{|}~'\""), 7);
}

// What the till's scanner sends for a decoded symbol: the data without the symbology's name, and
// Codabar without its start and stop characters (how shop scanners send Codabar out of the box).
QString asScanned(const QString &decoded)
{
    // Splits at the first colon, because CODE-128 data may hold colons too. Without a colon
    // indexOf gives -1, and mid(0) keeps the whole text.
    const qsizetype colon = decoded.indexOf(u':');
    QString data = decoded.mid(colon + 1);
    // 0x1D is the group separator of GS1 symbols. The stored codes do not hold it, so it must not
    // reach the lookup.
    data.remove(QChar(0x1d));
    if (decoded.startsWith(QStringLiteral("Codabar:")))
        data = data.mid(1).chopped(1);
    return data;
}

// Every printed label, of every kind and with in-store codes on and off, scans back through the
// counter's own code resolution to the product it was printed for.
TEST_F(LabelPrintTest, EveryLabelScansBackToItsProduct)
{
    REQUIRE_TOOL("zbarimg");
    REQUIRE_TOOL("pdftoppm");
    // Each run draws other codes. A failure shows the seed, and putting that number here repeats
    // the run.
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator rng(seed);
    const QString templates[] = {QStringLiteral("Raf Etiketi"), QStringLiteral(u"Küçük Fiyat Barkod"),
                                 QStringLiteral(u"Üretim ve Son Kullanım")};
    const QString kinds[] = {kind::Article, kind::Ean8, kind::Ean13, kind::UpcA, kind::UpcE, kind::Codabar,
                             kind::Code39, kind::Code128, kind::UccEan128, kind::Imei, kind::NonPlu};
    // Puts a scale format for prefix 27 in force, so the NonPlu labels, which start with 27, are
    // resolved against a matching definition and not by an empty decoder.
    devices::NonPluDefinition weighed;
    weighed.prefix = 27;
    weighed.productLength = 5;
    weighed.valueLength = 5;
    weighed.valueKind = devices::NonPluValueKind::Quantity;
    const devices::NonPluDecoder decoder({weighed});
    const counter::ProductLookup lookup(db());
    // n runs on without gaps and picks the template by n % 3, so three labels take each kind
    // through all three templates, in both states of the flag: 2 * 11 * 3 = 66 labels. A smaller
    // number would leave pairs untested.
    constexpr int kPerKind = 3;
    int n = 0;
    for (const bool noInStore : {false, true}) {
        for (const QString &k : kinds) {
            for (int i = 0; i < kPerKind; ++i, ++n) {
                QString code;
                // Draws again while the code is already in the table, since two products with one
                // barcode could make the lookup return the wrong one by chance.
                do
                    code = generatedCode(k, rng);
                while (scalar(QStringLiteral("select count(*) from urunler where URUN_BARKOD = :B"), {{QStringLiteral("B"), code}}).toInt());
                const qint64 id = insertProduct(code, k);
                const QString templateName = templates[n % 3];
                SCOPED_TRACE((k + u' ' + code + (noInStore ? QStringLiteral(" in-store off ") : QStringLiteral(" in-store on ")) + templateName).toStdString());
                LabelJob job = jobFor(id, shippedTemplate(templateName), pdf(QString::number(n)));
                job.noInStoreBarcodes = noInStore;
                const LabelResult printed = printLabel(job, nullptr);
                ASSERT_EQ(printed.outcome, LabelOutcome::Printed) << printed.message.toStdString();
                // Fine enough for the narrowest bars: a long Codabar on the small label has bars under 0.2 mm.
                const QString png = rasterise(job.outputFile, 600);
                ASSERT_FALSE(png.isEmpty());
                const QStringList read = test::barcodesIn(png);
                ASSERT_EQ(read.size(), 1) << read.join(u'|').toStdString();

                // The counter must have the same flag as the label: article 000123 prints as
                // 30001237 with in-store codes on and as 000123 with them off. A weight is set as
                // well, so the codes are resolved as at a till with goods on the scale.
                counter::CodeResolutionInput input;
                input.text = asScanned(read.front());
                input.noInStoreBarcodes = noInStore;
                input.scaleInUse = true;
                input.scaleWeight = util::Quantity::parseDb(u"1.25");
                const counter::CodeResolution resolved = counter::resolveCode(input, decoder);
                ASSERT_EQ(resolved.kind, counter::ResolutionKind::Lookup) << input.text.toStdString();
                // Searches for the resolved key and not for the scanned text, which for an
                // in-store article carries a 3 and a check digit that the stored code lacks.
                const counter::LookupResult found = lookup.find(resolved.key);
                ASSERT_EQ(found.status, counter::LookupStatus::Found) << input.text.toStdString() << " → " << resolved.key.toStdString();
                EXPECT_EQ(found.product.id, id);
            }
        }
    }
}

TEST_F(LabelPrintTest, NameWithQuotesAndBracketsPrintsAsTyped)
{
    REQUIRE_TOOL("pdftotext");
    // Values must go onto the label without being evaluated: [STOK_ADI] is also a variable of the
    // template, 2+3*4 would turn into 14, and quotes could end a string inside an expression.
    const QString name = QStringLiteral(u"Süt \"Tam\" 'Yağlı' [1 L] [STOK_ADI] 2+3*4");
    LabelJob job = jobFor(insertProduct(QStringLiteral("8690000000012"), kind::Ean13, name), writeTemplate(QStringLiteral("t"), true),
                          pdf(QStringLiteral("literal")));
    job.input.note = QStringLiteral("[DEPO] 'not'");
    const LabelResult r = printLabel(job, nullptr);
    ASSERT_EQ(r.outcome, LabelOutcome::Printed) << r.message.toStdString();
    const QString text = test::pdfText(job.outputFile, test::PdfLayout::Flowing);
    EXPECT_TRUE(text.contains(name)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[DEPO] 'not'"))) << text.toStdString();
    // The company name does not come out as typed: the comma becomes a hyphen and the blank after
    // ABC is gone, while the one before Şube stays.
    EXPECT_TRUE(text.contains(QStringLiteral(u"ABCGıda- Şube 2"))) << text.toStdString();
}

TEST_F(LabelPrintTest, CopiesGiveAsManyPages)
{
    REQUIRE_TOOL("pdftotext");
    LabelJob job = jobFor(insertProduct(QStringLiteral("8690000000012"), kind::Ean13), writeTemplate(QStringLiteral("t"), true),
                          pdf(QStringLiteral("copies")));
    job.copies = 3;
    ASSERT_EQ(printLabel(job, nullptr).outcome, LabelOutcome::Printed);
    EXPECT_EQ(test::pdfPages(job.outputFile).size(), 3);
}

TEST_F(LabelPrintTest, NothingPrintedWhenTheLabelCannotBeRight)
{
    const qint64 good = insertProduct(QStringLiteral("8690000000012"), kind::Ean13);
    // The right last digit is 2, since 8 + 6*3 + 9 + 1*3 = 38 needs 2 more to reach 40.
    const qint64 badCheck = insertProduct(QStringLiteral("8690000000013"), kind::Ean13);
    struct Case {
        const char *name;
        qint64 product;
        QString templatePath;
        QString message;
    };
    // Each case breaks one thing only. An empty message accepts whatever text comes, as long as
    // there is one.
    const Case cases[] = {
        {"NoBarcodeObject", good, writeTemplate(QStringLiteral("bos"), false), kNoBarcodeObject},
        {"WrongCheckDigit", badCheck, writeTemplate(QStringLiteral("t"), true), labelBarcode(kind::Ean13, QStringLiteral("8690000000013"), false).error},
        {"MissingTemplate", good, m_dir.filePath(QStringLiteral("yok.fr3")), {}},
    };
    for (const Case &c : cases) {
        LabelJob job = jobFor(c.product, c.templatePath, pdf(QLatin1String(c.name)));
        RecordingPreviewer previewer;
        // The job asks for a preview and names an output file too, so a faulty label that got
        // through would show up in one of the two last checks.
        job.preview = true;
        const LabelResult r = printLabel(job, &previewer);
        EXPECT_EQ(r.outcome, LabelOutcome::Failed) << c.name;
        if (!c.message.isEmpty())
            EXPECT_EQ(r.message, c.message) << c.name;
        else
            EXPECT_FALSE(r.message.isEmpty()) << c.name;
        EXPECT_EQ(previewer.shown, 0) << c.name;
        EXPECT_FALSE(QFileInfo::exists(job.outputFile)) << c.name;
    }
}

TEST_F(LabelPrintTest, PrinterIsCheckedBeforePrinting)
{
    LabelJob job = jobFor(insertProduct(QStringLiteral("8690000000012"), kind::Ean13), writeTemplate(QStringLiteral("t"), true), {});
    job.printer = QStringLiteral("Raf Yazıcısı");
    // The first function tells whether the named printer exists, the second whether there is a
    // printer at all. With others present the job fails and names the missing one; with none it
    // falls back to the preview.
    const PrinterCheck gone{[](const QString &) { return false; }, [] { return true; }};
    const PrinterCheck none{[](const QString &) { return false; }, [] { return false; }};

    RecordingPreviewer previewer;
    const LabelResult missing = printLabel(job, &previewer, gone);
    EXPECT_EQ(missing.outcome, LabelOutcome::Failed);
    EXPECT_TRUE(missing.message.contains(QStringLiteral(u"Raf Yazıcısı"))) << missing.message.toStdString();
    EXPECT_EQ(previewer.shown, 0);

    // No printer at all: the preview opens with the label, so it can be saved as PDF from there.
    const LabelResult noPrinter = printLabel(job, &previewer, none);
    EXPECT_EQ(noPrinter.outcome, LabelOutcome::Previewed);
    // The previewer serves both jobs, so a count of 1 belongs to the second alone.
    EXPECT_EQ(previewer.shown, 1);
    EXPECT_TRUE(previewer.prepared);
}

} // namespace
} // namespace zelvio::labels
