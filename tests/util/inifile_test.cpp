/*
 * Checks the reading and writing of ini files through load_inifile and save_inifile, with the
 * file's raw bytes as the measure. Tests either put bytes on disk and read single values back, or
 * save values and compare the whole file. Reading answers "-1" for what is missing or empty,
 * unless a default is given for a missing key. Saving changes one key and must leave the other
 * lines, their order and the encoding as they were, with CRLF line ends.
 */
#include "util/inifile.h"
#include "util/errors.h"

#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zelvio::util {
namespace {

QByteArray cp1254(const QString &text)
{
    QStringEncoder encode("windows-1254");
    return encode(text);
}

class IniFileTest : public ::testing::Test {
protected:
    // Only names the file. Each test gets a new fixture and folder, so the file is missing until
    // writeRaw or save_inifile creates it.
    QString path() const { return dir.filePath(QStringLiteral("Parametreler.ini")); }

    void writeRaw(const QByteArray &bytes) const
    {
        // Opened without the Text flag, so line ends reach the disk as given on every platform.
        // The file is closed on return, before the code under test opens it.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray readRaw() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

// The same key stands in three places, and [genel] repeats the first section in other letter case.
// Names match in any case, so a lookup of Genel/Firma has two candidates, and the expected value
// shows that the first one wins.
const QByteArray sampleFile = cp1254(QStringLiteral(
    "[Genel]\r\n"
    "Firma=Çiçek Şarküteri\r\n"
    "Bos=\r\n"
    "  Bosluklu  =  değer  \r\n"
    "; Yorum=gizli\r\n"
    "\r\n"
    "[Terazi]\r\n"
    "Port=Com3\r\n"
    "Firma=ikinci bölüm\r\n"
    "[genel]\r\n"
    "Firma=tekrar eden bölüm\r\n"));

struct LoadCase {
    // Used as the test name, so it must be unique and hold only letters, digits and underscores.
    const char *name;
    QString section;
    QString key;
    QString expected;
};

class IniLoadTest : public IniFileTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(IniLoadTest, ReadsValueOrMinusOne)
{
    writeRaw(sampleFile);
    const LoadCase &c = GetParam();
    EXPECT_EQ(load_inifile(path(), c.section, c.key), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniLoadTest, ::testing::Values(
    LoadCase{"TurkishValue", "Genel", "Firma", QStringLiteral("Çiçek Şarküteri")},
    LoadCase{"CaseInsensitiveNames", "GENEL", "firma", QStringLiteral("Çiçek Şarküteri")},
    LoadCase{"KeyOfOtherSection", "Terazi", "Firma", QStringLiteral("ikinci bölüm")},
    LoadCase{"SpacesAroundKeyAndValue", "Genel", "Bosluklu", QStringLiteral("değer")},
    LoadCase{"EmptyValue", "Genel", "Bos", QStringLiteral("-1")},
    LoadCase{"MissingKey", "Genel", "Port", QStringLiteral("-1")},
    LoadCase{"MissingSection", "Yok", "Firma", QStringLiteral("-1")},
    LoadCase{"CommentIsNotAKey", "Genel", "; Yorum", QStringLiteral("-1")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(IniFileTest, MissingFileReadsMinusOneOrDefault)
{
    EXPECT_EQ(load_inifile(path(), "Split", "Width"), "-1");
    // The fourth argument is returned in place of "-1" when the key cannot be found, here because
    // there is no file.
    EXPECT_EQ(load_inifile(path(), "Split", "Width", "640"), "640");
    EXPECT_FALSE(QFile::exists(path())) << "reading must not create the file";
}

TEST_F(IniFileTest, DefaultOnlyForMissingKeyAndEmptyValueStaysMinusOne)
{
    writeRaw("[Split]\r\nWidth=\r\n");
    // The key exists, so the default does not apply, and its empty value reads as "-1".
    EXPECT_EQ(load_inifile(path(), "Split", "Width", "640"), "-1");
    EXPECT_EQ(load_inifile(path(), "Split", "Height", "480"), "480");
    // An empty default counts as no default.
    EXPECT_EQ(load_inifile(path(), "Split", "Height", ""), "-1");
}

TEST_F(IniFileTest, SaveCreatesFileInWindows1254WithCrLf)
{
    save_inifile(path(), "Ayarlar", "Başlık", "İŞ SONU ığü");
    EXPECT_EQ(readRaw(), cp1254(QStringLiteral("[Ayarlar]\r\nBaşlık=İŞ SONU ığü\r\n")));
    // Spells out the bytes, so the check does not rest on the same encoder for both sides: ş is
    // FE, ı is FD and İ is DD in Windows-1254.
    EXPECT_EQ(readRaw(), QByteArray("[Ayarlar]\r\nBa\xFEl\xFDk=\xDD\xDE SONU \xFD\xF0\xFC\r\n"));
    // Case is ignored for Turkish letters too: the Ş asked for finds the ş in the file.
    EXPECT_EQ(load_inifile(path(), "ayarlar", "BAŞlık"), "İŞ SONU ığü");
}

TEST_F(IniFileTest, SaveKeepsOtherSectionsKeysAndOrder)
{
    writeRaw("; ayarlar\r\n[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");

    // The key is rewritten with the spelling passed in, so y=2 becomes Y=20, while the section
    // line stays [A].
    save_inifile(path(), "a", "Y", "20");   // replace, whatever the case of the names
    save_inifile(path(), "A", "w", "4");    // new key goes to the end of its section, before the gap
    save_inifile(path(), "C", "k", "yeni"); // new section at the end
    save_inifile(path(), "B", "z", "");     // an empty value is written and reads as "-1"

    EXPECT_EQ(readRaw(), QByteArray("; ayarlar\r\n[A]\r\nx=1\r\nY=20\r\nw=4\r\n\r\n[B]\r\nz=\r\n[C]\r\nk=yeni\r\n"));
    EXPECT_EQ(load_inifile(path(), "B", "z"), "-1");
}

TEST_F(IniFileTest, LineBreakInValueCannotAddKeysOrSections)
{
    save_inifile(path(), "S", "Ad", "a\r\n[Yetki]\nAdmin=1");
    EXPECT_EQ(load_inifile(path(), "Yetki", "Admin"), "-1");
    // Each line break becomes one space, with CRLF counted as a single break, so the whole text
    // stays in the value of Ad.
    EXPECT_EQ(load_inifile(path(), "S", "Ad"), "a [Yetki] Admin=1");
}

TEST_F(IniFileTest, LfOnlyFileIsReadAndRewrittenWithCrLf)
{
    writeRaw("[S]\nk=1\n");
    EXPECT_EQ(load_inifile(path(), "S", "k"), "1");
    // Replacing one key rewrites the whole file, which is why the section line also ends in CRLF
    // afterwards.
    save_inifile(path(), "S", "k", "2");
    EXPECT_EQ(readRaw(), QByteArray("[S]\r\nk=2\r\n"));
}

// A text editor's "save as UTF-8/Unicode" puts a byte-order mark before the first section; the
// section must still be found, Turkish letters read right, and a rewrite keep the editor's encoding.
struct MarkedCase {
    const char *name;
    QByteArray mark;
    QStringEncoder::Encoding encoding;
};

class MarkedIniFile : public IniFileTest, public ::testing::WithParamInterface<MarkedCase> {};

TEST_P(MarkedIniFile, FirstSectionIsReadAndTheEncodingIsKept)
{
    const MarkedCase &c = GetParam();
    // QStringEncoder writes no byte-order mark by default, so the mark is put in front by hand.
    // Its encoding must match the one chosen here.
    QStringEncoder encode(c.encoding);
    writeRaw(c.mark + QByteArray(encode(QStringLiteral("[Baglanti]\r\nMod=1\r\nFirma=Işık Gıda\r\n"))));

    EXPECT_EQ(load_inifile(path(), "Baglanti", "Mod"), "1");
    EXPECT_EQ(load_inifile(path(), "Baglanti", "Firma"), QStringLiteral("Işık Gıda"));

    save_inifile(path(), "Baglanti", "Sunucu", QStringLiteral("Çarşı"));
    // An encoder can carry state from one call to the next, so the expected text gets a fresh one.
    QStringEncoder again(c.encoding);
    EXPECT_EQ(readRaw(), c.mark + QByteArray(again(QStringLiteral("[Baglanti]\r\nMod=1\r\nFirma=Işık Gıda\r\nSunucu=Çarşı\r\n"))));
}

INSTANTIATE_TEST_SUITE_P(Marks, MarkedIniFile,
                         ::testing::Values(MarkedCase{"Utf8", "\xEF\xBB\xBF", QStringEncoder::Utf8},
                                           MarkedCase{"Utf16LE", "\xFF\xFE", QStringEncoder::Utf16LE},
                                           MarkedCase{"Utf16BE", "\xFE\xFF", QStringEncoder::Utf16BE}),
                         [](const ::testing::TestParamInfo<MarkedCase> &i) { return std::string(i.param.name); });

TEST_F(IniFileTest, UnwritableFileThrows)
{
    // The parent folders do not exist and saving does not create them, so the error must reach the
    // caller.
    const QString inMissingFolder = dir.filePath(QStringLiteral("yok/klasor/a.ini"));
    EXPECT_THROW(save_inifile(inMissingFolder, "S", "k", "v"), FileError);
}

} // namespace
} // namespace zelvio::util
