/*
 * Runs the Digi, Perkon and CAS exports against a test database and a temporary program folder,
 * and checks the files, the messages and the programs started. A test fills the tables, scripts
 * the answer to the port question, runs an export and reads the folder back. The Digi path is the
 * long one: digism80.ter is written, GTCP80 turns it into tcp.dat, a copy named after the port
 * goes to the sender, and the content of retvals chooses the message. The scripts leave logs and
 * copies behind, which show what ran and with which input.
 */
#include "devices/cas_sheet.h"
#include "devices/digi_sm300_file.h"
#include "devices/perkon_ls2_file.h"
#include "devices/scale_export_commands.h"
#include "devices/scale_export_messages.h"
#include "devices/scale_export_query.h"
#include "platform/qt_program_runner.h"
#include "platform/recording_program_runner.h"
#include "util/inifile.h"

#include "db_test.h"
#include "required_tools.h"
#include "xlsx_test_reader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace zelvio::devices {
namespace {

using Shown = test::ScriptedPrompter::Shown;

QString text(const char16_t *t)
{
    return QString::fromUtf16(t);
}

// The scale exports against a real database, with stand-ins for the Digi transfer programs: small
// shell scripts in a temporary program folder that do what the real tools do with the files
// ("GTCP80" turns digism80.ter into tcp.dat, "tcpsm300.exe" sends sm<port>f25.dat and leaves
// "retvals"), and write down how they were started.
class ScaleExportDbTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with an
        // unusable folder.
        ASSERT_TRUE(m_folder.isValid());
        dir = QDir(m_folder.path());
    }

    // Defines one two-digit prefix, with `kind` being "Fiyat" or "Miktar" in these tests. The
    // prefix and a code of five digits make up the seven-digit barcodes used below, for example 27
    // and 00123 in 2700123.
    void define(const char *prefix, const char16_t *kind)
    {
        db().exec(QStringLiteral("insert into nonplu_setup (NPLU_NO, NPLU_BARKODTIP, NPLU_PLUBOYUT, NPLU_FMBOYUT, "
                                 "NPLU_FMTURU, NPLU_KONTROL_HANESI, NPLU_ONDALIKBOYUT) "
                                 "values (:NO, 'EAN-13', 5, 5, :KIND, 0, 3)"),
                  {{QStringLiteral("NO"), QString::fromLatin1(prefix)}, {QStringLiteral("KIND"), text(kind)}});
    }

    // `price` in the database's own number form, so the test data is exact.
    void addWeighed(const char *barcode, const char16_t *name, const char *price, const char16_t *code = u"")
    {
        // Each row gets the type NONPLU and the unit KG; whether it is exported then depends on a
        // definition for its prefix.
        db().exec(QStringLiteral("insert into urunler (URUN_BARKOD, BARKOD_TIP, URUN_TANIM, URUN_BIRIM, "
                                 "URUN_SATISFIYAT, URUN_OZELKOD) values (:B, 'NONPLU', :T, 'KG', :F, :O)"),
                  {{QStringLiteral("B"), QString::fromLatin1(barcode)},
                   {QStringLiteral("T"), text(name)},
                   {QStringLiteral("F"), QString::fromLatin1(price)},
                   {QStringLiteral("O"), text(code)}});
    }

    // Two prefixes, entered out of order, among products that are not weighed ones: an ordinary
    // EAN-13 and a code under prefix 25, which has no definition.
    void addShop()
    {
        // The insertion order differs from the sorted one, so the two export orders can be told
        // apart. Catalogue order is 2800002, 2700123, 2700099, 2800001; by prefix and barcode it
        // is 2700099, 2700123, 2800001, 2800002.
        define("28", u"Fiyat");
        define("27", u"Miktar");
        addWeighed("2800002", u"Kuşbaşı", "389.9");
        addWeighed("2700123", u"Beyaz peynir", "12.5", u"ozel");
        addProduct(QStringLiteral("8690000000017"), QStringLiteral("Ekmek"), 10);
        addWeighed("2500001", u"Tanımsız önek", "1");
        addWeighed("2700099", u"Süt", "5.5");
        addWeighed("2800001", u"Dana kıyma", "12345.67");
    }

    // Replaces a script of the same name, so a test can change the behaviour of a program between
    // two runs. The file is closed before it is made executable, so the text has left QFile's
    // buffer by the time a runner starts it.
    void writeScript(const QString &name, const QString &body)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("#!/bin/sh\n" + body.toUtf8() + "\n");
        f.close();
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // `extra` runs before tcp.dat is written, which lets a test delay the conversion.
    void converter(const QString &extra = QString())
    {
        // The log holds the working folder, the number of parameters and the first one. The word
        // "converted:" in front of the copied input makes the output differ from digism80.ter, so
        // later checks can tell which of the two was passed on.
        writeScript(QStringLiteral("GTCP80"),
                    QStringLiteral("echo \"$(pwd -P)|$#|$1\" > gtcp80.log\n") + extra
                        + QStringLiteral("\n{ printf 'converted:'; cat \"$1\"; } > tcp.dat"));
    }
    // `retvals`: the shell command that leaves the result, or empty for a sender that leaves none.
    void sender(const QString &retvals)
    {
        // The second parameter is the port and selects the file to copy. sent.dat therefore shows
        // what lay under that name at the moment the sender ran.
        writeScript(QStringLiteral("tcpsm300.exe"),
                    QStringLiteral("echo \"$(pwd -P)|$#|$1|$2\" > tcpsm300.log\ncp \"sm$2f25.dat\" sent.dat\n") + retvals);
    }

    QByteArray file(const QString &name) const
    {
        QFile f(dir.filePath(name));
        // The marker keeps a missing file distinct from an empty one, and shows up in the failure
        // text of a comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    bool exists(const char *name) const { return QFile::exists(dir.filePath(QString::fromLatin1(name))); }
    QString ini() const { return parametersIniPath(dir.path()); }
    // The scripts log `pwd -P`, which resolves symbolic links, so the expected folder has to be
    // resolved as well.
    QString canonical() const { return QDir(dir.path()).canonicalPath(); }

    // An empty optional stands for a cancelled question. Each call queues one answer, and the
    // messages add up until the test clears the prompter.
    void runDigi(const std::optional<QString> &port = QStringLiteral("7"))
    {
        prompter.inputs.push_back(port);
        // The runner shares the prompter, so its own start failures land in the same list as the
        // messages of the export.
        platform::QtProgramRunner runner(&prompter);
        exportDigiSm300(db(), dir.path(), prompter, runner);
    }
    // What was shown after the port question.
    std::vector<Shown> afterQuestion() const
    {
        std::vector<Shown> out;
        bool asked = false;
        for (const Shown &s : prompter.shown) {
            if (asked)
                out.push_back(s);
            // Updated after the check above, so the question itself is left out and copying starts
            // with the box that follows it.
            asked = asked || s.kind == Shown::Input;
        }
        return out;
    }

    QDir dir;

private:
    // Owns the folder and deletes it with its contents when the fixture goes away; `dir` merely
    // holds the path.
    QTemporaryDir m_folder;
};

// A template because it is given both the prompter's own list and the vector from afterQuestion.
// Each box becomes its kind as a number, a colon and its text.
template <class Boxes>
std::string kinds(const Boxes &shown)
{
    std::string out;
    for (const Shown &s : shown)
        out += std::to_string(int(s.kind)) + ":" + s.text.toStdString() + "; ";
    return out;
}

TEST_F(ScaleExportDbTest, NoWeighedProductOrNoDefinitionWritesNothing)
{
    addWeighed("2700123", u"Beyaz peynir", "12.5"); // weighed by its look, but no definition yet
    addProduct(QStringLiteral("8690000000017"));
    // The first round has a product under 27 and no definition, the second a definition for 28
    // that matches no product. Both must end the same way in the three exports.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "no definition" : "definition without products");
        if (round == 1)
            define("28", u"Miktar");
        platform::RecordingProgramRunner runner;
        for (auto run : std::initializer_list<std::function<void()>>{
                 [&] { exportDigiSm300(db(), dir.path(), prompter, runner); },
                 [&] { exportPerkonLs2(db(), dir.path(), prompter); },
                 [&] { exportCas(db(), dir.path(), prompter); }}) {
            prompter.clear();
            run();
            // A single box also means that the Digi export gives up before it asks for the port.
            ASSERT_EQ(prompter.shown.size(), 1u) << kinds(prompter.shown);
            EXPECT_EQ(prompter.shown[0].kind, Shown::Error);
            EXPECT_EQ(prompter.shown[0].text, text(kNoScaleProductMessage));
        }
        EXPECT_TRUE(runner.calls.empty());
        // Hidden files are listed too, so a temporary file left under a dot name would be noticed.
        EXPECT_TRUE(dir.entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST_F(ScaleExportDbTest, DigiWritesTheFileInPrefixThenBarcodeOrderAndHandsItOver)
{
    addShop();
    // Stored beforehand so that the question must offer 3, while the answer below replaces it with
    // 7.
    util::save_inifile(ini(), QStringLiteral("Terazi"), QStringLiteral("teraziPortNo"), QStringLiteral("3"));
    converter();
    sender(QStringLiteral("printf '%s' 0 > retvals"));
    // The blanks around the number must be gone in the sender's parameter, the file name and the
    // stored setting.
    runDigi(QStringLiteral(" 7 "));

    ASSERT_FALSE(prompter.shown.empty());
    const Shown &question = prompter.shown[0];
    EXPECT_EQ(question.kind, Shown::Input);
    EXPECT_EQ(question.caption, QStringLiteral("Kavrena"));
    EXPECT_EQ(question.text, QStringLiteral("Terazi Port No"));
    EXPECT_EQ(question.value, QStringLiteral("3"));
    const std::vector<Shown> after = afterQuestion();
    ASSERT_EQ(after.size(), 1u) << kinds(prompter.shown);
    EXPECT_EQ(after[0].kind, Shown::Normal);
    EXPECT_EQ(after[0].text, QStringLiteral("Terazi transfer işlemi tamamlanmıştır"));

    const QByteArray written = file(QStringLiteral("digism80.ter"));
    QList<QByteArray> firstLines;
    for (const QByteArray &line : written.split('\n')) {
        // Picks the line that opens each product's record. Splitting at the line feed leaves the
        // carriage return at the end of each expected text.
        if (line.startsWith("WHFA"))
            firstLines << line;
    }
    ASSERT_EQ(firstLines.size(), 4) << written.toStdString();
    // The number after WHFA counts the records, and B holds the price in hundredths: 5.5 becomes
    // 550. The F field starts with the barcode and ends in 1 under prefix 27, defined as Miktar,
    // and in 2 under 28, defined as Fiyat.
    EXPECT_EQ(firstLines[0], "WHFA000001\tB550\tC17\tE5\tF27000990000001\tG997\tH000\tK000\tQ7400\t\r");
    EXPECT_EQ(firstLines[1], "WHFA000002\tB1250\tC17\tE5\tF27001230000001\tG997\tH000\tK000\tQ7400\t\r");
    // The price 12345.67 is expected as 1234570, which is 12345.7 times one hundred; the CAS sheet
    // has 1234567 for the same product.
    EXPECT_EQ(firstLines[2], "WHFA000003\tB1234570\tC17\tE5\tF28000010000002\tG997\tH000\tK000\tQ7400\t\r");
    EXPECT_EQ(firstLines[3], "WHFA000004\tB38990\tC17\tE5\tF28000020000002\tG997\tH000\tK000\tQ7400\t\r");
    // Covers the remaining lines of each record by building the file again from the same query in
    // the same order.
    EXPECT_EQ(written,
              digiSm300File(readScaleExportProducts(db(), ScaleExportOrder::ByPrefixAndBarcode)));
    // The name "Süt" is written in capitals and in a single-byte Turkish encoding, where Ü is the
    // byte DC.
    EXPECT_TRUE(written.contains("\tDS\xDCT\t"));

    // Both programs ran in the program folder with the bare parameters; the sender got the copy of
    // the converter's output under the port's name.
    EXPECT_EQ(file(QStringLiteral("gtcp80.log")), (canonical() + QStringLiteral("|1|digism80.ter\n")).toUtf8());
    EXPECT_EQ(file(QStringLiteral("tcpsm300.log")), (canonical() + QStringLiteral("|2|f25|7\n")).toUtf8());
    // The "converted:" prefix proves that the sender received the converter's output and not the
    // file written by the export.
    EXPECT_EQ(file(QStringLiteral("sent.dat")), "converted:" + written);
    EXPECT_EQ(file(QStringLiteral("sm7f25.dat")), "converted:" + written);
    EXPECT_EQ(util::load_inifile(ini(), QStringLiteral("Terazi"), QStringLiteral("teraziPortNo")), QStringLiteral("7"));
}

TEST_F(ScaleExportDbTest, DigiShowsTheMessageOfEachResultCode)
{
    addShop();
    converter();
    struct Case {
        const char *retvals; // shell command run by the sender
        Shown::Kind kind;
        const char16_t *text; // nullptr: nothing is shown
    };
    // The codes -4 and 3 and an empty retvals show nothing, yet a sender that leaves no retvals
    // counts as completed. That last case follows one that left an empty file, so it passes only
    // if the old retvals is removed before the sender runs.
    const Case cases[] = {
        {"printf '%s' 0", Shown::Normal, u"Terazi transfer işlemi tamamlanmıştır"},
        {"printf '%s' -1", Shown::Error, u"Giriş / Çıkış dosyası açılamıyor."},
        {"printf '%s' -2", Shown::Error, u"Giriş dosyası okunamadı."},
        {"printf '%s' -3", Shown::Error, u"Çıkış dosyasına yazılamadı."},
        {"printf '%s' -4", Shown::Error, nullptr},
        {"printf '%s' -5", Shown::Error, u"Terazi ile bağlantı kurulamadı"},
        {"printf '%s' -6", Shown::Error, u"Teraziden veri alınamadı"},
        {"printf '%s' -7", Shown::Error, u"Teraziye veri gönderilemedi"},
        {"printf '%s' -8", Shown::Error, u"Terazi tarafından okuma hatası döndü"},
        {"printf '%s' -9", Shown::Error, u"Terazi tarafından yazma hatası döndü"},
        {"printf '%s' -10", Shown::Error, u"Terazi tarafından hiç kayıt yok mesajı döndü."},
        {"printf '%s' -11", Shown::Error, u"Terazi tarafından boş alan yok mesajı döndü"},
        {"printf '%s' -12", Shown::Error, u"Terazi tarafından tanımlanamayan hata mesajı döndü"},
        {"printf '%s' 3", Shown::Error, nullptr},
        {"printf ' %s\\r\\n' -6", Shown::Error, u"Teraziden veri alınamadı"}, // blanks and CR LF around it
        {": ", Shown::Error, nullptr},                                      // an empty retvals
        {"", Shown::Normal, u"Terazi transfer işlemi tamamlanmıştır"},     // no retvals at all
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.retvals);
        const QString command = QString::fromLatin1(c.retvals);
        // The command ":" with the redirection creates an empty file, whereas an empty command
        // adds no line to the script and so creates none.
        sender(command.isEmpty() ? QString() : command + QStringLiteral(" > retvals"));
        prompter.clear();
        runDigi();
        const std::vector<Shown> after = afterQuestion();
        if (!c.text) {
            EXPECT_TRUE(after.empty()) << kinds(after);
            continue;
        }
        ASSERT_EQ(after.size(), 1u) << kinds(after);
        EXPECT_EQ(after[0].kind, c.kind);
        EXPECT_EQ(after[0].text, text(c.text));
    }
}

TEST_F(ScaleExportDbTest, DigiPortPresetIsZeroUntilOneWasGiven)
{
    addShop();
    converter();
    sender(QString());
    // With no stored setting the question offers 0. This run stores its answer, and the second run
    // must offer it.
    runDigi(QStringLiteral("2"));
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown[0].value, QStringLiteral("0"));
    // Without this, shown[0] would still be the question of the first run.
    prompter.clear();
    runDigi(QStringLiteral("2"));
    EXPECT_EQ(prompter.shown[0].value, QStringLiteral("2"));
    EXPECT_TRUE(exists("sm2f25.dat"));
}

TEST_F(ScaleExportDbTest, NoTcpDatMeansTheScaleIsNotContacted)
{
    addShop();
    // A converter that writes nothing, with the results of an earlier run still lying there: they
    // must not be taken for this run's.
    writeScript(QStringLiteral("GTCP80"), QStringLiteral("echo ran > gtcp80.log"));
    // This sender would report success, so a wrongly continued transfer would show up as the
    // completed message.
    sender(QStringLiteral("printf '%s' 0 > retvals"));
    // The old tcp.dat is the critical one: if it survived, it would pass for the output of a
    // converter that wrote nothing.
    for (const char *stale : {"tcp.dat", "retvals", "sm7f25.dat", "error"}) {
        QFile f(dir.filePath(QString::fromLatin1(stale)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    runDigi();
    const std::vector<Shown> after = afterQuestion();
    ASSERT_EQ(after.size(), 1u) << kinds(after);
    EXPECT_EQ(after[0].kind, Shown::Error);
    EXPECT_EQ(after[0].text, QStringLiteral("GTCP80.exe TCP.dat dosyasını oluşturamadı"));
    // The two logs show how far the run got: the converter was started, the sender was not.
    EXPECT_TRUE(exists("gtcp80.log"));
    EXPECT_FALSE(exists("tcpsm300.log"));
    for (const char *gone : {"tcp.dat", "retvals", "sm7f25.dat", "error"})
        EXPECT_FALSE(exists(gone)) << gone;
    // The product file stays in the folder after the failed conversion.
    EXPECT_TRUE(exists("digism80.ter"));
}

TEST_F(ScaleExportDbTest, AProgramThatCannotStartIsReportedAndTheFileChecksFollow)
{
    addShop();
    // No converter at all: the runner says why it could not start, then the missing tcp.dat ends
    // the transfer.
    sender(QStringLiteral("printf '%s' 0 > retvals"));
    runDigi();
    std::vector<Shown> after = afterQuestion();
    ASSERT_EQ(after.size(), 2u) << kinds(after);
    EXPECT_EQ(after[0].kind, Shown::Error);
    // The wording comes from the runner, so the test asks just for some text.
    EXPECT_FALSE(after[0].text.isEmpty());
    EXPECT_EQ(after[1].text, QStringLiteral("GTCP80.exe TCP.dat dosyasını oluşturamadı"));
    EXPECT_FALSE(exists("tcpsm300.log"));

    // A converter but no sender: its failure to start is reported, and nothing claims the
    // transfer was completed.
    converter();
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("tcpsm300.exe"))));
    prompter.clear();
    runDigi();
    after = afterQuestion();
    // One box is the point here: retvals is missing as well, which after a sender that did run
    // would mean completed, but the failed start must not lead to that message.
    ASSERT_EQ(after.size(), 1u) << kinds(after);
    EXPECT_EQ(after[0].kind, Shown::Error);
    EXPECT_NE(after[0].text, QStringLiteral("Terazi transfer işlemi tamamlanmıştır"));
    // The copy under the port's name is made before the sender is started, so it exists although
    // the start failed.
    EXPECT_TRUE(exists("sm7f25.dat"));
}

TEST_F(ScaleExportDbTest, CancellingThePortQuestionWritesAndRunsNothing)
{
    addShop();
    util::save_inifile(ini(), QStringLiteral("Terazi"), QStringLiteral("teraziPortNo"), QStringLiteral("3"));
    // These are names the export writes or clears in a full run, so untouched content shows that
    // it stopped before both steps.
    for (const char *earlier : {"digism80.ter", "error", "sm3f25.dat"}) {
        QFile f(dir.filePath(QString::fromLatin1(earlier)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    const QByteArray iniBefore = file(QStringLiteral("Parametreler.ini"));
    const QStringList filesBefore = dir.entryList(QDir::Files | QDir::Hidden);

    // The port becomes part of the file name sm<port>f25.dat, so an answer with path characters
    // must be refused, as must an empty one.
    for (const std::optional<QString> &answer : {std::optional<QString>(), std::optional<QString>(QStringLiteral("1/../x")),
                                                 std::optional<QString>(QStringLiteral(""))}) {
        SCOPED_TRACE(answer ? answer->toStdString() : "cancelled");
        prompter.clear();
        prompter.inputs.push_back(answer);
        platform::RecordingProgramRunner runner;
        exportDigiSm300(db(), dir.path(), prompter, runner);
        EXPECT_TRUE(runner.calls.empty());
        EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden), filesBefore);
        EXPECT_EQ(file(QStringLiteral("digism80.ter")), "earlier");
        // A refused answer must not replace the stored port 3 either.
        EXPECT_EQ(file(QStringLiteral("Parametreler.ini")), iniBefore);
        const std::vector<Shown> after = afterQuestion();
        // Cancelling ends silently; a refused answer is explained with one message.
        if (!answer) {
            EXPECT_TRUE(after.empty()) << kinds(after);
        } else {
            ASSERT_EQ(after.size(), 1u) << kinds(after);
            EXPECT_EQ(after[0].text, text(kBadPortMessage));
        }
    }
}

TEST_F(ScaleExportDbTest, DigiFileThatCannotBeWrittenStopsBeforeAnyProgram)
{
    addShop();
    // A folder with something in it takes the place of the file. Removing it as a file fails
    // whatever the user's permissions are, so the test does not depend on the account it runs
    // under.
    ASSERT_TRUE(dir.mkpath(QStringLiteral("digism80.ter/inside")));
    prompter.inputs.push_back(QStringLiteral("1"));
    platform::RecordingProgramRunner runner;
    exportDigiSm300(db(), dir.path(), prompter, runner);
    EXPECT_TRUE(runner.calls.empty());
    const std::vector<Shown> after = afterQuestion();
    ASSERT_EQ(after.size(), 1u) << kinds(after);
    EXPECT_EQ(after[0].kind, Shown::Error);
    EXPECT_TRUE(after[0].text.startsWith(QStringLiteral("digism80.ter dosyası silinemedi."))) << after[0].text.toStdString();
    // The listing covers files and not folders, so the obstacle itself does not count.
    EXPECT_TRUE(dir.entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ScaleExportDbTest, TheWindowKeepsWorkingWhileATransferProgramRuns)
{
    addShop();
    // The converter sleeps for 0.4 seconds while a timer is due every 20 ms, which allows about 20
    // ticks. Asking for 5 leaves room for a slow machine, but still fails if waiting for the
    // program blocks the event loop.
    converter(QStringLiteral("sleep 0.4"));
    sender(QString());
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    runDigi();
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(prompter.last(), QStringLiteral("Terazi transfer işlemi tamamlanmıştır"));
}

TEST_F(ScaleExportDbTest, PerkonFileInCatalogueOrder)
{
    addShop();
    exportPerkonLs2(db(), dir.path(), prompter);
    ASSERT_EQ(prompter.shown.size(), 1u) << kinds(prompter.shown);
    EXPECT_EQ(prompter.shown[0].kind, Shown::Normal);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("LS 2615E (Perkon) Terazi için ls2615e.txt adından ürün dosyası oluşturuldu."));
    const QByteArray written = file(QStringLiteral("ls2615e.txt"));
    EXPECT_EQ(written, perkonLs2File(readScaleExportProducts(db(), ScaleExportOrder::InCatalogueOrder)));
    const QList<QByteArray> lines = written.split('\n');
    // Four products, plus the empty piece that split returns after the last line feed.
    ASSERT_EQ(lines.size(), 5);
    // The literal is split after DE because B and A are hex digits and would be read as part of
    // the escape.
    EXPECT_TRUE(lines[0].startsWith("2800002\tKU\xDE" "BA\xDEI\t"));
    // The blanks after the tab fill the name up to 40 characters, 37 for the 3 of this name, and
    // then align the price to 7 characters, 3 for "5,50".
    EXPECT_EQ(lines[2], "2700099\tS\xDCT\t" + QByteArray(37 + 3, ' ') + "5,50\r");
    // Here 30 blanks complete the 10 characters of the name, and the 9 characters of the price
    // already exceed the width of 7, so no blanks are added and nothing is cut.
    EXPECT_EQ(lines[3], "2800001\tDANA KIYMA\t" + QByteArray(30, ' ') + "12.345,67\r"); // a longer price in full
}

TEST_F(ScaleExportDbTest, CasSheetReplacesTheOldFile)
{
    REQUIRE_TOOL("unzip");
    addShop();
    QFile old(dir.filePath(QStringLiteral("cas.xlsx")));
    // The old content is no workbook, so reading a sheet from the file later proves that it was
    // replaced.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();
    exportCas(db(), dir.path(), prompter);
    ASSERT_EQ(prompter.shown.size(), 1u) << kinds(prompter.shown);
    EXPECT_EQ(prompter.shown[0].kind, Shown::Normal);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Cas Terazi için cas.xlsx adından ürün dosyası oluşturuldu."));

    const test::XlsxSheet sheet = test::readFirstSheet(dir.filePath(QStringLiteral("cas.xlsx")));
    ASSERT_EQ(sheet.error, QString());
    EXPECT_EQ(sheet.sheetNames, QStringList{QStringLiteral("Cas")});
    // The four products take rows 2 to 5, and the last row of the sheet, row 6, is blank.
    ASSERT_EQ(sheet.lastRow(), 6);
    const QString one = QStringLiteral("1");
    // Products stand in prefix and barcode order. The third column is the code without its prefix,
    // 00099 from 2700099, and the ninth is the price in hundredths, 550 for 5.5.
    EXPECT_EQ(sheet.rowTexts(2, 9), (QStringList{one, one, QStringLiteral("00099"), QStringLiteral("SÜT"), one, one, one,
                                                 one, QStringLiteral("550")}));
    EXPECT_EQ(sheet.rowTexts(4, 9), (QStringList{QStringLiteral("3"), one, QStringLiteral("00001"),
                                                 QStringLiteral("DANA KIYMA"), one, one, one, one, QStringLiteral("1234567")}));
    EXPECT_EQ(sheet.rowTexts(6, 9), QStringList(9, QString()));
    // The listing includes hidden files, so no temporary file may remain beside the finished
    // workbook.
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("cas.xlsx")});
}

} // namespace
} // namespace zelvio::devices
