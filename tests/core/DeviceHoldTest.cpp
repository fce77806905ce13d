// Holds on real devices: the second taker learns which program has it, and
// a device let go can be taken; other devices are not affected.
#include "core/link/DeviceHold.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

using namespace qz;
using ::testing::HasSubstr;

TEST(DeviceHold, TheSecondTakerIsToldWhoHasTheDevice)
{
    QTemporaryDir folder;
    auto first = std::make_unique<DeviceHold>(QStringLiteral("/dev/hidraw3"), folder.path());
    ASSERT_TRUE(first->Take());

    DeviceHold second(QStringLiteral("/dev/hidraw3"), folder.path());
    EXPECT_FALSE(second.Take());
    EXPECT_EQ(second.Holder(), QStringLiteral("%1 (process %2)")
                                   .arg(QCoreApplication::applicationName())
                                   .arg(QCoreApplication::applicationPid()));
    EXPECT_THAT(second.InUseText().toStdString(), HasSubstr("in use by "));

    // Names that would flatten alike stay apart.
    for (const char* other : {"/dev/hidraw4", "/dev_hidraw3", "dev/hidraw3"}) {
        DeviceHold elsewhere(QString::fromLatin1(other), folder.path());
        EXPECT_TRUE(elsewhere.Take()) << other;
    }

    first.reset();
    EXPECT_TRUE(second.Take());
}

// Without a folder to keep holds in, nobody is kept from a board.
TEST(DeviceHold, NoPlaceForHoldsStopsNobody)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DeviceHold hold(QStringLiteral("/dev/ttyUSB0"), dir.filePath(QStringLiteral("file/holds")));
    EXPECT_TRUE(hold.Take());
}
