/*
 * Checks the receive ring's index stepping, its reads, peeks and appends across the wrap, its
 * count, its overflow and underrun reports, clearing, and the DumpRxQueue text. Tests place the
 * read and write indexes directly with SetPointers(read, write), which RxHeadPtr and RxTailPtr
 * then return, so a case near the wrap needs no long fill first. Rings built with a TempLog's log
 * write their Ptr Error and overflow lines there, and the tests compare that text exactly or by
 * substring.
 */
#include "core/link/RxRing.h"

#include "support/TempLog.h"

#include <gmock/gmock.h>

#include <vector>

using namespace qz;
using qz::test::TempLog;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(RxRing, NextWrapsAfterTheTopIndex)
{
    EXPECT_EQ(RxRing::RxNext(0), 1);
    EXPECT_EQ(RxRing::RxNext(RX_QUEUE_TOP - 1), RX_QUEUE_TOP);
    // The top index steps back to 0, so indexes run from 0 to RX_QUEUE_TOP inclusive.
    EXPECT_EQ(RxRing::RxNext(RX_QUEUE_TOP), 0);
}

TEST(RxRing, ReadPeekAndAppendAcrossTheWrap)
{
    RxRing ring;
    // With both indexes one below the top, the four bytes land at TOP-1, TOP, 0 and 1, which
    // leaves the write index at 2.
    ring.SetPointers(RX_QUEUE_TOP - 1, RX_QUEUE_TOP - 1);
    const std::vector<std::uint8_t> bytes{1, 2, 3, 4};
    ring.RxAppend(bytes);
    EXPECT_EQ(ring.RxTailPtr(), 2);
    EXPECT_EQ(ring.Unread(), 4);
    EXPECT_EQ(ring.RxPeek(3), 4);
    EXPECT_EQ(ring.RxRead(), 1);
    EXPECT_EQ(ring.RxRead(), 2);
    EXPECT_EQ(ring.RxRead(), 3);
    // The three reads took TOP-1, TOP and 0, so the read index is now 1.
    EXPECT_EQ(ring.RxHeadPtr(), 1);
    EXPECT_EQ(ring.RxRead(), 4);
    EXPECT_EQ(ring.Unread(), 0);
}

TEST(RxRing, CountWhileWrappedLogsPtrErrorWithWriteThenReadIndex)
{
    TempLog t;
    RxRing ring(&t.log);
    // Read index 8190 is above write index 5, so the ring is wrapped and the count of 8 has to be
    // taken across the wrap; the log line names the write index first.
    ring.SetPointers(8190, 5);
    EXPECT_EQ(ring.RxCount(), 8);
    // Each wrapped count logs again, so two counts give two identical lines.
    EXPECT_EQ(ring.RxCount(), 8);
    const QByteArray log = t.Contents();
    EXPECT_EQ(log.count("Ptr Error 5 8190\n"), 2);
}

TEST(RxRing, CountWithoutWrapLogsNothing)
{
    TempLog t;
    RxRing ring(&t.log);
    ring.SetPointers(3, 10);
    // Unwrapped, the count is write minus read: 10 - 3 = 7.
    EXPECT_EQ(ring.RxCount(), 7);
    EXPECT_THAT(t.Contents().toStdString(), Not(HasSubstr("Ptr Error")));
}

TEST(RxRing, OverflowKeepsTheNewestBytesAndReportsOnce)
{
    TempLog t;
    RxRing ring(&t.log);
    // Each byte holds its own index, so the bytes that survive show which one was dropped.
    std::vector<std::uint8_t> bytes(RX_QUEUE_CAPACITY + 1);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    ring.RxAppend(bytes);
    // The ring stays consistent: full, not empty, oldest byte gone.
    EXPECT_EQ(ring.Unread(), RX_QUEUE_CAPACITY);
    // Byte 0 was discarded to make room, so the oldest kept byte is 1 and the newest is the low
    // byte of RX_QUEUE_CAPACITY.
    EXPECT_EQ(ring.RxPeek(0), 1);
    EXPECT_EQ(ring.RxPeek(RX_QUEUE_CAPACITY - 1), static_cast<std::uint8_t>(RX_QUEUE_CAPACITY));
    EXPECT_TRUE(ring.TakeOverflow());
    // The overflow is reported once; the second call finds it cleared.
    EXPECT_FALSE(ring.TakeOverflow());
    EXPECT_THAT(t.Contents().toStdString(), HasSubstr("RxQueue overflow: 1 unread bytes discarded"));
}

TEST(RxRing, ByteByByteOverflowNeverReadsAsEmpty)
{
    RxRing ring;
    // Appending one byte at a time past the cell count must still leave a full ring, not one that
    // reads as empty.
    for (int i = 0; i < RX_QUEUE_CELLS + 10; ++i)
        ring.RxAppend(static_cast<std::uint8_t>(i));
    EXPECT_EQ(ring.Unread(), RX_QUEUE_CAPACITY);
    EXPECT_EQ(ring.RxPeek(RX_QUEUE_CAPACITY - 1), static_cast<std::uint8_t>(RX_QUEUE_CELLS + 9));
}

TEST(RxRing, ClearZeroesCellsAndIndexes)
{
    RxRing ring;
    ring.RxAppend(std::vector<std::uint8_t>{9, 9, 9});
    ring.RxClear();
    EXPECT_EQ(ring.RxHeadPtr(), 0);
    EXPECT_EQ(ring.RxTailPtr(), 0);
    EXPECT_EQ(ring.Cells()[1], 0);
}

TEST(DumpRxQueue, ListsReadToWriteIndexInclusiveAndBreaksAfterMultiplesOf16)
{
    TempLog t;
    RxRing ring;
    // Indexes at 14 put the three bytes in cells 14 to 16 and the write index at 17, so the dump
    // lists cells 14 through 17 and ends its first line after cell 16.
    ring.SetPointers(14, 14);
    ring.RxAppend(std::vector<std::uint8_t>{'A', 0x42, 0x0D});  // cells 14, 15, 16; 17 stays 0
    DumpRxQueue(&t.log, ring, "HID Device Data");
    QByteArray expected;
    expected += "DQ==>HID Device Data\n";
    expected += "RxHeadPtr=14  RxTailPtr=17\n";
    expected += "41@A -42@B -0D@\r -\n";
    expected += QByteArray("00@") + '\0' + " ----------------------------------\n";
    expected += "A-B-\n";
    expected += "=================================\n";
    expected += "\n";
    EXPECT_EQ(t.Contents(), expected);
}

TEST(DumpRxQueue, WrappedRingListsNoBytes)
{
    TempLog t;
    RxRing ring;
    // With the read index above the write index the dump prints only its frame.
    ring.SetPointers(8000, 3);
    DumpRxQueue(&t.log, ring, "RS232 Rx");
    EXPECT_EQ(t.Contents(), QByteArray("DQ==>RS232 Rx\nRxHeadPtr=8000  RxTailPtr=3\n"
                                       "---------------------------------\n\n"
                                       "=================================\n\n"));
}

TEST(DumpRxQueue, NothingWhenDumpsAreOff)
{
    TempLog t;
    t.log.SetRingDumpsEnabled(false);
    RxRing ring;
    DumpRxQueue(&t.log, ring, "ProcessQ-Start");
    EXPECT_TRUE(t.Contents().isEmpty());
}

TEST(RxRing, ReadingAnEmptyRingNeverPassesTheWriteIndex)
{
    RxRing ring;
    ring.RxAppend(std::vector<std::uint8_t>{7});
    EXPECT_EQ(ring.RxRead(), 7);
    EXPECT_FALSE(ring.TakeUnderrun());
    // Reads of an empty ring set the underrun flag and leave the read index on the write index.
    ring.RxRead();
    ring.RxRead();
    EXPECT_TRUE(ring.TakeUnderrun());
    EXPECT_EQ(ring.RxHeadPtr(), ring.RxTailPtr());
    EXPECT_EQ(ring.Unread(), 0);
}
