// Entry point of the window tests: a QApplication, offscreen unless the
// environment asks for a real display.
#include "support/CaseCost.h"

#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    qz::test::InstallCaseCost();
    return RUN_ALL_TESTS();
}
