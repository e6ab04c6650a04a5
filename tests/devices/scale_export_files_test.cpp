/*
 * Feeds a small list of weighed products to the scale exporters and compares the result with whole
 * expected files, byte by byte for the text formats and cell by cell for the spreadsheet. For the
 * spreadsheet, casSheetRows builds plain rows and writeCasWorkbook puts them on disk, where they
 * are read back. The functions that write or remove files return a text that is empty on success
 * and gives the reason on failure. The failure tests provoke such a reason and then search the
 * folder for leftovers. The last tests cover the transfer program's result codes and the search
 * for its executable.
 */
#include "devices/cas_sheet.h"
#include "devices/cas_workbook.h"
#include "devices/digi_sm300_file.h"
#include "devices/digi_transfer.h"
#include "devices/export_file.h"
#include "devices/perkon_ls2_file.h"
#include "devices/scale_export_text.h"

#include "qt_printers.h"
#include "required_tools.h"
#include "xlsx_test_reader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace zelvio::devices {
namespace {

using util::Money;

Money money(const char *dbText)
{
    return Money::parseDb(QString::fromLatin1(dbText));
}

// Fills ScaleExportProduct by position: barcode, name, special code, price, kind. Swapping two of
// the texts would still compile. The char16_t literals bring Turkish letters in as UTF-16.
ScaleExportProduct product(const char16_t *barcode, const char16_t *name, const char16_t *code, const char *price,
                           NonPluValueKind kind)
{
    return {QString::fromUtf16(barcode), QString::fromUtf16(name), QString::fromUtf16(code), money(price), kind};
}

// 26 capitals and 24 small letters: the cut at 13 keeps only capitals, the cut at 40 ends inside the
// small letters, where "i" must become the dotted capital.
const char16_t kName50[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx";

// The shop's weighed products in query order: the documented example (2700123 at 12,50 with a
// weight label), a price label with a 50-character name and a price of 12345,67, and Turkish
// letters in name and special code with a definition of neither kind.
ScaleExportProducts shopProducts()
{
    // The order gives the PLU numbers 1 to 3, and kDigiExpected, kPerkonExpected and the CasSheet
    // test spell out the result of these rows, so a change here must be carried into all of them.
    return {
        product(u"2700123", u"Beyaz peynir", u"ozel", "12.5", NonPluValueKind::Quantity),
        product(u"2700200", kName50, u"", "12345.67", NonPluValueKind::Price),
        product(u"2800001", u"şişli ığdır çay", u"kod-ğüöç", "5.5", NonPluValueKind::Unknown),
    };
}

// Windows-1254 bytes: Ç C7, Ğ D0, Ö D6, Ü DC, İ DD, Ş DE. Literals are split after an escape that
// a hex digit follows.
const QByteArray kDigiExpected =
    "WHFA000001\tB1250\tC17\tE5\tF27001230000001\tG997\tH000\tK000\tQ7400\t\r\n"
    "WHHA000001\tB1\tC7\tDBEYAZ PEYN\xDDR\t\r\n"
    "WHHA000001\tH1\tI0100\tJOZEL\t\r\n"
    "WHHA000001\tH2\tI0100\tJ\t\r\n"
    "WHHA000001\tH3\tI0100\tJ\t\r\n"
    "WHFA000002\tB1234570\tC17\tE5\tF27002000000002\tG997\tH000\tK000\tQ7400\t\r\n"
    "WHHA000002\tB1\tC7\tDABCDEFGHIJKLM\t\r\n"
    "WHHA000002\tH1\tI0100\tJ\t\r\n"
    "WHHA000002\tH2\tI0100\tJ\t\r\n"
    "WHHA000002\tH3\tI0100\tJ\t\r\n"
    "WHFA000003\tB550\tC17\tE5\tF28000010000002\tG997\tH000\tK000\tQ7400\t\r\n"
    "WHHA000003\tB1\tC7\tD\xDE\xDD\xDEL\xDD I\xD0" "DIR \xC7\t\r\n"
    "WHHA000003\tH1\tI0100\tJKOD-\xD0\xDC\xD6\xC7\t\r\n"
    "WHHA000003\tH2\tI0100\tJ\t\r\n"
    "WHHA000003\tH3\tI0100\tJ\t\r\n";

// One WHFA and four WHHA records share each PLU number. B holds the price without separators:
// 12345,67 is first cut to six significant digits, 12.345,70, and so appears as 1234570. F holds
// the barcode, then 0000001 for a Quantity product and 0000002 for the Price and Unknown ones, so
// 2700200 gives 27002000000002.
TEST(DigiSm300File, FiveTabEndedRecordsPerProductInWindows1254)
{
    EXPECT_EQ(digiSm300File(shopProducts()), kDigiExpected);
    EXPECT_TRUE(digiSm300File({}).isEmpty());
}

// The thousand equal products in front show that the number comes from the position: repeated
// barcodes are still counted one by one, and the last product gets 001001.
TEST(DigiSm300File, PluNumbersFollowTheGivenOrderInSixDigits)
{
    ScaleExportProducts many;
    for (int i = 0; i < 1001; ++i)
        many.push_back(product(u"2700001", u"x", u"", "1", NonPluValueKind::Quantity));
    many.back().barcode = QStringLiteral("2799999");
    const QList<QByteArray> lines = digiSm300File(many).split('\n');
    ASSERT_EQ(lines.size(), 1001 * 5 + 1);
    EXPECT_TRUE(lines[5 * 1000].startsWith("WHFA001001\tB100\t")) << lines[5 * 1000].toStdString();
    EXPECT_TRUE(lines[5 * 1000].contains("\tF27999990000001\t"));
    EXPECT_TRUE(lines[5 * 1000 + 4].startsWith("WHHA001001\tH3\t"));
}

// The two terms of each blank count come from different rules: 28 blanks bring the 12 letters of
// BEYAZ PEYNİR to 40 columns, and 2 more right-align the five characters of 12,50 in seven. In the
// last row 25 goes with 15 letters and 3 with 5,50. The middle row fills both fields and has no
// blanks.
const QByteArray kPerkonExpected =
    "2700123\tBEYAZ PEYN\xDDR\t" + QByteArray(28 + 2, ' ') + "12,50\r\n"
    "2700200\tABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGH\xDDJKLMN\t12.345,67\r\n"
    "2800001\t\xDE\xDD\xDEL\xDD I\xD0" "DIR \xC7" "AY\t" + QByteArray(25 + 3, ' ') + "5,50\r\n";

TEST(PerkonLs2File, NameInFortyColumnsAndPriceRightAlignedInSeven)
{
    // Name, tab and blanks take 41 characters; then the price in 7 (a longer one in full).
    EXPECT_EQ(perkonLs2File(shopProducts()), kPerkonExpected);
}

// Three letters leave 37 blanks up to column 40, and 5,50 leaves 3 of its 7 columns. Ü counts as
// one column; counting its two UTF-8 bytes would give 36 blanks.
TEST(PerkonLs2File, TheDocumentedLineForSut)
{
    const QByteArray line = perkonLs2File({product(u"2700123", u"süt", u"", "5.5", NonPluValueKind::Quantity)});
    EXPECT_EQ(line, "2700123\tS\xDCT\t" + QByteArray(37, ' ') + QByteArray(3, ' ') + "5,50\r\n");
}

// The upper edge of the padding: 40 letters leave no blanks, and the single one before 100,00
// belongs to the price, six characters in seven columns. perkonLs2Line gives the line with its
// line end as Unicode text, before the conversion to bytes.
TEST(PerkonLs2File, FortyCharacterNameTakesNoBlanks)
{
    const QString name40 = QString(40, u'a');
    const QString line = perkonLs2Line({QStringLiteral("2700001"), name40, {}, money("100"), NonPluValueKind::Quantity});
    EXPECT_EQ(line, QStringLiteral("2700001\t") + QString(40, u'A') + QStringLiteral("\t 100,00\r\n"));
}

// Two roundings follow each other, first to the given significant digits and then to two decimals.
// With 6 digits 12345.67 becomes 12345.7 and is written 12.345,70; with 7 digits 12345.678 becomes
// 12345.68 and keeps both decimals.
TEST(ScaleExportText, PriceCutToSignificantDigitsThenTwoDecimals)
{
    struct Case {
        const char *price;
        int digits;
        const char16_t *text;
    };
    const Case cases[] = {
        {"12.5", 6, u"12,50"},
        {"12345.67", 6, u"12.345,70"},      // the documented 1234570
        {"1234.5", 6, u"1.234,50"},         // the documented 123450
        {"0.5", 6, u"0,50"},
        {"99999.95", 6, u"100.000,00"},     // the carry reaches a new digit
        {"1234567.89", 6, u"1.234.570,00"}, // whole digits beyond six are rounded, not written in E form
        {"-12345.67", 6, u"-12.345,70"},
        {"1.2345", 6, u"1,23"},             // fewer significant digits: only the two decimals round
        {"0.125", 7, u"0,13"},              // halves away from zero
        {"12345.678", 7, u"12.345,68"},
        {"0", 7, u"0,00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(scalePriceText(money(c.price), c.digits), QString::fromUtf16(c.text));
    }
}

// A tab separates fields and a line end closes a record, so either one inside a product's text
// would shift what follows. Each control character becomes one blank, so CR LF gives two. The name
// is cut at 13 after that: EKMEK ARASI has 11 letters, the two blanks make 13, and the rest is
// lost.
TEST(ScaleExportText, ControlCharactersCannotSplitAFieldOrARecord)
{
    const ScaleExportProducts products = {
        product(u"27\t00001", u"ekmek\tarası\r\nköfte", u"a\nb", "1", NonPluValueKind::Quantity)};
    const QByteArray digi = digiSm300File(products);
    EXPECT_EQ(digi.count('\n'), 5);
    EXPECT_TRUE(digi.contains("\tF27 000010000001\t"));
    EXPECT_TRUE(digi.contains("\tDEKMEK ARASI  \t"));
    EXPECT_TRUE(digi.contains("\tJA B\t"));
    const QByteArray perkon = perkonLs2File(products);
    // Only the two field tabs may remain; those inside the barcode and the name would make it
    // four.
    EXPECT_EQ(perkon.count('\t'), 2);
    EXPECT_EQ(perkon.count('\n'), 1);
}

// Ç in small form and € have a byte of their own in Windows-1254, E7 and 80, while Ж has none. It
// turns into exactly one question mark, so one character stays one byte and columns keep their
// width.
TEST(ScaleExportText, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(toAnsi(QStringLiteral("çay € Ж")), QByteArray("\xE7" "ay \x80 ?"));
}

TEST(CasSheet, HeadingsOneRowPerProductAndTheClosingEmptyRow)
{
    const QList<QStringList> rows = casSheetRows(shopProducts());
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("2.PLU No"), QStringLiteral("4.PLU Tipi"), QStringLiteral("11.ÜrünKodu"),
                                    QStringLiteral("10.İsim"), QStringLiteral("9.Grup No"), QStringLiteral("80.Etiket No"),
                                    QStringLiteral("15.Adt Birim No"), QStringLiteral("26.Sabit Fiyat Tipi"),
                                    QStringLiteral("6.Fiyat")}));
    const QString one = QStringLiteral("1");
    EXPECT_EQ(rows[1], (QStringList{one, one, QStringLiteral("00123"), QStringLiteral("BEYAZ PEYNİR"), one, one, one, one,
                                    QStringLiteral("1250")}));
    EXPECT_EQ(rows[2], (QStringList{QStringLiteral("2"), one, QStringLiteral("00200"),
                                    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHİJKLMN"), one, one, one, one,
                                    QStringLiteral("1234567")}));
    // All 15 letters stay, where the limit of 13 in digiSm300File ends the same name after Ç.
    EXPECT_EQ(rows[3][3], QStringLiteral("ŞİŞLİ IĞDIR ÇAY"));
    EXPECT_EQ(rows[3][8], QStringLiteral("550"));
    EXPECT_EQ(rows[4], QStringList(9, QString()));
}

TEST(CasWorkbook, ReadBackFromTheFileAsTextCellsWithTheEmptyLastRow)
{
    REQUIRE_TOOL("unzip");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cas.xlsx"));
    const QList<QStringList> rows = casSheetRows(shopProducts());
    ASSERT_EQ(writeCasWorkbook(path, QStringLiteral("Cas"), rows), QString());
    // Hidden files are listed too, so a temporary file left beside the workbook would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("cas.xlsx")});

    const test::XlsxSheet sheet = test::readFirstSheet(path);
    ASSERT_EQ(sheet.error, QString());
    EXPECT_EQ(sheet.sheetNames, QStringList{QStringLiteral("Cas")});
    ASSERT_EQ(sheet.lastRow(), 5);
    // The reader counts rows from 1 and casSheetRows from 0, hence r - 1. Cells count from 0, so
    // rows[2][8] below is the price of the first product.
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(sheet.rowTexts(r, 9), rows[r - 1]) << "row " << r;
    // The price cell: the text "1250", kept a text by the cell's text format, as a spreadsheet
    // program stores what was typed as '1250.
    const test::XlsxCell price = sheet.rows[2][8];
    EXPECT_EQ(price.value, QStringLiteral("1250"));
    // Type "s" is a string from the workbook's shared table, and 49 is the built-in text format of
    // xlsx. As a number, a product code such as 00123 would lose its zeros.
    EXPECT_EQ(price.type, QStringLiteral("s"));
    EXPECT_EQ(price.numFmtId, 49);
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(sheet.rows[2][c].type, QStringLiteral("s")) << "column " << c;
        EXPECT_EQ(sheet.rows[2][c].numFmtId, 49) << "column " << c;
    }
    // The closing row is there, with nine empty cells and nothing beyond.
    ASSERT_TRUE(sheet.rows.contains(5));
    EXPECT_EQ(sheet.rows[5].size(), 9);
    EXPECT_EQ(sheet.rowTexts(5, 9), QStringList(9, QString()));
}

// The older file is no workbook, so replacing it must not depend on reading it first.
TEST(CasWorkbook, ReplacesAnOlderFile)
{
    REQUIRE_TOOL("unzip");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cas.xlsx"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("not a workbook");
    old.close();
    ASSERT_EQ(writeCasWorkbook(path, QStringLiteral("Cas"), casSheetRows(shopProducts())), QString());
    EXPECT_EQ(test::readFirstSheet(path).rowTexts(1, 1), QStringList{QStringLiteral("2.PLU No")});
}

// Lowers the largest file this process may write, so that writing fails part-way exactly as on a
// full disk (EFBIG instead of ENOSPC), and restores it when done. Nothing else of this test
// program writes files meanwhile.
class FullDisk {
public:
    // SIGXFSZ has to be ignored before the limit drops: its default action ends the process at the
    // first write past the limit, while an ignored signal lets the write fail with an error that
    // can be reported. Only the soft limit is lowered, because an unprivileged process could not
    // raise the hard one again.
    explicit FullDisk(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lowered = m_old;
        lowered.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // The limit goes back while the signal is still ignored, so no write can meet the low limit
    // with the default action in force. Tests hold the object in an inner block, so this runs
    // before they write again.
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // False when setrlimit failed. Without the lower limit the writes would succeed and the tests
    // would blame the exporter.
    bool active() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

// An unreadable file gives "<missing>", so it cannot be mistaken for a file that is there but
// empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(ExportFile, FullDiskLeavesNeitherAHalfFileNorATemporaryOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ls2615e.txt"));
    QString reason;
    {
        // The limit applies to the size of a single file, so 16 KiB can reach the disk before the
        // 256 KiB write fails.
        FullDisk disk(16 * 1024);
        ASSERT_TRUE(disk.active());
        reason = saveExportFile(path, QByteArray(256 * 1024, 'x'));
    }
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // An earlier file stays whole when the new one cannot be written.
    ASSERT_EQ(saveExportFile(path, "old"), QString());
    {
        FullDisk disk(16 * 1024);
        reason = saveExportFile(path, QByteArray(256 * 1024, 'x'));
    }
    EXPECT_FALSE(reason.isEmpty());
    // The old text rules out writing straight into the target, and the listing below rules out a
    // leftover of the new file.
    EXPECT_EQ(readAll(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ls2615e.txt")});
}

TEST(ExportFile, CasWorkbookOnAFullDisk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cas.xlsx"));
    ScaleExportProducts many;
    // Each name gets its own number. Equal names would share one string and compress well, and the
    // zipped workbook might then fit into 4 KiB and be written without a failure.
    for (int i = 0; i < 3000; ++i) {
        many.push_back(product(u"2700001", u"Tartılı ürün", u"", "12.5", NonPluValueKind::Quantity));
        many.back().name += QString::number(i);
    }
    const QList<QStringList> rows = casSheetRows(many);
    QString reason;
    {
        FullDisk disk(4 * 1024);
        ASSERT_TRUE(disk.active());
        reason = writeCasWorkbook(path, QStringLiteral("Cas"), rows);
    }
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The folder in the way holds a subfolder, so it cannot be cleared as a file or as an empty
// folder. The listing asks for files only: the folder itself does not appear, and an empty list
// means that no temporary file stayed behind.
TEST(ExportFile, AFolderInTheWayIsReportedNotReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("digism80.ter"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("digism80.ter/inside")));
    EXPECT_FALSE(removeExportFile(path).isEmpty());
    EXPECT_FALSE(saveExportFile(path, "x").isEmpty());
    EXPECT_FALSE(writeCasWorkbook(path, QStringLiteral("Cas"), {{QStringLiteral("a")}}).isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("/inside")).isDir());

    // Removing a file that does not exist counts as success.
    EXPECT_EQ(removeExportFile(dir.filePath(QStringLiteral("never-there"))), QString());
}

// Blanks and line ends around the number are ignored. A number without a message, such as -4, 3 or
// -13, and an empty text give Kind::None. Whatever is not a number is an Error that quotes the
// content, and "-5 x" belongs there: a number at the start is not enough.
TEST(DigiTransfer, ResultCodesAndTheirMessages)
{
    using K = DigiResultMessage::Kind;
    struct Case {
        QByteArray retvals;
        K kind;
        const char16_t *text;
    };
    const Case cases[] = {
        {"0", K::Information, u"Terazi transfer işlemi tamamlanmıştır"},
        {"-1", K::Error, u"Giriş / Çıkış dosyası açılamıyor."},
        {"-2", K::Error, u"Giriş dosyası okunamadı."},
        {"-3", K::Error, u"Çıkış dosyasına yazılamadı."},
        {"-4", K::None, u""},
        {"-5", K::Error, u"Terazi ile bağlantı kurulamadı"},
        {"-6", K::Error, u"Teraziden veri alınamadı"},
        {"-7", K::Error, u"Teraziye veri gönderilemedi"},
        {"-8", K::Error, u"Terazi tarafından okuma hatası döndü"},
        {"-9", K::Error, u"Terazi tarafından yazma hatası döndü"},
        {"-10", K::Error, u"Terazi tarafından hiç kayıt yok mesajı döndü."},
        {"-11", K::Error, u"Terazi tarafından boş alan yok mesajı döndü"},
        {"-12", K::Error, u"Terazi tarafından tanımlanamayan hata mesajı döndü"},
        {"3", K::None, u""},
        {"-13", K::None, u""},
        {"", K::None, u""},
        {" \r\n", K::None, u""},
        {"  -5\r\n", K::Error, u"Terazi ile bağlantı kurulamadı"},
        {"\t0\n", K::Information, u"Terazi transfer işlemi tamamlanmıştır"},
        {"-5 x", K::Error, u"Terazi transfer sonucu (retvals) okunamadı: -5 x"},
        {"OK", K::Error, u"Terazi transfer sonucu (retvals) okunamadı: OK"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.retvals.toStdString());
        const DigiResultMessage m = digiRetvalsMessage(c.retvals);
        EXPECT_EQ(m.kind, c.kind);
        EXPECT_EQ(m.text, QString::fromUtf16(c.text));
    }
}

// The steps build on one another, so their order matters. The given name wins if it can be
// executed, then the name without .exe, and if neither can, the given name comes back although no
// such file exists.
TEST(DigiTransfer, ProgramFoundWithOrWithoutExe)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    // Leaving out ExeOwner is what makes a file count as not runnable. A second call with the same
    // name rewrites the file and changes its permissions. A failed ASSERT here leaves only the
    // lambda, not the test.
    auto make = [&](const char *name, bool executable) {
        QFile f(d.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                    : QFile::ReadOwner | QFile::WriteOwner);
    };
    const QString gtcp = QStringLiteral("GTCP80.exe");
    EXPECT_EQ(transferProgramPath(dir.path(), gtcp), d.filePath(gtcp)); // missing: the documented name
    make("GTCP80", true);
    EXPECT_EQ(transferProgramPath(dir.path(), gtcp), d.filePath(QStringLiteral("GTCP80")));
    make("GTCP80.exe", false); // a Windows program this system cannot run: the wrapper is used
    EXPECT_EQ(transferProgramPath(dir.path(), gtcp), d.filePath(QStringLiteral("GTCP80")));
    make("GTCP80.exe", true);
    EXPECT_EQ(transferProgramPath(dir.path(), gtcp), d.filePath(gtcp));
    EXPECT_EQ(digiPortFileName(QStringLiteral("1")), QStringLiteral("sm1f25.dat"));
}

} // namespace
} // namespace zelvio::devices
