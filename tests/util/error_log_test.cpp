/*
 * Writes error entries to a log in a temporary folder and reads the file back as bytes, so line
 * ends and encoding are checked too. A fixed clock makes the time stamps predictable. Each write
 * adds an entry of one or more lines; if the file then holds 500 lines or more, the oldest line is
 * dropped, and just one per write, so a file that is already longer does not shrink to the limit.
 */
#include "util/error_log.h"
#include "util/errors.h"

#include "qt_printers.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zelvio::util {
namespace {

const QDateTime fixedTime(QDate(2023, 5, 7), QTime(9, 5, 3));

class ErrorLogTest : public ::testing::Test {
protected:
    QTemporaryDir dir; // before the log, which is built from its path
    ErrorLog log{dir.path(), [] { return fixedTime; }};

    // Fills the file directly, past the log, with numbered lines, so that a test can see from the
    // first one whether a line was dropped.
    void writeLines(int count) const
    {
        QFile f(log.filePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 1; i <= count; ++i)
            f.write(QByteArray("eski satır ") + QByteArray::number(i) + "\r\n");
    }

    QByteArray contents() const
    {
        QFile f(log.filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QList<QByteArray> lines() const
    {
        QList<QByteArray> result = contents().split('\n');
        // The file ends in a line feed, which makes split() return an empty last part that is not
        // a line. The carriage return stays on each line.
        if (!result.isEmpty() && result.last().isEmpty())
            result.removeLast();
        return result;
    }
};

TEST(ErrorLogFormatTest, EntryForms)
{
    EXPECT_EQ(ErrorLog::formatEntry(fixedTime, QStringLiteral("Sıfıra bölme")), "07.05.2023 09:05:03|Sıfıra bölme");
    EXPECT_EQ(ErrorLog::formatEntry(fixedTime, std::nullopt), "07.05.2023 09:05:03");
    EXPECT_EQ(ErrorLog::formatEntry(fixedTime, QStringLiteral("Tablo yok"),
                                    FailedQuery{"mqUrunler", "SELECT * FROM urunler"}),
              "07.05.2023 09:05:03|Tablo yok\r\nmqUrunler| SELECT * FROM urunler");
}

TEST_F(ErrorLogTest, CreatesAndAppendsInWindows1254WithCrLf)
{
    EXPECT_EQ(log.filePath(), dir.filePath("Zelvio.Log"));
    log.write(QStringLiteral("Geçersiz işlem"));
    log.write(QStringLiteral("İkinci"), FailedQuery{"GetSQL", "SELECT 1"});

    // The literal is encoded here so that bytes are compared: ş is one byte in this code page, not
    // two as in UTF-8.
    QStringEncoder encode("windows-1254");
    const QByteArray expected = encode(QStringLiteral(
        "07.05.2023 09:05:03|Geçersiz işlem\r\n"
        "07.05.2023 09:05:03|İkinci\r\nGetSQL| SELECT 1\r\n"));
    EXPECT_EQ(contents(), expected);
}

struct TrimCase {
    const char *name;
    int linesBefore;
    bool twoLineEntry;
    int linesAfter;
    bool firstLineDropped;
};

class ErrorLogTrimTest : public ErrorLogTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(ErrorLogTrimTest, DropsOneLineAtFiveHundred)
{
    const TrimCase &c = GetParam();
    writeLines(c.linesBefore);
    if (c.twoLineEntry)
        log.write(QStringLiteral("hata"), FailedQuery{"pGetQ", "SELECT 2"});
    else
        log.write(QStringLiteral("hata"));

    const QList<QByteArray> result = lines();
    ASSERT_EQ(result.size(), c.linesAfter);
    EXPECT_EQ(result.first(), c.firstLineDropped ? QByteArray("eski satır 2\r") : QByteArray("eski satır 1\r"));
    EXPECT_TRUE(result.last().endsWith(c.twoLineEntry ? "pGetQ| SELECT 2\r" : "|hata\r"));
    EXPECT_TRUE(contents().endsWith("\r\n"));
}

// Worked through: 499 and 1 make 500, and one goes, leaving 499. 500 and 2 make 502, leaving 501.
// 520 and 1 make 521, leaving 520.
INSTANTIATE_TEST_SUITE_P(Cases, ErrorLogTrimTest, ::testing::Values(
    TrimCase{"Below", 10, false, 11, false},
    TrimCase{"OneShort", 498, false, 499, false},
    TrimCase{"ReachesFiveHundred", 499, false, 499, true},
    TrimCase{"TwoLineEntryOnFull", 500, true, 501, true},
    TrimCase{"AlreadyLonger", 520, false, 520, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ErrorLogTest, SqlWithBareLineFeedsCountsAsSeveralLines)
{
    writeLines(497);
    log.write(QStringLiteral("hata"), FailedQuery{"pGetQ", "SELECT *\nFROM urunler"}); // 3 lines → 500
    EXPECT_EQ(lines().size(), 499);
}

TEST_F(ErrorLogTest, UnwritableFolderThrowsIoError)
{
    // The subfolder is not created beforehand, so the file cannot be opened for writing.
    ErrorLog missing(dir.filePath("yok"), [] { return fixedTime; });
    try {
        missing.write(QStringLiteral("hata"));
        FAIL() << "no error";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().startsWith("IOError: ")) << e.message().toStdString();
    }
}

} // namespace
} // namespace zelvio::util
