#include "firmware/UpgradeCommands.h"
#include "firmware/Bootloader.h"
#include "firmware/UpgradeData.h"
#include "link/CommandCodes.h"
#include "link/RxRing.h"

#include "support/BootloaderRig.h"
#include "support/HexRecords.h"

#include <QBuffer>

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

namespace {

// A board in its bootloader: program memory 0x1000..0x12000.
class UpgradeCommandsTest : public ::testing::Test, protected BootloaderRig {
protected:
    UpgradeCommandsTest() : BootloaderRig(true, 50ms) { commands.SetEraseTimeout(50ms); }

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
        ASSERT_TRUE(commands.ConnectBootloader());
        ASSERT_TRUE(Import(CountingDataRecords(0x1000, 0x1100)));
        console.Clear();
    }

    UpgradeCommands commands{boot};
};

TEST_F(UpgradeCommandsTest, ConnectingQueriesAndSizesTheImages)
{
    data.BytesPerAddressProgram = 4;
    commands.SetHexImportGood(true);
    ring.RxAppend(std::vector<std::uint8_t>{1, 2, 3});  // left by the running firmware
    EXPECT_TRUE(commands.ConnectBootloader());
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

TEST_F(UpgradeCommandsTest, ConnectionFailsWithoutReplies)
{
    device.answer = false;
    EXPECT_FALSE(commands.ConnectBootloader());
    EXPECT_THAT(console.all,
                ElementsAre("Sending Bootloader Query Command...", "No reply from the bootloader within 50 ms.",
                            "Device bootloader connection FAILED!"));

    device.answer = true;
    device.SetRegions({{2, 0xF00000, 256}});  // no program memory
    console.Clear();
    EXPECT_FALSE(commands.ConnectBootloader());
    EXPECT_EQ(console.all.last(), "Device bootloader connection FAILED!");
}

TEST_F(UpgradeCommandsTest, CommandsNeedAnImportedFile)
{
    EXPECT_FALSE(commands.ProgramDevice());
    EXPECT_FALSE(commands.VerifyDevice());
    EXPECT_THAT(console.all, ElementsAre("Must select a hex file first!", "No file selected!"));
    EXPECT_TRUE(device.writes.empty());
}

TEST_F(UpgradeCommandsTest, ProgramErasesProgramsAndVerifies)
{
    ConnectAndImport();
    EXPECT_TRUE(commands.ProgramDevice());
    const QStringList head = console.normal.mid(0, 8);
    EXPECT_THAT(head, ElementsAre("Erase Device...Please be patient", "Sending Bootloader Query Command...",
                                  "Erase Complete!", "Program Device...Please be patient", "Program Complete!",
                                  "Beginning verify, please wait.....", "Downloaded PIC Data", "Verify passed!"));
    // Two dumps of 0x1000..0x1100, each after an empty line.
    ASSERT_EQ(console.normal.size(), 8 + 2 * 17);
    EXPECT_EQ(console.normal[8], "");
    EXPECT_EQ(console.normal[9], "1000:00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ");
    EXPECT_EQ(console.normal[25], "");
    EXPECT_EQ(console.normal[26], console.normal[9]) << "read back as written";
}

TEST_F(UpgradeCommandsTest, VerifyWritesEveryDifference)
{
    ConnectAndImport();
    ASSERT_TRUE(commands.ProgramDevice());
    device.flash[0x1003] = 0x55;
    device.flash[0x10FF] = 0x00;
    console.Clear();
    EXPECT_FALSE(commands.VerifyDevice());
    EXPECT_THAT(console.normal.mid(0, 5), ElementsAre("Beginning verify, please wait.....", "Downloaded PIC Data",
                                                      "Failed at address:1003 RD=55 WR=03",
                                                      "Failed at address:10FF RD=00 WR=FF", "Verify failed!"));

    data.UpgradeTraceLevel = 1;
    console.Clear();
    EXPECT_FALSE(commands.VerifyDevice());
    EXPECT_THAT(console.normal,
                ElementsAre("Beginning verify, please wait.....", "Downloaded PIC Data", "Verify failed!"));
}

TEST_F(UpgradeCommandsTest, AReadBackThatStopsEarlyFailsTheVerify)
{
    ConnectAndImport();
    data.UpgradeTraceLevel = 2;
    device.answer = false;  // the image matched the 0xFF of a fresh connection
    EXPECT_FALSE(commands.VerifyDevice());
    EXPECT_THAT(console.normal,
                ElementsAre("Beginning verify, please wait.....",
                            "Time-out: no reply to Get Data at address 00001000 within 50 ms; read-back stopped.",
                            "Verify failed!"));
}

TEST_F(UpgradeCommandsTest, AnEraseThatIsNeverConfirmedStopsProgram)
{
    ConnectAndImport();
    device.answerQueryAfterErase = false;
    EXPECT_FALSE(commands.ProgramDevice());
    EXPECT_THAT(console.normal, ElementsAre("Erase Device...Please be patient", "Sending Bootloader Query Command...",
                                            "Time-out: no reply from the bootloader within 50 ms after the erase; "
                                            "the erase is not confirmed."));
    EXPECT_EQ(device.CountOf(BOOT_PROGRAM), 0);
}

}  // namespace
