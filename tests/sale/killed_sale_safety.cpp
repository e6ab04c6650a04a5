// A till killed (SIGKILL: no shutdown at all) in the middle of recording a sale, and just after one.
#include "sale_child.h"

#include "qt_printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zelvio::test {
namespace {

class KilledSale : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QString why;
        ASSERT_TRUE(setUpProgramFolder(m_dir.path(), &why)) << why.toStdString();
    }

    // Starts the 50-line sale and kills the till once it printed `line`.
    void killAfter(const QString &when, const QString &line)
    {
        auto till = startSaleChild(QStringLiteral("kes"), {m_dir.path(), when});
        const bool reached = waitForLine(*till, line);
        till->kill();
        till->waitForFinished();
        ASSERT_TRUE(reached) << QString::fromUtf8(till->readAllStandardError()).right(800).toStdString();
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(KilledSale, BetweenTheFirstAndTheLastLineNothingOfTheSaleIsLeft)
{
    killAfter(QStringLiteral("ortada"), QStringLiteral("yarida"));
    // The next start recovers: the products are there, no row of the sale, the stock untouched.
    EXPECT_EQ(runSaleChild(QStringLiteral("durum"), {m_dir.path()}), QStringList{QStringLiteral("satir 0 stok 5000")});
}

TEST_F(KilledSale, ASaleWhoseCommitReturnedIsCompleteAfterTheKill)
{
    killAfter(QStringLiteral("sonra"), QStringLiteral("kaydedildi"));
    EXPECT_EQ(runSaleChild(QStringLiteral("durum"), {m_dir.path()}), QStringList{QStringLiteral("satir 50 stok 4950")});
}

} // namespace zelvio::test
