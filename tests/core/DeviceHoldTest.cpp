// Holds on real devices: the second taker learns which program has it, and
// a device let go can be taken; other devices are not affected.
#include "core/link/DeviceHold.h"
#include "core/link/QtSerialPortBackend.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace qz;
using ::testing::HasSubstr;

TEST(DeviceHold, TheSecondTakerIsToldWhoHasTheDevice)
{
    QTemporaryDir folder;
    // A file this program has open stands for the device it holds.
    QFile device(folder.filePath(QStringLiteral("ttyUSB0")));
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    auto first = std::make_unique<DeviceHold>(device.fileName(), folder.filePath(QStringLiteral("holds")));
    ASSERT_TRUE(first->Take());

    DeviceHold second(device.fileName(), folder.filePath(QStringLiteral("holds")));
    EXPECT_FALSE(second.Take());
    EXPECT_EQ(second.Holder(), QStringLiteral("%1 (process %2)")
                                   .arg(QCoreApplication::applicationName())
                                   .arg(QCoreApplication::applicationPid()));
    EXPECT_THAT(second.InUseText().toStdString(), HasSubstr("in use by "));

    first.reset();
    EXPECT_TRUE(second.Take());
}

#if defined(Q_OS_LINUX)
// A terminal number is given to a new terminal while a program still keeps
// its hold on the old one, which it no longer has open: that hold stops nobody.
TEST(DeviceHold, AHoldWhoseProgramNoLongerHasTheDeviceOpenStopsNobody)
{
    QTemporaryDir folder;
    QFile device(folder.filePath(QStringLiteral("pts-3")));
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    DeviceHold kept(device.fileName(), folder.filePath(QStringLiteral("holds")));
    ASSERT_TRUE(kept.Take());
    device.close();

    DeviceHold newcomer(device.fileName(), folder.filePath(QStringLiteral("holds")));
    EXPECT_TRUE(newcomer.Take());
}
#endif

TEST(DeviceHold, EveryDeviceHasAHoldOfItsOwn)
{
    QTemporaryDir folder;
    std::vector<std::unique_ptr<DeviceHold>> holds;
    for (const char* device : {"/dev/hidraw3", "/dev/hidraw4", "/dev_hidraw3", "dev/hidraw3", "COM7"}) {
        holds.push_back(std::make_unique<DeviceHold>(QString::fromLatin1(device), folder.path()));
        EXPECT_TRUE(holds.back()->Take()) << device;
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 5);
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

// A terminal no enumeration lists, a link to it and its path are one device.
TEST(DeviceHold, APortIsHeldByTheDeviceItNames)
{
    QTemporaryDir dir;
    QFile terminal(dir.filePath(QStringLiteral("pts-9")));
    ASSERT_TRUE(terminal.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(terminal.fileName(), dir.filePath(QStringLiteral("by-id"))));
    const QString device = QFileInfo(terminal.fileName()).canonicalFilePath();
    EXPECT_EQ(QtSerialPortBackend::DevicePath(terminal.fileName()), device);
    EXPECT_EQ(QtSerialPortBackend::DevicePath(dir.filePath(QStringLiteral("by-id"))), device);
    EXPECT_FALSE(QtSerialPortBackend::DevicePath(QStringLiteral("ttyS0")).isEmpty());
}
