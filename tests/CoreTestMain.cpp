// Entry point of the core test program: a QCoreApplication so that signals,
// timers and local event loops work as in the tool.
#include "support/CaseCost.h"

#include <QCoreApplication>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    qz::test::InstallCaseCost();
    return RUN_ALL_TESTS();
}
