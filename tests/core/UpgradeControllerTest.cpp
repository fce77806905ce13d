// The upgrade window's commands without the window: device information
// texts, Open, one command at a time, cancelling, a bootloader that leaves.

#include "core/firmware/UpgradeController.h"
#include "core/firmware/BootReports.h"
#include "core/firmware/DeviceInfoText.h"
#include "core/link/CommandCodes.h"
#include "core/link/RxRing.h"

#include "support/FakeBootDevice.h"
#include "support/FakeUpgradeConsole.h"
#include "support/HexRecords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "support/Wait.h"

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
    // Only the Program, User ID and Configuration regions appear, each as three lines. Start and
    // length are eight upper-case hex digits, the byte fields are two. The list opens with a
    // header and closes with a single-space line.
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
    // Fills the 14 mask bytes raw[15..28] in low/high pairs: byte i is 0x10 × (i / 2) + i % 2,
    // which gives 00 01 10 11 … 60 61.
    for (std::size_t i = 0; i < 14; ++i)
        raw[15 + i] = static_cast<std::uint8_t>(0x10 * (i / 2) + i % 2);
    // Multi-byte fields are read least significant byte first. For example, raw[5..8] = 06 10 00
    // 00 becomes the signature address 00001006.
    const QStringList lines = ExtendedDeviceInfoLines(ExtendedQueryReply::From(raw));
    // A header plus five field lines, then one line for each of the 14 mask bytes, Config1L
    // through Config7H.
    ASSERT_EQ(lines.size(), 6 + 14);
    EXPECT_THAT(lines.mid(0, 8), ElementsAre("-----> Extended DEVICE INFO <-----", "Bootloader Size:       1000",
                                             "Application Version:   0201", "Signature Address:     00001006",
                                             "Signature Value:       600D", "Erase Page Size:       00000040",
                                             "Config1L Mask:         00", "Config1H Mask:         01"));
    // Index 18 is 6 + 12, the mask byte with i = 12: 0x10 × 6 + 0 = 0x60.
    EXPECT_EQ(lines[18], "Config7L Mask:         60");
    EXPECT_EQ(lines[19], "Config7H Mask:         61");
}

// The controller on a fake board that runs its bootloader.
class UpgradeControllerTest : public ::testing::Test {
protected:
    // The 50 ms time-outs make the no-reply paths end quickly. The folder store records each
    // folder and returns storeError, so a test can make the store fail.
    UpgradeControllerTest()
    {
        device.bootloaderAttached = true;
        // Binds the fake device to this controller's Boot(). The destruction test rebinds it to
        // its own controller and then to nullptr.
        device.SetBootloaderMode(&controller.Boot());
        controller.SetReplyTimeout(50ms);
        controller.SetEraseTimeout(50ms);
        controller.SetFolderStore([this](const QString& folder) {
            stored << folder;
            return storeError;
        });
        // Both signals are recorded in order, so tests can check busy transitions and the result
        // of each command.
        QObject::connect(&controller, &UpgradeController::busyChanged, [this](bool busy) { busyChanges << busy; });
        QObject::connect(&controller, &UpgradeController::commandFinished,
                         [this](const OperationResult& result) { results << result; });
    }

    // Starts a command and waits for its result (nullopt: refused or never ended).
    std::optional<OperationResult> Finish(bool started)
    {
        // A command the controller refused gives nullopt at once, without waiting.
        if (!started)
            return std::nullopt;
        // Counting results before waiting keeps a result from an earlier command from being taken
        // as this one's.
        const qsizetype before = results.size();
        // Events keep running for up to 5 s. A command that never reports gives nullopt.
        if (WaitUntil([this, before] { return results.size() > before; }, 5s) != WaitResult::Done)
            return std::nullopt;
        return results.last();
    }

    // A HEX file with 0x1000..0x1100 (bytes 00 01 02 …) in `folder`.
    QString WriteHexFile(const QString& folder, const QString& name = QStringLiteral("firmware.hex"))
    {
        // Creates nested folders and folder names with spaces before the file is written.
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Data records from 0x1000 to 0x1100 whose bytes count up from 00, so the byte at 0x1003
        // is 0x03, followed by the end-of-file record.
        file.write(CountingDataRecords(0x1000, 0x1100) + EndOfFileRecord() + "\n");
        return path;
    }

    // Connects through Showing, then imports a good HEX file. It clears the console and busy log
    // afterwards so the test sees only its own command.
    void ConnectAndOpen()
    {
        const auto connected = Finish(controller.Showing());
        ASSERT_TRUE(connected && connected->Succeeded());
        ASSERT_TRUE(controller.OpenHexFile(WriteHexFile(dir.filePath("fw"))));
        console.Clear();
        busyChanges.clear();
    }

    QTemporaryDir dir;
    // Members are built in declaration order: the ring before the device that uses it, and all
    // three collaborators before the controller that takes them. The controller is destroyed
    // first.
    RxRing ring;
    FakeBootDevice device{ring};
    FakeUpgradeConsole console;
    UpgradeController controller{device, ring, console};
    // Each folder passed to the folder store, in call order.
    QStringList stored;
    // Returned by the folder store; a non-empty value makes the controller report that the folder
    // was not stored.
    QString storeError;
    QList<bool> busyChanges;
    QList<OperationResult> results;
};

TEST_F(UpgradeControllerTest, DeviceInfoAsksTheBootloaderAndShowsItsAnswer)
{
    // The connect command run by Showing must finish before the device can be queried.
    ASSERT_TRUE(Finish(controller.Showing()));
    console.Clear();
    const auto info = Finish(controller.DeviceInfo());
    ASSERT_TRUE(info && info->Succeeded());
    // The fake answers the query with one Program region at 0x1000, length 0x11000, and version
    // flag 01.
    EXPECT_THAT(console.all, ElementsAre("Sending Bootloader Query Command...", "-----> DEVICE INFO <-----",
                                         "Packet Data Field Size:3A", "Bytes Per Address:     01",
                                         "Version Flag:          01", "Memory Type:           Program",
                                         "Address start:         00001000", "Address length:        00011000", " "));

    // No reply: the reason is the command's last line.
    device.answer = false;
    // With no answer, the message names the 50 ms reply time-out set in the fixture.
    console.Clear();
    ASSERT_TRUE(Finish(controller.DeviceInfo()));
    EXPECT_THAT(console.all, ElementsAre("Sending Bootloader Query Command...",
                                         "No reply from the bootloader within 50 ms. No device info."));
    console.Clear();
    ASSERT_TRUE(Finish(controller.ExtendedDeviceInfo()));
    EXPECT_THAT(console.all, ElementsAre("Sending Extended Query Command...", "Unable to retrieve Ext Device info!"));
}

TEST_F(UpgradeControllerTest, OpenImportsTheChosenFileAndRemembersItsFolder)
{
    ASSERT_TRUE(Finish(controller.Showing()));
    // Before any import, DialogFolder returns the fallback it is given.
    EXPECT_EQ(controller.DialogFolder("/program"), "/program") << "no HEX folder yet";
    const QString folder = dir.filePath("new folder");
    // An upper-case file name in a folder with a space still imports.
    const QString path = WriteHexFile(folder, "FIRMWARE.HEX");
    EXPECT_TRUE(controller.OpenHexFile(path));
    EXPECT_TRUE(controller.HexImportGood());
    EXPECT_EQ(controller.PICHexFileName(), path);
    EXPECT_EQ(controller.PICHexFileDir(), folder);
    EXPECT_EQ(controller.DialogFolder("/program"), folder);
    // A successful import stores the folder once.
    EXPECT_THAT(stored, ElementsAre(folder));
    EXPECT_EQ(console.all.last(), "Hex File imported successfully.");
    EXPECT_EQ(controller.Data().WriteImage[0x1003], 0x03);

    // A folder the settings file cannot take is said, the import goes on.
    storeError = QStringLiteral("Permission denied");
    // A failed folder store adds a console line but does not stop the import.
    EXPECT_TRUE(controller.OpenHexFile(path));
    EXPECT_THAT(console.all, Contains("The HEX folder was not stored in the settings file: Permission denied"));
}

TEST_F(UpgradeControllerTest, CancelledDialogOrUnreadableFileLeavesNothingToProgram)
{
    ConnectAndOpen();
    // nullopt stands for a cancelled file dialog. It clears the import flag, so Program then
    // refuses before sending any erase.
    EXPECT_FALSE(controller.OpenHexFile(std::nullopt));
    EXPECT_FALSE(controller.HexImportGood());
    ASSERT_TRUE(Finish(controller.Program()));
    EXPECT_THAT(console.all, ElementsAre("No file selected!", "Must select a hex file first!"));
    EXPECT_EQ(device.CountOf(BOOT_ERASE), 0);

    // Re-imports the good file, so the second case starts from a loaded state.
    ConnectAndOpen();
    const QString missing = dir.filePath("gone/firmware.hex");
    EXPECT_FALSE(controller.OpenHexFile(missing));
    EXPECT_FALSE(controller.HexImportGood());
    // An unreadable file gives exactly one line, starting with "Error: " and ending with the path.
    ASSERT_EQ(console.all.size(), 1);
    EXPECT_TRUE(console.all[0].startsWith("Error: ")) << console.all[0].toStdString();
    EXPECT_TRUE(console.all[0].endsWith(missing));
}

TEST_F(UpgradeControllerTest, ASecondCommandIsRefusedWhileOneRuns)
{
    ConnectAndOpen();
    // With no answer, DeviceInfo keeps the controller busy until the 50 ms time-out.
    device.answer = false;
    ASSERT_TRUE(controller.DeviceInfo());
    EXPECT_TRUE(controller.Busy());
    EXPECT_EQ(controller.RunningName(), "Device Info");
    EXPECT_EQ(controller.RunningPhase(), "query");
    // While a command runs, Verify and OpenHexFile both return false, and neither leaves any
    // trace.
    EXPECT_FALSE(controller.Verify());
    EXPECT_FALSE(controller.OpenHexFile(dir.filePath("fw/firmware.hex")));
    // Finish(true) only waits, this time for the DeviceInfo result already running.
    ASSERT_TRUE(Finish(true));
    EXPECT_THAT(console.all, Not(Contains("Beginning verify, please wait.....")));
    EXPECT_EQ(device.CountOf(BOOT_GET_DATA), 0);
    // Exactly one busy-on and one busy-off, because the refused calls never set busy.
    EXPECT_THAT(busyChanges, ElementsAre(true, false));
    EXPECT_FALSE(controller.Busy());
}

TEST_F(UpgradeControllerTest, CancellingProgramStopsItBeforeTheVerifyAndSaysWhere)
{
    ConnectAndOpen();
    QStringList phases;
    const QMetaObject::Connection seen = QObject::connect(&controller, &UpgradeController::phaseChanged,
                                                          [&phases](const QString& phase) { phases << phase; });
    // The controller is the context object, so Cancel runs on the first progress signal, which
    // comes during the program phase.
    const QMetaObject::Connection cancelling =
        QObject::connect(&controller, &UpgradeController::progress, &controller, [this] { controller.Cancel(); });
    const auto result = Finish(controller.Program());
    // Disconnecting before the second run lets it finish and verify.
    QObject::disconnect(cancelling);
    QObject::disconnect(seen);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Cancelled());
    // The cancel message names the phase that was running when the cancel arrived.
    EXPECT_EQ(result->message, "Program cancelled during program.");
    EXPECT_THAT(phases, ElementsAre("erase", "program"));
    EXPECT_EQ(console.normal.last(), "Program cancelled during program.");
    EXPECT_THAT(console.normal, Not(Contains("Program Complete!")));
    // No GET_DATA request shows that the verify never started.
    EXPECT_EQ(device.CountOf(BOOT_GET_DATA), 0);
    EXPECT_THAT(busyChanges, ElementsAre(true, false));

    // The next command runs as usual.
    console.Clear();
    const auto again = Finish(controller.Program());
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->Succeeded());
    EXPECT_THAT(console.normal, Contains("Verify passed!"));
}

TEST_F(UpgradeControllerTest, CancellingTheWaitForTheEraseEndsAtOnceAndThenRunsTheNextStep)
{
    ConnectAndOpen();
    // A 10 s erase wait, with no query answer after the erase, would hold the command for 10 s
    // unless the cancel ends it.
    controller.SetEraseTimeout(10s);
    device.answerQueryAfterErase = false;
    bool thenRan = false;
    // The cancel comes 10 ms into the wait and passes a continuation, which must still run once
    // the command has ended.
    QTimer::singleShot(10, &controller, [this, &thenRan] { controller.Cancel([&thenRan] { thenRan = true; }); });
    const auto started = std::chrono::steady_clock::now();
    const auto result = Finish(controller.Program());
    // Ending well under the erase time-out shows that the cancel broke the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Cancelled());
    EXPECT_TRUE(thenRan);
    EXPECT_THAT(console.normal, ElementsAre("Erase Device...Please be patient", "Sending Bootloader Query Command...",
                                            "Program cancelled during erase."));
    EXPECT_EQ(device.CountOf(BOOT_PROGRAM), 0);
}

TEST_F(UpgradeControllerTest, ABootloaderThatLeavesMidProgramEndsTheCommand)
{
    ConnectAndOpen();
    // The fake leaves at its third write from now, so the erase and the query get through and the
    // first program packet does not.
    device.unplugAtWrite = static_cast<int>(device.writes.size()) + 3;  // erase, query, first program packet
    const auto result = Finish(controller.Program());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->message, "The bootloader device is gone.");
    // Neither completion nor a verify failure is reported, only the device's departure.
    EXPECT_THAT(console.normal, Not(Contains("Program Complete!")));
    EXPECT_THAT(console.normal, Not(Contains("Verify failed!")));

    // Told by the link while a command waits: it ends at once with the reason.
    device.unplugAtWrite = 0;
    // Re-attaches the device and turns off its answers, so DeviceInfo waits until BootloaderLeft
    // ends it.
    device.bootloaderAttached = true;
    device.answer = false;
    ASSERT_TRUE(controller.DeviceInfo());
    controller.BootloaderLeft();
    const auto left = Finish(true);
    ASSERT_TRUE(left);
    EXPECT_TRUE(left->Failed());
    EXPECT_EQ(left->message, "The bootloader device is gone.");
}

TEST_F(UpgradeControllerTest, DestroyedWhileACommandRunsEndsItSilently)
{
    // A second controller with a 20 ms reply time-out, bound to the same fake device.
    auto doomed = std::make_unique<UpgradeController>(device, ring, console);
    doomed->SetReplyTimeout(20ms);
    device.SetBootloaderMode(&doomed->Boot());
    // With no answer, Showing stays waiting, so the controller is destroyed with a reply wait
    // still pending.
    device.answer = false;
    ASSERT_TRUE(doomed->Showing());
    const qsizetype lines = console.all.size();
    doomed.reset();
    // Unbinds the fake so it holds no pointer into the destroyed controller.
    device.SetBootloaderMode(nullptr);
    QTest::qWait(80);  // past the reply time-out: nothing of it may run
    // Any output from the destroyed controller's pending time-out would have grown the console.
    EXPECT_EQ(console.all.size(), lines);
}

}  // namespace
