// The upgrade window's commands without the window: device information
// texts, Open, one command at a time, cancelling, a bootloader that leaves.

#include "firmware/UpgradeController.h"
#include "firmware/BootReports.h"
#include "firmware/DeviceInfoText.h"
#include "link/CommandCodes.h"
#include "link/RxRing.h"

#include "support/FakeBootDevice.h"
#include "support/FakeUpgradeConsole.h"
#include "support/HexRecords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;
using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

TEST(DeviceInfoText, ListsTheKnownRegionsWithTheirWidths)
{
    QueryReply reply;
    reply.packetDataFieldSize = 0x3A;
    reply.bytesPerAddress = 1;
    reply.versionFlag = 0xA5;
    reply.regions[0] = {1, 0x1000, 0x1F000};
    reply.regions[1] = {0, 0x2000, 0x10};    // none: skipped
    reply.regions[2] = {4, 0x200000, 0x8};   // user id
    reply.regions[3] = {5, 0x300000, 0x10};  // other: skipped
    reply.regions[4] = {0xFF, 0, 0};         // unused slot
    reply.regions[5] = {3, 0x300000, 0x1234567A};
    EXPECT_THAT(DeviceInfoLines(reply),
                ElementsAre("-----> DEVICE INFO <-----", "Packet Data Field Size:3A", "Bytes Per Address:     01",
                            "Version Flag:          A5", "Memory Type:           Program",
                            "Address start:         00001000", "Address length:        0001F000",
                            "Memory Type:           User ID", "Address start:         00200000",
                            "Address length:        00000008", "Memory Type:           Configuration",
                            "Address start:         00300000", "Address length:        1234567A", " "));
}

TEST(DeviceInfoText, ExtendedInfoShowsSevenConfigurationWords)
{
    BootReport raw{};
    raw[0] = BOOT_EXTENDED_QUERY;
    raw[1] = 0x00, raw[2] = 0x10;                                    // bootloader size 0x1000
    raw[3] = 0x01, raw[4] = 0x02;                                    // application version 0x0201
    raw[5] = 0x06, raw[6] = 0x10, raw[7] = 0x00, raw[8] = 0x00;      // signature address 0x1006
    raw[9] = 0x0D, raw[10] = 0x60;                                   // signature value 0x600D
    raw[11] = 0x40, raw[12] = 0x00, raw[13] = 0x00, raw[14] = 0x00;  // erase page size 64
    for (std::size_t i = 0; i < 14; ++i)
        raw[15 + i] = static_cast<std::uint8_t>(0x10 * (i / 2) + i % 2);
    const QStringList lines = ExtendedDeviceInfoLines(ExtendedQueryReply::From(raw));
    ASSERT_EQ(lines.size(), 6 + 14);
    EXPECT_THAT(lines.mid(0, 8), ElementsAre("-----> Extended DEVICE INFO <-----", "Bootloader Size:       1000",
                                             "Application Version:   0201", "Signature Address:     00001006",
                                             "Signature Value:       600D", "Erase Page Size:       00000040",
                                             "Config1L Mask:         00", "Config1H Mask:         01"));
    EXPECT_EQ(lines[18], "Config7L Mask:         60");
    EXPECT_EQ(lines[19], "Config7H Mask:         61");
}

// The controller on a fake board that runs its bootloader.
class UpgradeControllerTest : public ::testing::Test {
protected:
    UpgradeControllerTest()
    {
        device.bootloaderAttached = true;
        device.SetBootloaderMode(&controller.Boot());
        controller.SetReplyTimeout(50ms);
        controller.SetEraseTimeout(50ms);
        controller.SetFolderStore([this](const QString& folder) {
            stored << folder;
            return storeError;
        });
        QObject::connect(&controller, &UpgradeController::busyChanged, [this](bool busy) { busyChanges << busy; });
    }

    // A HEX file with 0x1000..0x1100 (bytes 00 01 02 …) in `folder`.
    QString WriteHexFile(const QString& folder, const QString& name = QStringLiteral("firmware.hex"))
    {
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(CountingDataRecords(0x1000, 0x1100) + EndOfFileRecord() + "\n");
        return path;
    }

    void ConnectAndOpen()
    {
        ASSERT_TRUE(controller.Showing());
        ASSERT_TRUE(controller.OpenHexFile(WriteHexFile(dir.filePath("fw"))));
        console.Clear();
        busyChanges.clear();
    }

    QTemporaryDir dir;
    RxRing ring;
    FakeBootDevice device{ring};
    FakeUpgradeConsole console;
    UpgradeController controller{device, ring, console};
    QStringList stored;
    QString storeError;
    QList<bool> busyChanges;
};

TEST_F(UpgradeControllerTest, DeviceInfoAsksTheBootloaderAndShowsItsAnswer)
{
    ASSERT_TRUE(controller.Showing());
    console.Clear();
    EXPECT_TRUE(controller.DeviceInfo());
    EXPECT_THAT(console.all, ElementsAre("Sending Bootloader Query Command...", "-----> DEVICE INFO <-----",
                                         "Packet Data Field Size:3A", "Bytes Per Address:     01",
                                         "Version Flag:          01", "Memory Type:           Program",
                                         "Address start:         00001000", "Address length:        00011000", " "));

    device.answer = false;
    console.Clear();
    EXPECT_FALSE(controller.DeviceInfo());
    EXPECT_THAT(console.all, ElementsAre("Sending Bootloader Query Command...",
                                         "Time-out: no reply from the bootloader within 50 ms; no device info."));
    console.Clear();
    EXPECT_FALSE(controller.ExtendedDeviceInfo());
    EXPECT_THAT(console.all, ElementsAre("Sending Extended Query Command...", "Unable to retrieve Ext Device info!"));
}

TEST_F(UpgradeControllerTest, OpenImportsTheChosenFileAndRemembersItsFolder)
{
    ASSERT_TRUE(controller.Showing());
    EXPECT_EQ(controller.DialogFolder("/program"), "/program") << "no HEX folder yet";
    const QString folder = dir.filePath("new folder");
    const QString path = WriteHexFile(folder, "FIRMWARE.HEX");
    EXPECT_TRUE(controller.OpenHexFile(path));
    EXPECT_TRUE(controller.HexImportGood());
    EXPECT_EQ(controller.PICHexFileName(), path);
    EXPECT_EQ(controller.PICHexFileDir(), folder);
    EXPECT_EQ(controller.DialogFolder("/program"), folder);
    EXPECT_THAT(stored, ElementsAre(folder));
    EXPECT_EQ(console.all.last(), "Hex File imported successfully.");
    EXPECT_EQ(controller.Data().WriteImage[0x1003], 0x03);

    // A folder the settings file cannot take is said, the import goes on.
    storeError = QStringLiteral("Permission denied");
    EXPECT_TRUE(controller.OpenHexFile(path));
    EXPECT_THAT(console.all, Contains("The HEX folder was not stored in the settings file: Permission denied"));
}

TEST_F(UpgradeControllerTest, CancelledDialogOrUnreadableFileLeavesNothingToProgram)
{
    ConnectAndOpen();
    EXPECT_FALSE(controller.OpenHexFile(std::nullopt));
    EXPECT_FALSE(controller.HexImportGood());
    EXPECT_FALSE(controller.Program());
    EXPECT_THAT(console.all, ElementsAre("No file selected!", "Must select a hex file first!"));
    EXPECT_EQ(device.CountOf(BOOT_ERASE), 0);

    ConnectAndOpen();
    const QString missing = dir.filePath("gone/firmware.hex");
    EXPECT_FALSE(controller.OpenHexFile(missing));
    EXPECT_FALSE(controller.HexImportGood());
    ASSERT_EQ(console.all.size(), 1);
    EXPECT_TRUE(console.all[0].startsWith("Error: ")) << console.all[0].toStdString();
    EXPECT_TRUE(console.all[0].endsWith(missing));
}

TEST_F(UpgradeControllerTest, ASecondCommandIsRefusedWhileOneWaits)
{
    ConnectAndOpen();
    device.answer = false;
    bool busyDuring = false;
    bool secondRan = true;
    QTimer::singleShot(5, &controller, [this, &busyDuring, &secondRan] {
        busyDuring = controller.Busy();
        secondRan = controller.Verify();
    });
    EXPECT_FALSE(controller.DeviceInfo());
    EXPECT_TRUE(busyDuring);
    EXPECT_FALSE(secondRan);
    EXPECT_THAT(console.all, Not(Contains("Beginning verify, please wait.....")));
    EXPECT_EQ(device.CountOf(BOOT_GET_DATA), 0);
    EXPECT_THAT(busyChanges, ElementsAre(true, false));
    EXPECT_FALSE(controller.Busy());
}

TEST_F(UpgradeControllerTest, CancellingProgramStopsItBeforeTheVerify)
{
    ConnectAndOpen();
    const QMetaObject::Connection cancelling =
        QObject::connect(&controller, &UpgradeController::progress, &controller, [this] { controller.Cancel(); });
    EXPECT_FALSE(controller.Program());
    QObject::disconnect(cancelling);
    EXPECT_EQ(console.normal.filter("Cancelled.").size(), 1);
    EXPECT_THAT(console.normal, Not(Contains("Program Complete!")));
    EXPECT_THAT(console.normal, Not(Contains("Beginning verify, please wait.....")));
    EXPECT_EQ(device.CountOf(BOOT_GET_DATA), 0);
    EXPECT_THAT(busyChanges, ElementsAre(true, false));

    // The next command runs as usual.
    console.Clear();
    EXPECT_TRUE(controller.Program());
    EXPECT_THAT(console.normal, Contains("Verify passed!"));
}

TEST_F(UpgradeControllerTest, CancellingTheWaitForTheEraseEndsAtOnce)
{
    ConnectAndOpen();
    controller.SetEraseTimeout(10s);
    device.answerQueryAfterErase = false;
    QTimer::singleShot(10, &controller, [this] { controller.Cancel(); });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(controller.Program());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_THAT(console.normal,
                ElementsAre("Erase Device...Please be patient", "Sending Bootloader Query Command...", "Cancelled."));
    EXPECT_EQ(device.CountOf(BOOT_PROGRAM), 0);
}

TEST_F(UpgradeControllerTest, ABootloaderThatLeavesMidProgramEndsTheCommand)
{
    ConnectAndOpen();
    device.unplugAtWrite = static_cast<int>(device.writes.size()) + 3;  // erase, query, first program packet
    EXPECT_FALSE(controller.Program());
    EXPECT_THAT(console.normal, Contains("The bootloader device is gone."));
    EXPECT_THAT(console.normal, Not(Contains("Program Complete!")));
    EXPECT_THAT(console.normal, Not(Contains("Verify failed!")));
}

TEST_F(UpgradeControllerTest, ClosingStopsTheReplyTimeOut)
{
    controller.SetTimerPICExpired(false);
    controller.Closing();
    EXPECT_TRUE(controller.TimerPICExpired());
    EXPECT_FALSE(controller.Busy());
}

}  // namespace
