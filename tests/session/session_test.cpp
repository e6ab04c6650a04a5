/*
 * Checks three services the application context offers: the session's permissions, its clock and
 * the scale's weight. Permission answers come from a test function set on the session together
 * with the user who is logged in. The clock is replaced by a fixed one, so that the text in the
 * log is known in advance.
 */
#include "context_test.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zelvio::session {
namespace {

class SessionTest : public test::ContextTest {};

TEST_F(SessionTest, PermissionsAskTheTestExceptForTheAdministrator)
{
    Session &s = context().session();
    // Before the login's test is in place nothing is denied.
    EXPECT_EQ(s.SetYetki(QStringLiteral("RAPORLAR")), 0);

    // 1 denies and 0 allows; 3 stands for partly granted, which isAllowed accepts. Code that
    // treats any value other than 0 as denied would lock out partly granted users.
    s.setPermissionTest([](const QString &path) { return path == QLatin1String("RAPORLAR") ? 1 : 3; });
    testContext().logIn(QStringLiteral("kasiyer"));
    EXPECT_EQ(s.user().name, QStringLiteral("KASİYER"));
    EXPECT_EQ(s.SetYetki(QStringLiteral("RAPORLAR")), 1);
    EXPECT_FALSE(s.isAllowed(QStringLiteral("RAPORLAR")));
    EXPECT_TRUE(s.isAllowed(QStringLiteral("TANIMLAR"))); // partly granted allows

    // The test function above is still set and would answer 1, so the 0 comes from the
    // administrator flag alone.
    testContext().logIn(QStringLiteral("velko"), true);
    EXPECT_EQ(s.SetYetki(QStringLiteral("RAPORLAR")), 0);
}

TEST_F(SessionTest, TheClockIsTheSessionsAndTheLogUsesIt)
{
    testContext().clock->set(QDateTime(QDate(2024, 3, 5), QTime(9, 15, 7)));
    EXPECT_EQ(context().session().now(), QDateTime(QDate(2024, 3, 5), QTime(9, 15, 7)));
    // One call does both jobs: the text goes to the log with the session's time and to the
    // prompter without it.
    context().reportUnhandledError(QStringLiteral("deneme"));
    QFile log(context().errorLog().filePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().startsWith("05.03.2024 09:15:07|deneme"));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("deneme")});
}

TEST_F(SessionTest, TheScaleWeightKeepsTheParsedWeightAndTellsEachNewCaptionOnce)
{
    ScaleWeight &scale = context().scale();
    EXPECT_EQ(scale.text(), QStringLiteral("0.00"));
    EXPECT_EQ(scale.weight(), util::Quantity());
    QSignalSpy changed(&scale, &ScaleWeight::changed);
    scale.set(util::Quantity::parseDb(QStringLiteral("1.234")), QStringLiteral("1.234"));
    scale.set(util::Quantity::parseDb(QStringLiteral("1.234")), QStringLiteral("1.234"));
    // The caption is only shown: a caption that is not a number does not change the weight sold.
    scale.set(util::Quantity::parseDb(QStringLiteral("0.5")), QStringLiteral("0,50 kg"));
    // Three calls but two signals, since the repeated "1.234" changes nothing. It is an ASSERT
    // because the next line reads the second signal.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).toString(), QStringLiteral("0,50 kg"));
    EXPECT_EQ(scale.weight(), util::Quantity::parseDb(QStringLiteral("0.5")));
}

} // namespace
} // namespace zelvio::session
