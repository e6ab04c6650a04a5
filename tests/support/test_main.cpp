#include <QApplication>
#include <gtest/gtest.h>

#include "required_tools.h"
#include "util/fixed_point.h"

#include <cstdio>

namespace {

// In CI a skipped test is a failed one, whatever skipped it: required_tools.h already fails the
// tests it guards, and this also catches a test that skips itself by gtest's own means.
int skippedInCi()
{
    if (!zelvio::test::runningInCi())
        return 0;
    const ::testing::UnitTest &unit = *::testing::UnitTest::GetInstance();
    int skipped = 0;
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite &suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo &test = *suite.GetTestInfo(t);
            if (test.should_run() && test.result()->Skipped()) {
                std::fprintf(stderr, "skipped in CI, where no test may skip: %s.%s\n", suite.name(), test.name());
                ++skipped;
            }
        }
    }
    return skipped;
}

} // namespace

// One QApplication per test process: windows and timers need it, and QT_QPA_PLATFORM=offscreen
// (set by CTest) keeps the tests free of a display.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zelvio::util::registerFixedPointTypes();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    return skippedInCi() > 0 ? 1 : result;
}
