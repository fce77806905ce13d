// Requests and replies of the bootloader, and ReadBack (GetData): where
// replies are stored, which are dropped, and how a read-back ends.

#include "core/firmware/BootJob.h"
#include "core/firmware/Bootloader.h"
#include "core/firmware/UpgradeData.h"
#include "core/link/CommandCodes.h"
#include "core/link/RxRing.h"

#include "support/BootloaderRig.h"

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The 100 ms bound is the wait that appears in the timeout messages below.
class BootReplyTest : public ::testing::Test, protected BootloaderRig {
protected:
    BootReplyTest() : BootloaderRig(true, 100ms)
    {
        // Bytes vary with both the low and high parts of the address, so a chunk read from the
        // wrong place fails to match. For example, flash[0x1000] is (0x7000 + 0x10) cut to eight
        // bits, which is 0x10.
        for (std::size_t i = 0; i < device.flash.size(); ++i)
            device.flash[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    }

    bool ReadBackMatches(std::uint32_t start, std::uint32_t end) const
    {
        // The size check comes first so std::equal never reads past the end of ReadImage.
        return data.ReadImage.size() >= end &&
               std::equal(device.flash.begin() + start, device.flash.begin() + end, data.ReadImage.begin() + start);
    }

    // A job that sends one request and waits for its reply.
    OperationResult Request(std::uint8_t command, std::chrono::milliseconds bound)
    {
        // The job sends a single request and waits up to bound. A reply succeeds the job, and a
        // failure passes its reason on.
        return RunOp(std::make_unique<BootJob>(boot, QStringLiteral("Request"), [command, bound](BootJob& job) {
            job.Request(
                command, bound, [&job] { job.Succeed(); }, [&job](const QString& why) { job.Fail(why); });
        }));
    }

    static BootReport Reply(std::uint8_t command, std::uint32_t address = 0)
    {
        BootReport r{};
        r[0] = command;
        // The address is stored low byte first in bytes 1 to 4, e.g. 0x1000 gives 00 10 00 00.
        for (std::size_t k = 0; k < 4; ++k)
            r[1 + k] = static_cast<std::uint8_t>(address >> (8 * k));
        return r;
    }
};

TEST_F(BootReplyTest, GetDataReadsARangeWithAShortLastReply)
{
    // 58 + 20 bytes: the second reply carries n = 20 in bytes 44 to 63.
    EXPECT_TRUE(GetData(0x1000, 0x1000 + 78, 58, 1).Succeeded());
    EXPECT_TRUE(ReadBackMatches(0x1000, 0x1000 + 78));
    // Byte 5 holds the count 0x14. The data are right-aligned, so byte 64 - 20 = 44 holds the
    // first byte of the second chunk, the flash byte at 0x103A.
    EXPECT_EQ(boot.GetDataResults[5], 20);
    EXPECT_EQ(boot.GetDataResults[44], device.flash[0x1000 + 58]);
    // The per-request lines appear only in console.all, while the normal level gets just the
    // closing line.
    EXPECT_THAT(console.all,
                ElementsAre("Sending Get Data Command...", "Address=1000 Bytes=3A", "Sending Get Data Command...",
                            "Address=103A Bytes=14", "Downloaded PIC Data"));
    EXPECT_THAT(console.normal, ElementsAre("Downloaded PIC Data"));
}

TEST_F(BootReplyTest, GetDataReadsRangesBeyond32KiBAndReportsProgress)
{
    // 0x11000 bytes, past 0x8000, at 58 per reply take 1200 full replies and one of 32 bytes.
    ReadBack read(boot, 0x1000, 0x12000, 58, 1);
    qint64 last = -1;
    qint64 reports = 0;
    QObject::connect(&read, &Operation::progress, &read, [&last, &reports](qint64 done, qint64 total) {
        EXPECT_EQ(total, 0x11000);
        // The total stays fixed and done never goes down, ending at the total.
        EXPECT_GE(done, last);
        last = done;
        ++reports;
    });
    const auto result = RunToEnd(read);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Succeeded());
    EXPECT_TRUE(ReadBackMatches(0x1000, 0x12000));
    EXPECT_EQ(last, 0x11000);
    EXPECT_GT(reports, 1000);  // one per reply
}

TEST_F(BootReplyTest, GetDataStopsOnRepliesThatCannotAdvance)
{
    // 0 cannot advance, 59 is more than the 58 asked for, and 200 is more than a 64-byte report
    // holds. Each stops after the first request.
    for (const int n : {0, 59, 200}) {
        device.getDataReplySize = n;
        device.writes.clear();
        console.Clear();
        const OperationResult result = GetData(0x1000, 0x1100, 58, 1);
        EXPECT_THAT(result.message.toStdString(),
                    HasSubstr("The bootloader sent an unusable reply while reading back address 00001000"));
        EXPECT_EQ(device.writes.size(), 1u);
        EXPECT_THAT(console.detail,
                    ElementsAre(QStringLiteral("Get Data reply with %1 data bytes at address 00001000; read-back "
                                               "stopped.")
                                    .arg(n)));
    }
}

TEST_F(BootReplyTest, GetDataTakesWhatTheReplyCarries)
{
    // A bootloader that sends fewer bytes than asked: the read moves on by n.
    device.getDataReplySize = 10;
    // At 10 bytes per reply, 30 bytes take requests at 0x1000, 0x100A and 0x1014.
    EXPECT_TRUE(GetData(0x1000, 0x1000 + 30, 58, 1).Succeeded());
    EXPECT_EQ(device.writes.size(), 3u);
    EXPECT_EQ(ReportU32(device.writes[2], 1), 0x1014u);
    EXPECT_TRUE(ReadBackMatches(0x1000, 0x1000 + 30));
}

TEST_F(BootReplyTest, GetDataBoundsEachReplyAndRefusesBadParameters)
{
    // With no reply, the message names the address and the rig's 100 ms bound.
    device.answer = false;
    EXPECT_EQ(GetData(0x1000, 0x1100, 58, 1).message,
              "The bootloader did not answer while reading back address 00001000 (no reply within 100 ms); the "
              "read-back stopped. Check the USB cable and try again.");

    // The cases are start after end, a packet size of 0, and 0 bytes per address.
    for (const auto& [start, end, packet, perAddress] :
         {std::tuple{0x1100u, 0x1000u, 58, 1}, std::tuple{0x1000u, 0x1100u, 0, 1},
          std::tuple{0x1000u, 0x1100u, 58, 0}}) {
        console.Clear();
        const OperationResult result =
            GetData(start, end, static_cast<std::uint8_t>(packet), static_cast<std::uint16_t>(perAddress));
        EXPECT_THAT(result.message.toStdString(), HasSubstr("The board cannot be read back."));
        EXPECT_THAT(console.detail, ElementsAre("Error, bad parameters provided to call of GetData()"));
        EXPECT_TRUE(console.all.isEmpty());
    }
}

TEST_F(BootReplyTest, ReadImageKeepsItsBytesAndGrowsToAtLeast32KiB)
{
    // Even an empty range grows ReadImage to 0x8000 bytes. The 16 earlier bytes stay, and the new
    // bytes are zero.
    data.ReadImage.assign(16, 0xAB);
    EXPECT_TRUE(GetData(0x20, 0x20, 58, 1).Succeeded());
    EXPECT_EQ(data.ReadImage.size(), 0x8000u);
    EXPECT_EQ(data.ReadImage[15], 0xAB);
    EXPECT_EQ(data.ReadImage[16], 0x00);
}

TEST_F(BootReplyTest, RepliesGoToTheRecordOfTheAwaitedRequest)
{
    // A query reply goes into QueryResults, and an extended query reply goes into
    // ExtendedQueryResults.
    EXPECT_TRUE(Request(BOOT_QUERY, 100ms).Succeeded());
    EXPECT_EQ(boot.QueryResults, device.QueryReply());

    EXPECT_TRUE(Request(BOOT_EXTENDED_QUERY, 100ms).Succeeded());
    EXPECT_EQ(boot.ExtendedQueryResults[0], BOOT_EXTENDED_QUERY);
    EXPECT_EQ(boot.QueryResults, device.QueryReply()) << "the query record keeps its last reply";

    device.answer = false;
    EXPECT_EQ(Request(BOOT_QUERY, 30ms).message, "No reply from the bootloader within 30 ms.");
}

TEST_F(BootReplyTest, ALateReplyIsNotTakenForTheNextRequestsReply)
{
    // The query waited for times out; its reply comes while a Get data waits.
    boot.Expect(BOOT_GET_DATA, 0x1000);
    ring.RxAppend(Reply(BOOT_QUERY));
    boot.OnBootPacketRx();
    EXPECT_FALSE(boot.BootReplyReceived);
    // So does a get-data reply for an earlier address.
    ring.RxAppend(Reply(BOOT_GET_DATA, 0x0FC6));
    boot.OnBootPacketRx();
    EXPECT_FALSE(boot.BootReplyReceived);
    EXPECT_EQ(console.detail.size(), 2);
    ring.RxAppend(Reply(BOOT_GET_DATA, 0x1000));
    boot.OnBootPacketRx();
    EXPECT_TRUE(boot.BootReplyReceived);
    EXPECT_EQ(ReportU32(boot.GetDataResults, 1), 0x1000u);
}

TEST_F(BootReplyTest, BlocksAreTakenSixtyFourBytesAtATime)
{
    boot.Expect(BOOT_QUERY);
    BootReport first = Reply(BOOT_QUERY);
    first[1] = 1;
    BootReport second = first;
    second[1] = 2;
    // 63 bytes are not a whole block, so nothing is taken yet.
    ring.RxAppend(std::span(first.data(), 63));
    boot.OnBootPacketRx();
    EXPECT_FALSE(boot.BootReplyReceived);
    // The missing byte plus a second full block make two blocks. Both are taken in order, so the
    // second one overwrites the first.
    ring.RxAppend(std::span(first.data() + 63, 1));
    ring.RxAppend(second);
    boot.OnBootPacketRx();
    EXPECT_TRUE(boot.BootReplyReceived);
    EXPECT_EQ(boot.QueryResults[1], 2) << "both blocks taken, the last one stays";
    EXPECT_EQ(ring.Unread(), 0);

    // Bytes left by the running firmware would shift every reply.
    ring.RxAppend(std::vector<std::uint8_t>{0, 0, 0});
    // Dropping the three stray bytes first lets the next block be read from its own start;
    // otherwise it would be taken three bytes early.
    boot.DropUnreadBytes();
    ring.RxAppend(first);
    boot.OnBootPacketRx();
    EXPECT_EQ(boot.QueryResults, first);
}

}  // namespace
