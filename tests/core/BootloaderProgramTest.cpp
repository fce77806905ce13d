#include "firmware/Bootloader.h"
#include "firmware/UpgradeData.h"
#include "link/CommandCodes.h"
#include "link/RxRing.h"

#include "support/BootloaderRig.h"

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

constexpr std::uint32_t kStart = 0x1000;
constexpr std::uint32_t kPacket = 58;

// "05@00001000/3A": command, address and size of a request.
std::string Describe(const BootReport& r)
{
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
        data.RAMBufferSize = 0x12000;
        data.SizeImages();
    }

    // Gives packet i (from kStart, 58 bytes each) data, the others stay blank.
    void FillPackets(const std::vector<int>& packets, std::uint32_t packetSize = kPacket)
    {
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

struct ProgramCase {
    const char* name;
    std::vector<int> dataPackets;
    std::uint32_t length;  // of the region, in bytes
    std::vector<std::string> reports;
    std::vector<QString> packetLines;  // trace lines after "Program Device..."
};

class ProgramRules : public BootloaderTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(ProgramRules, SendsDataPacketsAndClosesEveryRunOnce)
{
    const ProgramCase& c = GetParam();
    FillPackets(c.dataPackets);
    EXPECT_TRUE(boot.Program(kStart, kStart + c.length, kPacket, 1, 2));
    EXPECT_EQ(Sent(), c.reports);
    ASSERT_FALSE(console.all.isEmpty());
    EXPECT_EQ(console.all.first(), "Program Device...Please be patient");
    EXPECT_THAT(console.all.mid(1), ElementsAreArray(c.packetLines));
}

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
    ASSERT_TRUE(boot.Program(kStart, kStart + kPacket + 10, kPacket, 1, 2));
    ASSERT_EQ(device.writes.size(), 3u);
    const BootReport& full = device.writes[0];
    EXPECT_TRUE(std::equal(full.begin() + 6, full.end(), data.WriteImage.begin() + kStart));
    // A short packet's data sit at the end of the field, 0xFF before them.
    const BootReport& tail = device.writes[1];
    EXPECT_TRUE(std::all_of(tail.begin() + 6, tail.begin() + 54, [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(std::equal(tail.begin() + 54, tail.end(), data.WriteImage.begin() + kStart + kPacket));
    const BootReport& complete = device.writes[2];
    EXPECT_TRUE(std::all_of(complete.begin() + 6, complete.end(), [](std::uint8_t b) { return b == 0xFF; }));
    // The fake bootloader put the bytes where they belong.
    EXPECT_TRUE(std::equal(data.WriteImage.begin() + kStart, data.WriteImage.begin() + kStart + kPacket + 10,
                           device.flash.begin() + kStart));
}

TEST_F(BootloaderTest, PacketSizeIsLoweredToAMultipleOfTheWordSize)
{
    FillPackets({0, 1}, 56);
    EXPECT_TRUE(boot.Program(kStart, kStart + 112, 57, 1, 2));
    EXPECT_THAT(Sent(), ElementsAre("05@00001000/38", "05@00001038/38", "06@00001038/00"));
}

TEST_F(BootloaderTest, ProgramRefusesParametersThatWouldNeverAdvance)
{
    struct Bad {
        std::uint32_t start, end;
        std::uint8_t packet;
        std::uint16_t perAddress, word;
    };
    for (const Bad& b :
         {Bad{kStart + 1, kStart, 58, 1, 2}, Bad{kStart, kStart + 8, 58, 0, 2}, Bad{kStart, kStart + 8, 58, 1, 0},
          Bad{kStart, kStart + 8, 1, 1, 2}, Bad{kStart, kStart + 8, 64, 1, 2}, Bad{kStart, kStart + 8, 2, 4, 2}}) {
        console.Clear();
        EXPECT_FALSE(boot.Program(b.start, b.end, b.packet, b.perAddress, b.word));
        EXPECT_THAT(console.all, ElementsAre("Program Device...Please be patient",
                                             "Bad parameters specified when calling Program() function."));
    }
    EXPECT_TRUE(device.writes.empty());
}

TEST_F(BootloaderTest, WritesFailWhenTheBootloaderIsGone)
{
    device.bootloaderAttached = false;
    FillPackets({0, 1});
    EXPECT_FALSE(boot.Program(kStart, kStart + 3 * kPacket, kPacket, 1, 2));
    EXPECT_THAT(console.all.mid(1),
                ElementsAre("Error during program sending packet with address:00001000",
                            "Error during program sending packet with address:0000103A",
                            "Sending program complete data packet to skip a packet with address: 00001074",
                            "Error during program sending packet with address: 00001074"));

    console.Clear();
    boot.QueryDevice();
    boot.QueryExtendedInfo();
    EXPECT_FALSE(boot.EraseDevice());
    EXPECT_FALSE(boot.ResetDevice());
    EXPECT_EQ(boot.GetData(kStart, kStart + 8, kPacket, 1), Bootloader::GETDATA_FAILED);
    EXPECT_THAT(console.normal,
                ElementsAre("Sending Bootloader Query Command...", "Bootloader Query failed!",
                            "Sending Extended Query Command...", "Bootloader Extended Query Failed1",
                            "Erase Device...Please be patient", "Device Erase Failed", "Reset Device...",
                            "Device Reset Failed!", "Get Data Failed",
                            "Time-out: no reply to Get Data at address 00001000 within 50 ms; read-back stopped."));
}

TEST_F(BootloaderTest, ProgramReportsFailureWhenADataWriteFailsAndStopsWhenAsked)
{
    FillPackets({0, 1, 2});
    device.unplugAtWrite = 2;  // the second packet's write fails
    EXPECT_FALSE(boot.Program(kStart, kStart + 3 * kPacket, kPacket, 1, 2));
    EXPECT_EQ(device.writes.size(), 2u) << "later writes find no device";

    device.writes.clear();
    device.bootloaderAttached = true;
    device.unplugAtWrite = 0;
    int asked = 0;
    boot.SetStopCheck([&asked] { return ++asked == 2 ? QStringLiteral("Stop here.") : QString(); });
    console.Clear();
    EXPECT_FALSE(boot.Program(kStart, kStart + 3 * kPacket, kPacket, 1, 2));
    EXPECT_EQ(device.writes.size(), 1u);
    EXPECT_EQ(console.all.last(), "Stop here.");
}

}  // namespace
