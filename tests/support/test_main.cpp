#include <QApplication>
#include <gtest/gtest.h>

#include "util/fixed_point.h"

// One QApplication per test process: windows and timers need it, and QT_QPA_PLATFORM=offscreen
// (set by CTest) keeps the tests free of a display.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zelvio::util::registerFixedPointTypes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
