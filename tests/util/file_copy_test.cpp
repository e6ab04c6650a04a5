/*
 * Checks CopyFile against real files in a temporary folder: a helper writes known bytes, the copy
 * runs, and the result is read back whole and compared. One parameterized test repeats this for
 * sizes around the block size. The error tests turn a thrown FileError into its message, so a
 * refused copy can be compared as text. Each fixture holds its own QTemporaryDir, which removes
 * the files when the test ends.
 */
#include "util/errors.h"
#include "util/file_copy.h"

#include "qt_printers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zelvio::util {
namespace {

QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // i * 31 alone repeats every 256 bytes, so i / 251 shifts it. Byte 0 is 0 but byte 8192 is 32,
    // and a block written twice or out of order shows up.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + i / 251) & 0xFF);
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened from comparing equal to the empty content of
    // size 0.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class CopyFileTest : public ::testing::TestWithParam<qsizetype> {
protected:
    QString source() const { return dir.filePath(QStringLiteral("kaynak.bin")); }
    QString dest() const { return dir.filePath(QStringLiteral("hedef.bin")); }
    QTemporaryDir dir;
};

// Sizes around the 8192-byte block: empty, short, one byte less, exact multiples, a tail.
TEST_P(CopyFileTest, CopiesEveryByteOverALongerOldFile)
{
    const QByteArray content = pattern(GetParam());
    writeFile(source(), content);
    writeFile(dest(), pattern(40000)); // an older, longer destination must not leave a tail

    CopyFile(source(), dest());
    EXPECT_EQ(readFile(dest()), content);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CopyFileTest, ::testing::Values(0, 1, 8191, 8192, 8193, 16384, 20000));

class CopyFileErrorTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

QString thrownMessage(const QString &from, const QString &to)
{
    try {
        CopyFile(from, to);
    } catch (const FileError &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

TEST_F(CopyFileErrorTest, MissingSourceCannotBeOpened)
{
    EXPECT_EQ(thrownMessage(dir.filePath("yok.bin"), dir.filePath("hedef.bin")), "Error: Can't open file!");
    EXPECT_FALSE(QFile::exists(dir.filePath("hedef.bin")));
}

TEST_F(CopyFileErrorTest, DestinationInMissingFolderCannotBeCreated)
{
    writeFile(dir.filePath("kaynak.bin"), "abc");
    EXPECT_EQ(thrownMessage(dir.filePath("kaynak.bin"), dir.filePath("yok/hedef.bin")), "Error: Can't create file!");
}

TEST_F(CopyFileErrorTest, CopyOntoItselfKeepsTheContent)
{
    const QString path = dir.filePath("kaynak.bin");
    writeFile(path, pattern(10000));
    CopyFile(path, path);
    // Same file under a different spelling, so comparing the two path strings would not detect it.
    CopyFile(path, dir.filePath("./kaynak.bin"));
    EXPECT_EQ(readFile(path), pattern(10000));
}

} // namespace
} // namespace zelvio::util
