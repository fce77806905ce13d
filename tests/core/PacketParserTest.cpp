#include "core/link/PacketParser.h"
#include "core/link/RxRing.h"

#include "support/FakeConsole.h"
#include "support/FakeInterpreter.h"
#include "support/TempLog.h"

#include <gmock/gmock.h>

#include <vector>

using namespace qz;
using namespace qz::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A ring, the parser on it, a fake interpreter and console, and a clock the
// test moves by hand.
struct Receiver {
    Receiver()
    {
        parser.SetInterpreter(&interpreter);
        parser.SetConsole(&console);
        parser.SetClock([this] { return now; });
    }

    // What a transport does: append, then announce the count.
    void Receive(const Bytes& bytes)
    {
        ring.RxAppend(bytes);
        parser.ProcessQ(static_cast<int>(bytes.size()));
    }

    RxRing ring;
    PacketParser parser{ring};
    FakeInterpreter interpreter;
    FakeConsole console;
    qint64 now = 1000;
};

Bytes UsbReport(Bytes frame)
{
    frame.resize(64, 0x00);
    return frame;
}

}  // namespace

TEST(ProcessQ, TextEndedByCarriageReturnBecomesOneBlueLine)
{
    Receiver r;
    r.Receive({0x41, 0x42, 0x0D});
    ASSERT_EQ(r.console.lines.size(), 1);
    EXPECT_EQ(r.console.lines[0].text, QStringLiteral("AB"));
    EXPECT_EQ(r.console.lines[0].colour, ConsoleColour::Blue);
    EXPECT_EQ(r.ring.Unread(), 0);
}

TEST(ProcessQ, TextArrivingOneByteAtATimeIsShownAtItsCarriageReturn)
{
    Receiver r;
    for (std::uint8_t b : {'O', 'K', '\r'})
        r.Receive({b});
    EXPECT_EQ(r.console.Texts(), QStringList{QStringLiteral("OK")});
    EXPECT_EQ(r.ring.Unread(), 0);
}

TEST(ProcessQ, ControlAndHighBytesAreDroppedFromText)
{
    Receiver r;
    r.Receive({0x01, 'O', 0x09, 'K', 0xC8, 0x80, 0x0D});
    ASSERT_EQ(r.console.lines.size(), 1);
    EXPECT_EQ(r.console.lines[0].text, QString(QStringLiteral("OK")) + QChar(0x80));
}

// Boards end their lines with CR, LF, CR LF or LF CR; each is one line end,
// and two of the same in a row leave an empty line between.
TEST(ProcessQ, CarriageReturnAndLineFeedEachEndALineAndAPairEndsOne)
{
    struct Case {
        const char* text;
        QStringList lines;
    };
    const Case cases[] = {
        {"AB\nCD\n", {"AB", "CD"}},       {"AB\r\nCD\r\n", {"AB", "CD"}},   {"AB\n\rCD\n\r", {"AB", "CD"}},
        {"AB\r\rCD\r", {"AB", "", "CD"}}, {"AB\n\nCD\n", {"AB", "", "CD"}}, {"AB\r\n\r\nCD\r", {"AB", "", "CD"}},
    };
    for (const Case& c : cases) {
        Receiver whole;
        const std::string text = c.text;
        whole.Receive(Bytes(text.begin(), text.end()));
        EXPECT_EQ(whole.console.Texts(), c.lines) << c.text;
        // The halves of a pair may arrive in different chunks.
        Receiver bytewise;
        for (char ch : text)
            bytewise.Receive({static_cast<std::uint8_t>(ch)});
        EXPECT_EQ(bytewise.console.Texts(), c.lines) << c.text;
    }
}

// A board printing without line ends: what it prints is shown in pieces of
// the bounded length and nothing is held beyond one piece.
TEST(ProcessQ, TextWithoutLineEndsIsShownInBoundedPieces)
{
    Receiver r;
    const int pieces = 40;
    const int total = PacketParser::MAX_CONSOLE_LINE * pieces + 7;
    for (int sent = 0; sent < total;) {
        const int n = std::min(4000, total - sent);
        r.Receive(Bytes(static_cast<std::size_t>(n), 'A'));
        sent += n;
        ASSERT_LT(r.parser.ConsoleLine.size(), PacketParser::MAX_CONSOLE_LINE);
    }
    ASSERT_EQ(r.console.lines.size(), pieces);
    for (const FakeConsole::Line& line : r.console.lines)
        EXPECT_EQ(line.text, QString(PacketParser::MAX_CONSOLE_LINE, QLatin1Char('A')));
    // The line end that follows finishes the last piece; one cut just before
    // it adds no empty line.
    r.Receive({'\r', '\n'});
    ASSERT_EQ(r.console.lines.size(), pieces + 1);
    EXPECT_EQ(r.console.lines.back().text, QStringLiteral("AAAAAAA"));

    Receiver exact;
    exact.Receive(Bytes(static_cast<std::size_t>(PacketParser::MAX_CONSOLE_LINE), 'B'));
    exact.Receive({'\r', '\n', 'C', '\r'});
    EXPECT_EQ(exact.console.Texts(),
              (QStringList{QString(PacketParser::MAX_CONSOLE_LINE, QLatin1Char('B')), QStringLiteral("C")}));
}

TEST(ProcessQ, FramePaddedToAUsbReportIsInterpretedOnceAndTheRingEmpties)
{
    Receiver r;
    r.Receive(UsbReport({0xFF, 0xFF, 0xF0, 0x01, 0x00, 0xFE}));
    ASSERT_EQ(r.interpreter.packets.size(), 1);
    EXPECT_EQ(r.interpreter.packets[0].command, 0xF0);
    EXPECT_THAT(r.interpreter.packets[0].payload, ElementsAre(0x00));
    EXPECT_EQ(r.interpreter.packets[0].endMarker, 0xFE);
    EXPECT_EQ(r.ring.Unread(), 0);
    EXPECT_FALSE(r.parser.PacketActive);
    EXPECT_TRUE(r.console.lines.isEmpty());
}

TEST(ProcessQ, FrameSplitAcrossChunksCompletesWithTheSecondChunk)
{
    Receiver r;
    r.Receive({0xFF, 0xFF, 0xF0});
    EXPECT_TRUE(r.interpreter.packets.isEmpty());
    EXPECT_TRUE(r.parser.SyncFound);
    EXPECT_LE(r.ring.Unread(), 3);
    r.Receive({0x01, 0x00, 0xFE});
    ASSERT_EQ(r.interpreter.packets.size(), 1);
    EXPECT_EQ(r.interpreter.packets[0].command, 0xF0);
    EXPECT_EQ(r.ring.Unread(), 0);
}

TEST(ProcessQ, FrameArrivingByteByByteIsInterpretedOnce)
{
    Receiver r;
    const Bytes frame{0xFF, 0xFF, 0xF7, 0x02, 0x00, 0x41, 0xFE, 0x00, 0x00, 0x00};
    for (std::uint8_t b : frame)
        r.Receive({b});
    ASSERT_EQ(r.interpreter.packets.size(), 1);
    EXPECT_THAT(r.interpreter.packets[0].payload, ElementsAre(0x00, 0x41));
}

TEST(ProcessQ, LoneSyncByteWaitsForTheNextByte)
{
    Receiver r;
    r.Receive({'x', 0xFF});
    EXPECT_EQ(r.ring.Unread(), 1);
    EXPECT_FALSE(r.parser.SyncFound);
    r.Receive({0xFF, 0xF1, 0x01, 0x00, 0xFE, 0x00, 0x00});
    ASSERT_EQ(r.interpreter.packets.size(), 1);
    EXPECT_EQ(r.interpreter.packets[0].command, 0xF1);
}

TEST(ProcessQ, TripleSyncTakesTheThirdFFAsCommandAndWaitsFor243Bytes)
{
    Receiver r;
    r.Receive({0xFF, 0xFF, 0xFF, 0xF0, 0x01, 0x00, 0xFE});
    EXPECT_TRUE(r.parser.SyncFound);
    EXPECT_TRUE(r.interpreter.packets.isEmpty());
    // 240 announced payload bytes: the frame completes when 243 bytes are queued
    // behind the sync pair (5 already are).
    r.Receive(Bytes(237, 0x00));
    EXPECT_TRUE(r.interpreter.packets.isEmpty());
    r.Receive(Bytes(1, 0x00));  // a single byte completes it
    ASSERT_EQ(r.interpreter.packets.size(), 1);
    EXPECT_EQ(r.interpreter.packets[0].command, 0xFF);
    EXPECT_EQ(r.interpreter.packets[0].length, 0xF0);
}

TEST(ProcessQ, ZeroLengthFrameAtTheEndWaitsForOneMoreByte)
{
    Receiver r;
    r.Receive({0xFF, 0xFF, 0xF6, 0x00, 0xFE});
    EXPECT_TRUE(r.interpreter.packets.isEmpty());
    r.Receive({0x00, 0x00});
    ASSERT_EQ(r.interpreter.packets.size(), 1);
    EXPECT_EQ(r.interpreter.packets[0].command, 0xF6);
    EXPECT_TRUE(r.interpreter.packets[0].payload.empty());
}

TEST(ProcessQ, NoiseBetweenFramesIsSkippedAndBothFramesAreFound)
{
    Receiver r;
    r.Receive({0x07, 0xFF, 0x13, 0xFF, 0xFF, 0xF0, 0x01, 0x00, 0xFE, 0x99, 0x01, 0xFF, 0xFF, 0xF1, 0x01, 0x00, 0xFE,
               0x00, 0x00});
    ASSERT_EQ(r.interpreter.packets.size(), 2);
    EXPECT_EQ(r.interpreter.packets[0].command, 0xF0);
    EXPECT_EQ(r.interpreter.packets[1].command, 0xF1);
}

TEST(ProcessQ, UnconsumedPayloadIsDroppedByResynchronisation)
{
    Receiver r;
    r.interpreter.fixedLayout = 0;  // an unrecognised code reads nothing
    r.Receive(UsbReport({0xFF, 0xFF, 0xF6, 0x03, 0x41, 0x42, 0x0D, 0xFE, 0xFF, 0xFF, 0xF0, 0x01, 0x00, 0xFE}));
    ASSERT_EQ(r.interpreter.packets.size(), 2);
    EXPECT_EQ(r.interpreter.packets[1].command, 0xF0);
    EXPECT_EQ(r.ring.Unread(), 0);
}

TEST(ProcessQ, ScanStopsAtTheWriteIndexWhenTheCountIsTooLarge)
{
    Receiver r;
    r.ring.RxAppend(Bytes{'H', 'i', 0x0D});
    r.parser.ProcessQ(500);  // more announced than queued
    EXPECT_EQ(r.ring.Unread(), 0);
    EXPECT_EQ(r.ring.RxHeadPtr(), r.ring.RxTailPtr());
    EXPECT_EQ(r.console.Texts(), QStringList{QStringLiteral("Hi")});
}

TEST(ProcessQ, FrameWhoseRestNeverArrivesIsDroppedAfterTheBound)
{
    Receiver r;
    r.parser.SetStaleFrameBound(std::chrono::milliseconds(50));
    r.Receive({0xFF, 0xFF, 0xF7, 0x30, 0x00, 0x41});  // announces 48 bytes
    EXPECT_TRUE(r.parser.PacketActive);
    r.now += 51;
    r.Receive(UsbReport({0xFF, 0xFF, 0xF0, 0x01, 0x00, 0xFE}));
    ASSERT_EQ(r.interpreter.packets.size(), 1);
    EXPECT_EQ(r.interpreter.packets[0].command, 0xF0);
}

TEST(ProcessQ, SlowButTimelyBytesStillCompleteTheFrame)
{
    Receiver r;
    r.parser.SetStaleFrameBound(std::chrono::milliseconds(50));
    r.Receive({0xFF, 0xFF, 0xF0, 0x01});
    r.now += 40;
    r.Receive({0x00, 0xFE, 0x00});
    ASSERT_EQ(r.interpreter.packets.size(), 1);
    EXPECT_EQ(r.interpreter.packets[0].command, 0xF0);
}

TEST(ProcessQ, OverflowMidFrameResynchronisesOnTheNextFrame)
{
    TempLog t;
    Receiver r;
    r.ring.SetLog(&t.log);
    r.parser.SetLog(&t.log);
    r.Receive({0xFF, 0xFF, 0xF7, 0x30, 0x00});  // half a frame
    Bytes flood(RX_QUEUE_CAPACITY, 0x00);
    const Bytes ack{0xFF, 0xFF, 0xF0, 0x01, 0x00, 0xFE, 0x00};
    std::copy(ack.begin(), ack.end(), flood.end() - static_cast<long>(ack.size()));
    r.Receive(flood);
    ASSERT_EQ(r.interpreter.packets.size(), 1);
    EXPECT_EQ(r.interpreter.packets[0].command, 0xF0);
    EXPECT_THAT(t.Contents().toStdString(), HasSubstr("RxQueue overflow"));
}

TEST(ProcessQ, InterpreterReadingPastTheReceivedBytesCannotCorruptTheRing)
{
    Receiver r;
    r.interpreter.fixedLayout = 30;  // a fixed layout longer than what arrived
    r.Receive({0xFF, 0xFF, 0x29, 0x01, 0x05, 0xFE});
    EXPECT_EQ(r.ring.Unread(), 0);
    EXPECT_EQ(r.ring.RxHeadPtr(), r.ring.RxTailPtr());
    r.interpreter.fixedLayout = -1;
    r.Receive(UsbReport({0xFF, 0xFF, 0xF0, 0x01, 0x00, 0xFE}));
    ASSERT_EQ(r.interpreter.packets.size(), 2);
    EXPECT_EQ(r.interpreter.packets[1].command, 0xF0);
}

TEST(ProcessQ, WritesStartAndEndRingDumps)
{
    TempLog t;
    Receiver r;
    r.parser.SetLog(&t.log);
    r.Receive({'A', 0x0D});
    const std::string log = t.Contents().toStdString();
    EXPECT_THAT(log, HasSubstr("DQ==>ProcessQ-Start\nRxHeadPtr=0  RxTailPtr=2\n"));
    EXPECT_THAT(log, HasSubstr("DQ==>ProcessQ-End\nRxHeadPtr=2  RxTailPtr=2\n"));
}

TEST(ProcessQ, NestedRunLeavesBytesForTheOuterRun)
{
    // An interpreter that, like a modal box, lets the next chunk arrive and
    // be announced while it still works on the first frame.
    struct Reentrant : PacketInterpreter {
        Receiver* r = nullptr;
        QList<std::uint8_t> seen;
        void InterpretPacket(RxRing& ring, std::uint8_t command, std::uint8_t length) override
        {
            for (int i = 0; i <= length; ++i)
                ring.RxRead();
            seen.append(command);
            if (seen.size() == 1)
                r->Receive(UsbReport({0xFF, 0xFF, 0xF1, 0x01, 0x00, 0xFE}));
        }
    } reentrant;
    Receiver r;
    reentrant.r = &r;
    r.parser.SetInterpreter(&reentrant);
    r.Receive(UsbReport({0xFF, 0xFF, 0xF0, 0x01, 0x00, 0xFE}));
    EXPECT_THAT(reentrant.seen, ElementsAre(0xF0, 0xF1));
    EXPECT_EQ(r.ring.Unread(), 0);
}

// A serial port hands over what piled up since its last read, easily more
// than the ring holds: the ring takes it in pieces, the receive loop
// emptying it between them, and every frame arrives in order.
TEST(ProcessQ, AReadLargerThanTheRingReachesTheParserWhole)
{
    TempLog t;
    Receiver r;
    r.ring.SetLog(&t.log);
    r.ring.SetDrain([&r] { r.parser.ProcessQ(r.ring.Unread()); });
    Bytes burst;
    constexpr int kFrames = 64 * 1024 / 7;
    for (int i = 0; i < kFrames; ++i) {
        // A frame cut by each piece's end lands somewhere new every time.
        const Bytes frame{0xFF, 0xFF, 0x22, 0x01, static_cast<std::uint8_t>(i), 0xFE, 0x00};
        burst.insert(burst.end(), frame.begin(), frame.end());
    }
    r.Receive(burst);

    ASSERT_EQ(r.interpreter.packets.size(), kFrames);
    for (int i = 0; i < kFrames; ++i)
        ASSERT_EQ(r.interpreter.packets[i].payload.at(0), static_cast<std::uint8_t>(i)) << i;
    EXPECT_FALSE(r.ring.TakeOverflow());
    EXPECT_THAT(t.Contents().toStdString(), Not(HasSubstr("RxQueue overflow")));
}

// Only a receive loop that cannot run (busy further up the stack) loses
// bytes, and that is said once, with the count.
TEST(ProcessQ, AnOverflowComesOnlyFromALoopThatCannotRunAndIsSaidOnce)
{
    TempLog t;
    Receiver r;
    r.ring.SetLog(&t.log);
    int drains = 0;
    r.ring.SetDrain([&drains] { ++drains; });
    r.ring.RxAppend(Bytes(3 * RX_QUEUE_CAPACITY, 0x41));
    EXPECT_EQ(drains, 1);
    EXPECT_TRUE(r.ring.TakeOverflow());
    EXPECT_EQ(r.ring.Unread(), RX_QUEUE_CAPACITY);
    const QString log = QString::fromUtf8(t.Contents());
    EXPECT_EQ(log.count(QStringLiteral("RxQueue overflow")), 1) << log.toStdString();
    EXPECT_THAT(
        log.toStdString(),
        HasSubstr(
            QStringLiteral("RxQueue overflow: %1 unread bytes discarded").arg(2 * RX_QUEUE_CAPACITY).toStdString()));
}
