/*
 * Pins the on-disk form of the flag list from three sides: the exact bytes formatFlagFile writes,
 * the line forms parseFlagFile accepts, and what loadFlagFile does with a file it finds.
 * Formatting and parsing are checked in memory, with the built-in FlagList and a fixture file as
 * reference. The load tests work on a real path in a temporary folder, where write() plants a file
 * before loadFlagFile answers Missing, Loaded or Discarded. Saving comes last and is checked both
 * as raw bytes and by loading the file again.
 */
#include "settings/flag_file.h"

#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zelvio::settings {
namespace {

// A failed open is only an EXPECT, so the function carries on and returns an empty array; the
// caller's comparison then fails as well, after the message that names the fixture.
QByteArray fixture(const char *name)
{
    QFile f(QDir(QStringLiteral(ZELVIO_SETTINGS_FIXTURES)).filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

TEST(FlagFile, BuiltInListIsWrittenByteForByte)
{
    EXPECT_EQ(formatFlagFile(FlagList().items()), fixture("Parametreler.dat"));
}

TEST(FlagFile, TurkishLettersAreSingleWindows1254Bytes)
{
    const QByteArray bytes = formatFlagFile(FlagList().items());
    // "//Satış Ekranı": ı = 0xFD, ş = 0xFE; every line ends CR LF
    EXPECT_TRUE(bytes.startsWith(QByteArray("@1 0 --- --- //Sat\xFD\xFE Ekran\xFD\r\n")));
    EXPECT_TRUE(bytes.contains(QByteArray("@1 1 --- --- Barkod E\xFEle\xFEtirme \xD6zelli\xF0i A\xE7\xFDk")));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.contains("\xC4")); // no UTF-8 lead bytes of ı/ş/ğ
    // Equal counts for CR LF and for LF alone prove that no bare LF slipped in, and that each item
    // takes exactly one line.
    EXPECT_EQ(bytes.count("\r\n"), flag::Count);
    EXPECT_EQ(bytes.count('\n'), flag::Count);

    // Only the caption is given, so the expected prefix also pins the defaults of a new item:
    // enabled (1), unticked (0) and no image in either column (---).
    FlagItem capitalI{QStringLiteral("İSTANBUL ılık şğüöç")};
    EXPECT_EQ(formatFlagFile({capitalI}), QByteArray("@1 0 --- --- \xDDSTANBUL \xFDl\xFDk \xFE\xF0\xFC\xF6\xE7\r\n"));
}

TEST(FlagFile, FixtureReadsBackAsTheBuiltInList)
{
    EXPECT_EQ(parseFlagFile(fixture("Parametreler.dat")), FlagList().items());
}

// One input line with the item it must give. The line is stored without its end, which the test
// appends, and an image index of -1 stands for "---".
struct LineCase {
    const char *name;
    const char *line; // Windows-1254
    bool enabled;
    CheckState state;
    int image;
    int disabledImage;
    const char16_t *caption;
};

class FlagLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(FlagLineTest, ReadsEachLineForm)
{
    const LineCase &c = GetParam();
    const QList<FlagItem> items = parseFlagFile(QByteArray(c.line) + "\r\n");
    // Must stop the test here: the checks below index items[0], which an empty result would not
    // have. A size of 1 also shows that the final CR LF does not open a second, empty item.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].enabled, c.enabled);
    EXPECT_EQ(items[0].state, c.state);
    EXPECT_EQ(items[0].imageIndex, c.image);
    EXPECT_EQ(items[0].disabledImageIndex, c.disabledImage);
    EXPECT_EQ(items[0].caption, QString::fromUtf16(c.caption));
}

// In "@1 0 005 120 Resimli" the fields are enabled, state, image 5 and disabled image 120, then
// the caption. Exactly one space ends the last column, so further spaces belong to the caption.
// The "&" form has no image columns, and a line with neither marker becomes the caption as a
// whole, enabled and unticked.
INSTANTIATE_TEST_SUITE_P(
    Table, FlagLineTest,
    ::testing::Values(
        LineCase{"Current", "@1 1 --- --- Say\xFDsal tu\xFElar\xFD g\xF6ster", true, CheckState::Checked, -1, -1,
                 u"Sayısal tuşları göster"},
        LineCase{"DisabledGrayed", "@0 2 --- --- X", false, CheckState::Grayed, -1, -1, u"X"},
        LineCase{"WithImages", "@1 0 005 120 Resimli", true, CheckState::Unchecked, 5, 120, u"Resimli"},
        LineCase{"CaptionKeepsSpaces", "@1 0 --- ---  iki  bo\xFEluk ", true, CheckState::Unchecked, -1, -1,
                 u" iki  boşluk "},
        LineCase{"OlderAmpersandForm", "&1 1 Eski bi\xE7im", true, CheckState::Checked, -1, -1, u"Eski biçim"},
        LineCase{"OlderAmpersandDisabled", "&0 0 Kapal\xFD", false, CheckState::Unchecked, -1, -1, u"Kapalı"},
        LineCase{"PlainLine", "//Sat\xFD\xFE Ekran\xFD", true, CheckState::Unchecked, -1, -1, u"//Satış Ekranı"},
        LineCase{"TruncatedAtLine", "@1 1", true, CheckState::Checked, -1, -1, u""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FlagFile, LineEndsAndTheLastLine)
{
    // bare LF, a missing final line end and a blank line in the middle
    const QList<FlagItem> items = parseFlagFile("@1 1 --- --- a\n\n@1 0 --- --- b");
    // The blank line counts as an item with an empty caption instead of being skipped; skipping it
    // would move "b" to index 1, and flags are addressed by position.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].caption, QStringLiteral("a"));
    EXPECT_EQ(items[1].caption, QString());
    EXPECT_EQ(items[2].caption, QStringLiteral("b"));
    EXPECT_TRUE(parseFlagFile({}).isEmpty());
}

TEST(FlagFile, EveryItemPropertyRoundTrips)
{
    // Each property is changed on a different item, so a value read into the wrong column or the
    // wrong line breaks the comparison. 999 fills all three digits of an image column.
    QList<FlagItem> items = FlagList().items();
    items[1].state = CheckState::Grayed;
    items[2].enabled = false;
    items[3].imageIndex = 7;
    items[3].disabledImageIndex = 999;
    EXPECT_EQ(parseFlagFile(formatFlagFile(items)), items);
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own empty
// folder and the file is absent until write() is called.
class FlagFileLoadTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("Parametreler.dat")); }
    void write(const QByteArray &bytes) const
    {
        // The file is closed when f goes out of scope, so the bytes are on disk before the test
        // loads them. A failing ASSERT leaves only this helper, not the calling test.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
};

TEST_F(FlagFileLoadTest, MissingFileLeavesTheList)
{
    FlagList flags;
    EXPECT_EQ(loadFlagFile(path(), flags), FlagFileOutcome::Missing);
    EXPECT_EQ(flags, FlagList());
}

TEST_F(FlagFileLoadTest, MatchingFileSetsStatesAndEnabledFlags)
{
    // Captions and their order stay as built in, which is what makes the file acceptable. The
    // keypad flag is ticked by default, so unticking it shows that stored states replace defaults
    // in both directions.
    QList<FlagItem> stored = FlagList().items();
    stored[flag::ShowNumericKeypad].state = CheckState::Unchecked;
    stored[flag::PrintInfoReceipt].state = CheckState::Checked;
    stored[flag::HideTaskbar].enabled = false;
    write(formatFlagFile(stored));

    FlagList flags;
    EXPECT_EQ(loadFlagFile(path(), flags), FlagFileOutcome::Loaded);
    EXPECT_EQ(flags.items(), stored);
    EXPECT_TRUE(QFile::exists(path()));
}

struct ForeignCase {
    const char *name;
    void (*change)(QList<FlagItem> &);
};

class ForeignFlagFileTest : public FlagFileLoadTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignFlagFileTest, IsDeletedAndTheDefaultsStand)
{
    QList<FlagItem> stored = FlagList().items();
    // With every item ticked, a single state taken over from the rejected file would show up
    // against the defaults, where most flags are off.
    for (FlagItem &item : stored)
        item.state = CheckState::Checked;
    GetParam().change(stored);
    write(formatFlagFile(stored));

    FlagList flags;
    EXPECT_EQ(loadFlagFile(path(), flags), FlagFileOutcome::Discarded);
    EXPECT_EQ(flags, FlagList());
    EXPECT_FALSE(QFile::exists(path()));
}

// The changes cover a caption that differs, a different order and a wrong item count. The file is
// still written after clear(), so that case must end as Discarded and not as Missing.
INSTANTIATE_TEST_SUITE_P(
    Table, ForeignFlagFileTest,
    ::testing::Values(
        ForeignCase{"OneLetterDiffers",
                    [](QList<FlagItem> &items) { items[9].caption = QStringLiteral("Sanal Klavye Kullan!"); }},
        ForeignCase{"DotlessIForDottedI",
                    [](QList<FlagItem> &items) { items[6].caption.replace(QChar(u'ı'), QChar(u'i')); }},
        // same letters, other order: the checksum matches, the flags would be misread
        ForeignCase{"TwoItemsSwapped", [](QList<FlagItem> &items) { items.swapItemsAt(2, 13); }},
        ForeignCase{"ItemMissing", [](QList<FlagItem> &items) { items.removeLast(); }},
        ForeignCase{"ExtraItem", [](QList<FlagItem> &items) { items.append(FlagItem{QStringLiteral("Yeni")}); }},
        ForeignCase{"EmptyFile", [](QList<FlagItem> &items) { items.clear(); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FlagFileLoadTest, SaveOverwritesAndLoadsBack)
{
    write(QByteArray(4000, 'x')); // an older, longer file must not leave a tail behind
    FlagList flags;
    flags.toggle(flag::PrintInfoReceipt, CheckState::Checked);
    saveFlagFile(path(), flags);

    // Comparing raw bytes comes before loading, so leftover bytes after the last line are caught
    // here whatever the parser would make of them.
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), formatFlagFile(flags.items()));

    FlagList loaded;
    EXPECT_EQ(loadFlagFile(path(), loaded), FlagFileOutcome::Loaded);
    EXPECT_EQ(loaded, flags);
}

} // namespace
} // namespace zelvio::settings
