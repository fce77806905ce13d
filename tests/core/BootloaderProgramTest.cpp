/*
 * Drives Bootloader programming against the fake device of BootloaderRig and checks, report by
 * report, what goes out. FillPackets puts data into WriteImage one packet at a time from kStart,
 * so each case decides which packets are blank. Describe turns each written report into
 * "command@address/size" text, and Sent lists those texts in write order. The cases cover how runs
 * of data are closed by program-complete reports, the byte layout of a report, packet-size
 * rounding, refused parameters, a vanished device, a failed write and a cancel.
 */
#include "core/firmware/Bootloader.h"
#include "core/firmware/UpgradeData.h"
#include "core/link/CommandCodes.h"
#include "core/link/RxRing.h"

#include "support/BootloaderRig.h"

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

// Every expected address below is kStart plus a whole number of packets, e.g. packet 3 sits at
// 0x1000 + 3 * 58 = 0x10AE.
constexpr std::uint32_t kStart = 0x1000;
// 58 is 0x3A, the size byte seen in the expected reports. The layout test shows data starting at
// report byte 6, so 58 data bytes fill a 64-byte report.
constexpr std::uint32_t kPacket = 58;

// "05@00001000/3A": command, address and size of a request.
std::string Describe(const BootReport& r)
{
    // Byte 0 is the command, bytes 1 to 4 are read by ReportU32 as the address, and byte 5 is the
    // size. Each field is zero-padded hex, and the text is uppercased so it matches "3A" rather
    // than "3a".
    return QStringLiteral("%1@%2/%3")
        .arg(r[0], 2, 16, QLatin1Char('0'))
        .arg(ReportU32(r, 1), 8, 16, QLatin1Char('0'))
        .arg(r[5], 2, 16, QLatin1Char('0'))
        .toUpper()
        .toStdString();
}

class BootloaderTest : public ::testing::Test, protected BootloaderRig {
protected:
    BootloaderTest() : BootloaderRig(true, std::chrono::milliseconds(50))
    {
        // RAMBufferSize is set before SizeImages runs, so that call sees the new value.
        data.RAMBufferSize = 0x12000;
        data.SizeImages();
    }

    // Gives packet i (from kStart, 58 bytes each) data, the others stay blank.
    void FillPackets(const std::vector<int>& packets, std::uint32_t packetSize = kPacket)
    {
        // Each byte is i + k cut to eight bits. The 58 values of k give distinct bytes, so at most
        // one of them is 0xFF and a filled packet is never all 0xFF.
        for (const int i : packets)
            for (std::uint32_t k = 0; k < packetSize; ++k)
                data.WriteImage[kStart + i * packetSize + k] = static_cast<std::uint8_t>(i + k);
    }

    std::vector<std::string> Sent() const
    {
        std::vector<std::string> out;
        for (const BootReport& r : device.writes)
            out.push_back(Describe(r));
        return out;
    }
};

// One region is programmed from kStart. reports holds the expected Describe texts in send order.
struct ProgramCase {
    const char* name;
    std::vector<int> dataPackets;
    std::uint32_t length;  // of the region, in bytes
    std::vector<std::string> reports;
    std::vector<QString> packetLines;  // trace lines after "Program Device..."
};

class ProgramRules : public BootloaderTest, public ::testing::WithParamInterface<ProgramCase> {};

// Blank packets send nothing unless they come straight after data; then a 06 report at the blank's
// address closes the run. At the region's end a final 06 goes out at the last packet's address,
// unless a blank run has already closed the region.
TEST_P(ProgramRules, SendsDataPacketsAndClosesEveryRunOnce)
{
    const ProgramCase& c = GetParam();
    FillPackets(c.dataPackets);
    // The arguments are start, end, packet size, 1 byte per address and a word size of 2, in the
    // order the Bad struct below names them.
    EXPECT_TRUE(Program(kStart, kStart + c.length, kPacket, 1, 2).Succeeded());
    EXPECT_EQ(Sent(), c.reports);
    // The header line is expected even when start equals end and nothing is sent, so the assert
    // guards first().
    ASSERT_FALSE(console.all.isEmpty());
    EXPECT_EQ(console.all.first(), "Program Device...Please be patient");
    EXPECT_THAT(console.all.mid(1), ElementsAreArray(c.packetLines));
}

// In DataBlanksData, packet 1 at 0x103A follows data and gets a 06. Packet 2 at 0x1074 is only
// logged as skipped. Packet 3 at 0x10AE is data, and the final 06 reuses that address. The lambda
// makes each case's name its test name.
INSTANTIATE_TEST_SUITE_P(
    Regions, ProgramRules,
    ::testing::Values(ProgramCase{"AllBlank",
                                  {},
                                  3 * kPacket,
                                  {"06@00001074/00"},
                                  {"Skipping all 0xFF with address: 00001000",
                                   "Skipping all 0xFF with address: 0000103A",
                                   "Skipping all 0xFF with address: 00001074",
                                   "Sending final program complete command for this region."}},
                      ProgramCase{"DataBlanksData",
                                  {0, 3},
                                  4 * kPacket,
                                  {"05@00001000/3A", "06@0000103A/00", "05@000010AE/3A", "06@000010AE/00"},
                                  {"Sending program complete data packet to skip a packet with address: 0000103A",
                                   "Skipping all 0xFF with address: 00001074",
                                   "Sending final program complete command for this region."}},
                      ProgramCase{"EndsWithBlanks",
                                  {0, 1},
                                  4 * kPacket,
                                  {"05@00001000/3A", "05@0000103A/3A", "06@00001074/00"},
                                  {"Sending program complete data packet to skip a packet with address: 00001074",
                                   "Skipping all 0xFF with address: 000010AE",
                                   "Done.....final program complete already sent for this region."}},
                      ProgramCase{"ShortFinalPacket",
                                  {0, 1},
                                  kPacket + 10,
                                  {"05@00001000/3A", "05@0000103A/0A", "06@0000103A/00"},
                                  {"Sending final program complete command for this region."}},
                      ProgramCase{"StartEqualsEnd", {}, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BootloaderTest, ProgramPacketLayout)
{
    FillPackets({0, 1});
    // 68 bytes is one full packet plus a 10-byte tail, so three reports are expected: two data
    // packets and one program complete.
    ASSERT_TRUE(Program(kStart, kStart + kPacket + 10, kPacket, 1, 2).Succeeded());
    ASSERT_EQ(device.writes.size(), 3u);
    const BootReport& full = device.writes[0];
    // The data field starts after the command, the four address bytes and the size byte.
    EXPECT_TRUE(std::equal(full.begin() + 6, full.end(), data.WriteImage.begin() + kStart));
    // A short packet's data sit at the end of the field, 0xFF before them.
    const BootReport& tail = device.writes[1];
    // With 10 data bytes, the data begin at 64 - 10 = 54, so bytes 6 to 53 are 48 filler bytes.
    EXPECT_TRUE(std::all_of(tail.begin() + 6, tail.begin() + 54, [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(std::equal(tail.begin() + 54, tail.end(), data.WriteImage.begin() + kStart + kPacket));
    const BootReport& complete = device.writes[2];
    // A program-complete report carries no data, so its whole field is 0xFF.
    EXPECT_TRUE(std::all_of(complete.begin() + 6, complete.end(), [](std::uint8_t b) { return b == 0xFF; }));
    // The fake bootloader put the bytes where they belong.
    EXPECT_TRUE(std::equal(data.WriteImage.begin() + kStart, data.WriteImage.begin() + kStart + kPacket + 10,
                           device.flash.begin() + kStart));
}

TEST_F(BootloaderTest, PacketSizeIsLoweredToAMultipleOfTheWordSize)
{
    FillPackets({0, 1}, 56);
    // A packet size of 57 with a word size of 2 becomes 56 (0x38). The 112-byte region is two such
    // packets, and FillPackets uses 56 so the data line up.
    EXPECT_TRUE(Program(kStart, kStart + 112, 57, 1, 2).Succeeded());
    EXPECT_THAT(Sent(), ElementsAre("05@00001000/38", "05@00001038/38", "06@00001038/00"));
}

TEST_F(BootloaderTest, ProgramRefusesParametersThatWouldNeverAdvanceWithAMessageForTheUser)
{
    struct Bad {
        std::uint32_t start, end;
        std::uint8_t packet;
        std::uint16_t perAddress, word;
        const char* why;
    };
    // Each entry is refused before anything is sent. A 64-byte packet is more than the 58-byte
    // data field. A word size of 0 is reported as "packets of 58 bytes, too small".
    for (const Bad& b : {Bad{kStart + 1, kStart, 58, 1, 2, "ends before it starts"},
                         Bad{kStart, kStart + 8, 58, 0, 2, "0 bytes per address"},
                         Bad{kStart, kStart + 8, 58, 1, 0, "packets of 58 bytes, too small"},
                         Bad{kStart, kStart + 8, 1, 1, 2, "packets of 1 bytes, too small"},
                         Bad{kStart, kStart + 8, 64, 1, 2, "packets of 64 bytes, more than a report can carry"},
                         Bad{kStart, kStart + 8, 2, 4, 2, "packets of 2 bytes, too small"}}) {
        // Clearing the console per case lets each case expect only its own header line.
        console.Clear();
        const OperationResult result = Program(b.start, b.end, b.packet, b.perAddress, b.word);
        EXPECT_TRUE(result.Failed());
        EXPECT_THAT(result.message.toStdString(), HasSubstr(b.why));
        EXPECT_THAT(result.message.toStdString(), HasSubstr("Nothing was erased or written."));
        // The programmer's wording goes to the log, not to the user.
        EXPECT_THAT(console.all, ElementsAre("Program Device...Please be patient"));
        EXPECT_THAT(console.detail, ElementsAre("Bad parameters specified when calling Program() function."));
    }
    // Writes are not cleared in the loop, so this single check covers all six cases.
    EXPECT_TRUE(device.writes.empty());
}

TEST_F(BootloaderTest, WritesFailWhenTheBootloaderIsGone)
{
    // With the device gone, Program ends at its first write, and every other call fails with its
    // own normal-level line, in call order.
    device.bootloaderAttached = false;
    FillPackets({0, 1});
    const OperationResult programmed = Program(kStart, kStart + 3 * kPacket, kPacket, 1, 2);
    EXPECT_EQ(programmed.message, "The bootloader device is gone.");
    EXPECT_THAT(console.all.mid(1), ElementsAre("Error during program sending packet with address:00001000"))
        << "the device gone ends Program at its first failed write";

    // The console is cleared so the normal list below holds only the lines of these five calls.
    console.Clear();
    EXPECT_FALSE(boot.QueryDevice());
    EXPECT_FALSE(boot.QueryExtendedInfo());
    EXPECT_FALSE(boot.EraseDevice());
    EXPECT_FALSE(boot.ResetDevice());
    EXPECT_EQ(GetData(kStart, kStart + 8, kPacket, 1).message, "The bootloader device is gone.");
    EXPECT_THAT(console.normal, ElementsAre("Sending Bootloader Query Command...", "Bootloader Query failed!",
                                            "Sending Extended Query Command...", "Bootloader Extended Query Failed1",
                                            "Erase Device...Please be patient", "Device Erase Failed",
                                            "Reset Device...", "Device Reset Failed!", "Get Data Failed"));
}

TEST_F(BootloaderTest, AFailedWriteWithTheDeviceStillThereIsReportedAndProgramGoesOn)
{
    FillPackets({0, 1, 2});
    // Program goes on after the failed write, so all four reports are recorded, including the
    // failed one at 0x103A, and the result counts one failed request.
    device.failWrite = 2;  // the second packet's write fails, the device stays
    const OperationResult result = Program(kStart, kStart + 3 * kPacket, kPacket, 1, 2);
    EXPECT_TRUE(result.Failed());
    EXPECT_THAT(result.message.toStdString(), HasSubstr("1 program requests could not be sent"));
    EXPECT_THAT(Sent(), ElementsAre("05@00001000/3A", "05@0000103A/3A", "05@00001074/3A", "06@00001074/00"));
    EXPECT_THAT(console.all, Contains("Error during program sending packet with address:0000103A"));
}

TEST_F(BootloaderTest, CancelStopsProgramBetweenTwoPacketsAndNothingMoreGoesOut)
{
    FillPackets({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    // The operation is built directly rather than through Program, so the progress signal can be
    // connected before it runs.
    ProgramRegion program(boot, kStart, kStart + 20 * kPacket, kPacket, 1, 2);
    QList<qint64> progress;
    // The handler cancels on the first progress report. That report comes after a turn of 8
    // packets (8 * 58 bytes), and 20 packets leave more turns that never start.
    QObject::connect(&program, &Operation::progress, &program, [&program, &progress](qint64 done, qint64) {
        progress << done;
        program.Cancel();
    });
    // RunToEnd returns an optional, so has_value is asserted before the result is used.
    const auto result = RunToEnd(program);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Cancelled());
    // One turn of packets went out; no Program complete after the cancel.
    EXPECT_EQ(progress, QList<qint64>{8 * kPacket});
    EXPECT_EQ(device.writes.size(), 8u);
    EXPECT_EQ(device.CountOf(BOOT_PROGRAM_COMPLETE), 0);
}

}  // namespace
