#include "common/Wait.h"
#include "firmware/Bootloader.h"
#include "firmware/UpgradeData.h"
#include "link/CommandCodes.h"
#include "link/RxRing.h"

#include "support/BootloaderRig.h"

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

namespace {

class BootReplyTest : public ::testing::Test, protected BootloaderRig {
protected:
    BootReplyTest() : BootloaderRig(true, 100ms)
    {
        for (std::size_t i = 0; i < device.flash.size(); ++i)
            device.flash[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    }

    bool ReadBackMatches(std::uint32_t start, std::uint32_t end) const
    {
        return data.ReadImage.size() >= end &&
               std::equal(device.flash.begin() + start, device.flash.begin() + end, data.ReadImage.begin() + start);
    }
};

TEST_F(BootReplyTest, GetDataReadsARangeWithAShortLastReply)
{
    // 58 + 20 bytes: the second reply carries n = 20 in bytes 44 to 63.
    EXPECT_EQ(boot.GetData(0x1000, 0x1000 + 78, 58, 1), Bootloader::GETDATA_DONE);
    EXPECT_TRUE(ReadBackMatches(0x1000, 0x1000 + 78));
    EXPECT_EQ(boot.GetDataResults[5], 20);
    EXPECT_EQ(boot.GetDataResults[44], device.flash[0x1000 + 58]);
    EXPECT_THAT(console.all,
                ElementsAre("Sending Get Data Command...", "Address=1000 Bytes=3A", "Sending Get Data Command...",
                            "Address=103A Bytes=14", "Downloaded PIC Data"));
    EXPECT_THAT(console.normal, ElementsAre("Downloaded PIC Data"));
}

TEST_F(BootReplyTest, GetDataReadsRangesBeyond32KiB)
{
    EXPECT_EQ(boot.GetData(0x1000, 0x12000, 58, 1), Bootloader::GETDATA_DONE);
    EXPECT_TRUE(ReadBackMatches(0x1000, 0x12000));
}

TEST_F(BootReplyTest, GetDataStopsOnRepliesThatCannotAdvance)
{
    for (const int n : {0, 59, 200}) {
        device.getDataReplySize = n;
        device.writes.clear();
        console.Clear();
        EXPECT_EQ(boot.GetData(0x1000, 0x1100, 58, 1), Bootloader::GETDATA_FAILED);
        EXPECT_EQ(device.writes.size(), 1u);
        EXPECT_EQ(console.all.last(), QStringLiteral("Error: Get Data reply with %1 data bytes at address 00001000; "
                                                     "read-back stopped.")
                                          .arg(n));
    }
}

TEST_F(BootReplyTest, GetDataTakesWhatTheReplyCarries)
{
    // A bootloader that sends fewer bytes than asked: the read moves on by n.
    device.getDataReplySize = 10;
    EXPECT_EQ(boot.GetData(0x1000, 0x1000 + 30, 58, 1), Bootloader::GETDATA_DONE);
    EXPECT_EQ(device.writes.size(), 3u);
    EXPECT_EQ(ReportU32(device.writes[2], 1), 0x1014u);
    EXPECT_TRUE(ReadBackMatches(0x1000, 0x1000 + 30));
}

TEST_F(BootReplyTest, GetDataBoundsEachReplyAndRefusesBadParameters)
{
    device.answer = false;
    EXPECT_EQ(boot.GetData(0x1000, 0x1100, 58, 1), Bootloader::GETDATA_FAILED);
    EXPECT_EQ(console.all.last(),
              "Time-out: no reply to Get Data at address 00001000 within 100 ms; read-back stopped.");

    for (const auto& [start, end, packet, perAddress] :
         {std::tuple{0x1100u, 0x1000u, 58, 1}, std::tuple{0x1000u, 0x1100u, 0, 1},
          std::tuple{0x1000u, 0x1100u, 58, 0}}) {
        console.Clear();
        EXPECT_EQ(boot.GetData(start, end, static_cast<std::uint8_t>(packet), static_cast<std::uint16_t>(perAddress)),
                  Bootloader::GETDATA_BAD_PARAMETERS);
        EXPECT_THAT(console.all, ElementsAre("Error, bad parameters provided to call of GetData()"));
    }
}

TEST_F(BootReplyTest, ReadImageKeepsItsBytesAndGrowsToAtLeast32KiB)
{
    data.ReadImage.assign(16, 0xAB);
    EXPECT_EQ(boot.GetData(0x20, 0x20, 58, 1), Bootloader::GETDATA_DONE);
    EXPECT_EQ(data.ReadImage.size(), 0x8000u);
    EXPECT_EQ(data.ReadImage[15], 0xAB);
    EXPECT_EQ(data.ReadImage[16], 0x00);
}

TEST_F(BootReplyTest, RepliesGoToTheRecordOfTheAwaitedRequest)
{
    boot.SetTimerPICExpired(false);
    boot.QueryDevice();
    EXPECT_TRUE(boot.WaitForReply());
    EXPECT_EQ(boot.QueryResults, device.QueryReply());

    boot.SetTimerPICExpired(false);
    EXPECT_FALSE(boot.BootReplyReceived);
    boot.QueryExtendedInfo();
    EXPECT_TRUE(boot.WaitForReply());
    EXPECT_EQ(boot.ExtendedQueryResults[0], BOOT_EXTENDED_QUERY);
    EXPECT_EQ(boot.QueryResults, device.QueryReply()) << "the query record keeps its last reply";
}

TEST_F(BootReplyTest, BlocksAreTakenSixtyFourBytesAtATime)
{
    boot.QueryDevice();  // awaiting a query reply
    BootReport first{};
    first[0] = BOOT_QUERY;
    first[1] = 1;
    BootReport second = first;
    second[1] = 2;
    ring.RxAppend(std::span(first.data(), 63));
    boot.OnBootPacketRx();
    EXPECT_FALSE(boot.BootReplyReceived);
    ring.RxAppend(std::span(first.data() + 63, 1));
    ring.RxAppend(second);
    boot.OnBootPacketRx();
    EXPECT_TRUE(boot.BootReplyReceived);
    EXPECT_EQ(boot.QueryResults[1], 2) << "both blocks taken, the last one stays";
    EXPECT_EQ(ring.Unread(), 0);

    // Bytes left by the running firmware would shift every reply.
    ring.RxAppend(std::vector<std::uint8_t>{0, 0, 0});
    boot.DropUnreadBytes();
    ring.RxAppend(first);
    boot.OnBootPacketRx();
    EXPECT_EQ(boot.QueryResults, first);
}

TEST_F(BootReplyTest, ReplyTimeOutExpiresAndEveryArmingGetsTheWholePeriod)
{
    device.answer = false;
    boot.SetReplyTimeout(200ms);
    boot.SetTimerPICExpired(false);
    boot.QueryDevice();
    WaitUntil([] { return false; }, 130ms);
    EXPECT_FALSE(boot.TimerPICExpired());
    boot.SetTimerPICExpired(false);  // the next request
    WaitUntil([] { return false; }, 120ms);
    EXPECT_FALSE(boot.TimerPICExpired()) << "re-arming restarts the period";
    EXPECT_FALSE(boot.WaitForReply());
    EXPECT_TRUE(boot.TimerPICExpired());

    boot.SetTimerPICExpired(false);
    boot.SetTimerPICExpired(true);  // closing the window stops the time-out
    EXPECT_TRUE(boot.TimerPICExpired());
}

}  // namespace
