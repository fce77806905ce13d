// The upgrade window's commands as operations against a fake bootloader:
// connecting, Program, Verify and what each says when the board misbehaves.

#include "core/firmware/UpgradeCommands.h"
#include "core/firmware/Bootloader.h"
#include "core/firmware/UpgradeData.h"
#include "core/link/CommandCodes.h"
#include "core/link/RxRing.h"

#include "support/BootloaderRig.h"
#include "support/HexRecords.h"

#include <QBuffer>

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;
using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// A board in its bootloader: program memory 0x1000..0x12000.
class UpgradeCommandsTest : public ::testing::Test, protected BootloaderRig {
protected:
    // The rig and the erase step share a 50 ms timeout, so unanswered commands fail quickly and
    // the messages quote "50 ms".
    UpgradeCommandsTest() : BootloaderRig(true, 50ms) { commands.SetEraseTimeout(50ms); }

    // Wraps the HEX text in an in-memory read-only QBuffer and returns whatever ImportHexFile
    // reports.
    bool Import(const QByteArray& text)
    {
        QBuffer file;
        file.setData(text);
        file.open(QIODevice::ReadOnly);
        return commands.ImportHexFile(file);
    }

    // Connected, with 0x1000..0x1100 of a HEX file imported.
    void ConnectAndImport()
    {
        // An ASSERT in this void helper returns only from the helper; the calling test keeps
        // running after a failure here.
        ASSERT_TRUE(RunOp(commands.Connect()).Succeeded());
        ASSERT_TRUE(Import(CountingDataRecords(0x1000, 0x1100)));
        // Clearing the console and the recorded writes leaves each test with only the output of
        // the command it runs next.
        console.Clear();
        device.writes.clear();
    }

    // Initialised after the BootloaderRig base, so `boot` already exists when it is passed in.
    UpgradeCommands commands{boot};
};

// Before connecting, the rig holds leftover receive bytes, a program address width of 4 and a good
// import flag. Connect resets the width to 1 with 2-byte words and clears the flag, so a file must
// be imported again. It sizes both images to program memory end 0x12000 plus 128 and fills the
// write image with 0xFF.
TEST_F(UpgradeCommandsTest, ConnectingQueriesAndSizesTheImages)
{
    data.BytesPerAddressProgram = 4;
    commands.SetHexImportGood(true);
    ring.RxAppend(std::vector<std::uint8_t>{1, 2, 3});  // left by the running firmware
    EXPECT_TRUE(RunOp(commands.Connect()).Succeeded());
    EXPECT_THAT(console.all, ElementsAre("Sending Bootloader Query Command...", "Sending Extended Query Command...",
                                         "Device bootloader connected..."));
    EXPECT_EQ(console.clears, 1);
    EXPECT_EQ(data.BytesPerAddressProgram, 1);
    EXPECT_EQ(data.ProgramWordSize, 2);
    EXPECT_FALSE(commands.HexImportGood());
    EXPECT_EQ(data.RAMBufferSize, 0x12000 + 128);
    EXPECT_EQ(data.WriteImage, std::vector<std::uint8_t>(0x12000 + 128, 0xFF));
    EXPECT_EQ(data.ReadImage.size(), data.WriteImage.size());
    EXPECT_EQ(data.ProgramRange().MemoryEnd, 0x12000u);
}

// With no reply, Connect stops after the first query and tells the user what to do. With replies
// but no region of type 1, it fails with a message about missing program memory.
TEST_F(UpgradeCommandsTest, ConnectionFailsWithoutRepliesAndSaysWhatToDo)
{
    device.answer = false;
    const OperationResult silent = RunOp(commands.Connect());
    EXPECT_EQ(silent.message, "Device bootloader connection FAILED!");
    ASSERT_EQ(console.all.size(), 2);
    EXPECT_EQ(console.all[0], "Sending Bootloader Query Command...");
    EXPECT_THAT(console.all[1].toStdString(), HasSubstr("No reply from the bootloader within 50 ms. Check the USB "
                                                        "cable; to try again, close this window and choose "
                                                        "Options > Firmware Upgrade"));

    device.answer = true;
    device.SetRegions({{2, 0xF00000, 256}});  // no program memory
    console.Clear();
    EXPECT_EQ(RunOp(commands.Connect()).message, "Device bootloader connection FAILED!");
    EXPECT_EQ(console.all.last(), "The bootloader reports no program memory.");
}

// Each command refuses, with its own message, until a file has been imported; nothing reaches the
// console or the device.
TEST_F(UpgradeCommandsTest, CommandsNeedAnImportedFile)
{
    EXPECT_EQ(RunOp(commands.ProgramDevice()).message, "Must select a hex file first!");
    EXPECT_EQ(RunOp(commands.Verify()).message, "No file selected!");
    EXPECT_TRUE(console.all.isEmpty());
    EXPECT_TRUE(device.writes.empty());
}

// Program erases, sends a query to confirm the erase, programs and then verifies.
TEST_F(UpgradeCommandsTest, ProgramErasesProgramsAndVerifies)
{
    ConnectAndImport();
    EXPECT_TRUE(RunOp(commands.ProgramDevice()).Succeeded());
    const QStringList head = console.normal.mid(0, 7);
    EXPECT_THAT(head, ElementsAre("Erase Device...Please be patient", "Sending Bootloader Query Command...",
                                  "Erase Complete!", "Program Device...Please be patient", "Program Complete!",
                                  "Beginning verify, please wait.....", "Downloaded PIC Data"));
    // Two dumps of 0x1000..0x1100, each after an empty line, then the verdict last.
    ASSERT_EQ(console.normal.size(), 7 + 2 * 17 + 1);
    EXPECT_EQ(console.normal[7], "");
    EXPECT_EQ(console.normal[8], "1000:00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ");
    EXPECT_EQ(console.normal[24], "");
    // Index 8 is the first row of the written dump and index 25 the first row of the read-back
    // dump, after the empty line at 24.
    EXPECT_EQ(console.normal[25], console.normal[8]) << "read back as written";
    EXPECT_EQ(console.normal.last(), "Verify passed!");
}

// RD is the byte read from the device and WR the one expected from the file. The summary gives the
// count and the first and last differing addresses in eight hex digits. Each difference also goes
// to the detail log.
TEST_F(UpgradeCommandsTest, AFailedVerifyEndsWithItsSummaryAndVerdictAndLogsEveryDifference)
{
    ConnectAndImport();
    ASSERT_TRUE(RunOp(commands.ProgramDevice()).Succeeded());
    device.flash[0x1003] = 0x55;
    device.flash[0x10FF] = 0x00;
    console.Clear();
    EXPECT_EQ(RunOp(commands.Verify()).message, "Verify failed!");
    // Dumps first; the differences, their summary and the verdict last.
    EXPECT_THAT(console.normal.mid(0, 3), ElementsAre("Beginning verify, please wait.....", "Downloaded PIC Data", ""));
    EXPECT_THAT(console.normal.mid(console.normal.size() - 3),
                ElementsAre("Failed at address:1003 RD=55 WR=03", "Failed at address:10FF RD=00 WR=FF",
                            "2 bytes differ, from 00001003 to 000010FF."));
    EXPECT_THAT(console.detail,
                ElementsAre("Failed at address:1003 RD=55 WR=03", "Failed at address:10FF RD=00 WR=FF"));

    // Many differences: a few on the console, every one in the log. (The
    // byte at 0x10EE still matches.)
    std::fill(device.flash.begin() + 0x1000, device.flash.begin() + 0x1100, 0xEE);
    // 256 bytes set to 0xEE differ everywhere except where the counting data is already 0xEE,
    // giving 255 (0xFF) differences. The console lists only the first SHOWN_DIFFERENCES, and the
    // summary names detailPlace as the full list.
    data.UpgradeTraceLevel = 2;
    console.detailPlace = "the log file /tmp/LogFile-MAIN.TXT";
    console.Clear();
    EXPECT_EQ(RunOp(commands.Verify()).message, "Verify failed!");
    EXPECT_EQ(console.detail.size(), 0xFF);
    EXPECT_EQ(console.normal.filter("Failed at address:").size(), UpgradeCommands::SHOWN_DIFFERENCES);
    EXPECT_EQ(console.normal.last(), "255 bytes differ, from 00001000 to 000010FF. The first 8 are listed above; "
                                     "the log file /tmp/LogFile-MAIN.TXT lists them all.");

    // At trace level 1 only the two opening lines appear: no dumps, no differences and no detail
    // log. The verdict comes only in the result message.
    data.UpgradeTraceLevel = 1;
    console.Clear();
    EXPECT_EQ(RunOp(commands.Verify()).message, "Verify failed!");
    EXPECT_THAT(console.normal, ElementsAre("Beginning verify, please wait.....", "Downloaded PIC Data"));
    EXPECT_TRUE(console.detail.isEmpty());
}

// With the device silent during read-back, the verify fails, and its second console line names the
// address it stopped at, 00001000.
TEST_F(UpgradeCommandsTest, AReadBackThatStopsEarlyFailsTheVerifyWithItsReason)
{
    ConnectAndImport();
    data.UpgradeTraceLevel = 2;
    device.answer = false;  // the image matched the 0xFF of a fresh connection
    EXPECT_EQ(RunOp(commands.Verify()).message, "Verify failed!");
    ASSERT_EQ(console.normal.size(), 2);
    EXPECT_EQ(console.normal[0], "Beginning verify, please wait.....");
    EXPECT_THAT(console.normal[1].toStdString(), HasSubstr("did not answer while reading back address 00001000"));
}

// The erase goes out, but its confirming query is never answered within the erase timeout, so no
// BOOT_PROGRAM command is sent.
TEST_F(UpgradeCommandsTest, AnEraseThatIsNeverConfirmedStopsProgram)
{
    ConnectAndImport();
    device.answerQueryAfterErase = false;
    const OperationResult result = RunOp(commands.ProgramDevice());
    EXPECT_THAT(result.message.toStdString(),
                HasSubstr("The bootloader did not confirm the erase (no reply within 50 ms); nothing was "
                          "programmed."));
    EXPECT_THAT(console.normal, ElementsAre("Erase Device...Please be patient", "Sending Bootloader Query Command..."));
    EXPECT_EQ(device.CountOf(BOOT_PROGRAM), 0);
}

// A packet size of 1 is smaller than the 2-byte program word set on connect, so Program refuses
// before erasing. The reason goes to the detail log and the result message, and nothing reaches
// the console or the device.
TEST_F(UpgradeCommandsTest, PacketsTooSmallForAWordAreRefusedBeforeAnythingIsErased)
{
    device.packetSize = 1;
    ConnectAndImport();
    const OperationResult result = RunOp(commands.ProgramDevice());
    EXPECT_EQ(result.message.toStdString(),
              "The bootloader reports packets of 1 bytes, too small for one program word. Nothing was erased or "
              "written. Reset the board and try again; if this repeats, its bootloader does not work with this "
              "tool.");
    EXPECT_THAT(console.detail, ElementsAre("Bad parameters specified when calling Program() function."));
    EXPECT_TRUE(console.all.isEmpty());
    EXPECT_TRUE(device.writes.empty()) << "nothing erased";
}

TEST_F(UpgradeCommandsTest, BytesOutsideProgramMemoryAreSaidToBeLeftUnprogrammed)
{
    // Region 1 is program memory at 0x1000, region 2 holds 0x100 bytes at 0xF00000 and region 3
    // holds 0x0E bytes at 0x300000.
    device.SetRegions({{1, 0x1000, 0x11000}, {2, 0xF00000, 0x100}, {3, 0x300000, 0x0E}});
    ASSERT_TRUE(RunOp(commands.Connect()).Succeeded());
    EXPECT_TRUE(commands.NotProgrammedNote().isEmpty());
    // The linear address records move the following data to 0xF00000 and then to 0x300000. That
    // gives 0x20 (32) bytes in region 2 and 0x0E (14) in region 3, the counts the note reports.
    ASSERT_TRUE(Import(CountingDataRecords(0x1000, 0x1040) + LinearAddressRecord(0x00F0) + "\n" +
                       CountingDataRecords(0x0000, 0x0020) + LinearAddressRecord(0x0030) + "\n" +
                       CountingDataRecords(0x0000, 0x000E)));
    const QString note = QStringLiteral("Not programmed: 32 bytes of EEPROM, 14 bytes of Configuration from the HEX "
                                        "file. Only program memory is written and verified.");
    EXPECT_EQ(commands.NotProgrammedNote(), note);
    console.Clear();
    EXPECT_TRUE(RunOp(commands.ProgramDevice()).Succeeded());
    // In Program's output, the note comes right after "Program Complete!" and before the verify
    // begins.
    EXPECT_THAT(console.normal.mid(4, 3), ElementsAre("Program Complete!", note, "Beginning verify, please wait....."));
}

}  // namespace
