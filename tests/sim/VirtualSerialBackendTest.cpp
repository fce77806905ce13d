// Simulated serial boards: the ports on offer, raw bytes both ways, and the
// reply faults as the PC's receive path sees them.

#include "sim/VirtualSerialBackend.h"
#include "SimTestSupport.h"
#include "core/link/CommandCodes.h"
#include "support/Wait.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace qz::test {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

class SerialBoard : public ::testing::Test {
protected:
    // Opens a port with a board of this configuration and feeds everything
    // it sends to the PC's receive path.
    void Start(const SimConfig& config)
    {
        // Each received chunk is kept as delivered, to check how replies are split, and is also
        // parsed by pc into packets.
        board = backend.AddPort(config);
        QObject::connect(&backend, &SerialPortBackend::bytesReceived, &backend, [this](const QByteArray& bytes) {
            chunks.append(bytes);
            pc.Feed(bytes);
        });
        QString error;
        // Open must succeed for the board's own port name, or the test stops with the error text;
        // the baud rate is not varied in these tests.
        ASSERT_TRUE(backend.Open(backend.PortName(board), 230400, &error)) << error.toStdString();
    }

    bool WaitForPackets(int count)
    {
        // Using >= means extra packets still count; true only when count packets arrived within 2
        // s.
        return WaitUntil([this, count] { return pc.Count() >= count; }, 2000ms) == WaitResult::Done;
    }

    std::vector<std::uint8_t> Commands() const
    {
        std::vector<std::uint8_t> out;
        for (const auto& p : pc.Packets())
            out.push_back(p.command);
        return out;
    }

    VirtualSerialBackend backend;
    SimBoard* board = nullptr;
    QList<QByteArray> chunks;
    ReplyCollector pc;
};

TEST_F(SerialBoard, OffersTheSerialModelsByName)
{
    // AddSerialModels adds two ports, then a second Quarn3 gets "-2" appended to its name;
    // AvailablePorts lists ports in the order they were added.
    backend.AddSerialModels();
    backend.AddPort(DefaultSimConfig(FixtureType::Quarn3));
    const QList<SerialPortInfo> ports = backend.AvailablePorts();
    ASSERT_EQ(ports.size(), 3);
    EXPECT_EQ(ports[0].name, QStringLiteral("SIM:quarn3"));
    EXPECT_EQ(ports[0].description, QStringLiteral("Simulated Quarn Controller III"));
    EXPECT_EQ(ports[1].name, QStringLiteral("SIM:glenk2"));
    EXPECT_EQ(ports[1].description, QStringLiteral("Simulated Glenk Controller II"));
    EXPECT_EQ(ports[2].name, QStringLiteral("SIM:quarn3-2"));
}

TEST_F(SerialBoard, AnyModelAnswersRawBytesLater)
{
    Start(DefaultSimConfig(FixtureType::Quarn1));
    EXPECT_EQ(backend.OpenPortName(), QStringLiteral("SIM:quarn1"));
    const QByteArray request = Request(CMD_CONNECTION_REQUEST) + Request(CMD_GET_SERIAL_NUMBER);
    // Write reports the whole length as taken and delivers nothing at once; both replies follow
    // later, in request order.
    EXPECT_EQ(backend.Write(request), request.size());
    EXPECT_TRUE(chunks.isEmpty());
    ASSERT_TRUE(WaitForPackets(2));
    EXPECT_THAT(Commands(), ElementsAre(REPLY_BOARD_TYPE, REPLY_SERIAL_NUMBER));
    // The first chunk is exactly the board-type frame: a zero byte, then the model name as
    // payload.
    EXPECT_EQ(chunks.front(), Request(REPLY_BOARD_TYPE, QByteArray(1, '\0') + "Quarn Ctrl 1"));
}

TEST_F(SerialBoard, OpenAndWriteFailuresSayWhy)
{
    QString error;
    // Opening an unknown port fails with an error that names it, and writing with no port open
    // returns -1.
    EXPECT_FALSE(backend.Open(QStringLiteral("SIM:nothing"), 9600, &error));
    EXPECT_THAT(error.toStdString(), ::testing::HasSubstr("SIM:nothing"));
    EXPECT_EQ(backend.Write(Request(CMD_CONNECTION_REQUEST)), -1);
}

TEST_F(SerialBoard, UnplugAtTheNthPacketClosesThePortWithAnError)
{
    SimConfig config = DefaultSimConfig(FixtureType::Glenk2);
    // With unplugAtPacket = 2, the first write is taken and the second returns -1. portError then
    // follows once, the port is closed and disappears from the list, and the reply queued for the
    // first packet is lost with the board.
    config.faults.unplugAtPacket = 2;
    Start(config);
    QSignalSpy errors(&backend, &SerialPortBackend::portError);
    EXPECT_GT(backend.Write(Request(CMD_CONNECTION_REQUEST)), 0);
    EXPECT_EQ(backend.Write(Request(CMD_GET_SERIAL_NUMBER)), -1);
    ASSERT_EQ(WaitUntil([&errors] { return errors.count() == 1; }, 2000ms), WaitResult::Done);
    EXPECT_FALSE(backend.IsOpen());
    EXPECT_TRUE(backend.AvailablePorts().isEmpty());
    EXPECT_EQ(pc.Count(), 0);  // the pending reply went with the board
}

TEST_F(SerialBoard, DroppedReplyIsMissingAndTheRestArrive)
{
    SimConfig config = DefaultSimConfig(FixtureType::Quarn3);
    // dropReply = 2 drops only the second reply; the third still arrives.
    config.faults.dropReply = 2;
    Start(config);
    backend.Write(Request(CMD_CONNECTION_REQUEST) + Request(CMD_GET_SERIAL_NUMBER) + Request(CMD_GET_API_LEVELS));
    ASSERT_TRUE(WaitForPackets(2));
    EXPECT_THAT(Commands(), ElementsAre(REPLY_BOARD_TYPE, REPLY_API_LEVELS));
}

TEST_F(SerialBoard, DelayedReplyHoldsBackTheOnesBehindIt)
{
    SimConfig config = DefaultSimConfig(FixtureType::Quarn3);
    // The second reply is held 150 ms and the third waits behind it, so the count stays at one at
    // first and the order is kept in the end.
    config.faults.delayReply = 2;
    config.faults.delayReplyMs = 150;
    Start(config);
    backend.Write(Request(CMD_CONNECTION_REQUEST) + Request(CMD_GET_SERIAL_NUMBER) + Request(CMD_GET_API_LEVELS));
    ASSERT_TRUE(WaitForPackets(1));
    EXPECT_EQ(pc.Count(), 1);
    ASSERT_TRUE(WaitForPackets(3));
    EXPECT_THAT(Commands(), ElementsAre(REPLY_BOARD_TYPE, REPLY_SERIAL_NUMBER, REPLY_API_LEVELS));
}

TEST_F(SerialBoard, GarbageBetweenFramesReachesTheConsoleAndFramesStillParse)
{
    SimConfig config = DefaultSimConfig(FixtureType::Glenk2);
    // The console gets one "OK" line per reply, so the bytes go out with each frame, and pc still
    // parses both frames around them.
    config.faults.garbage = Bytes({'O', 'K', 0x0D});
    Start(config);
    backend.Write(Request(CMD_CONNECTION_REQUEST) + Request(CMD_GET_DEVICE_STATUS));
    ASSERT_TRUE(WaitForPackets(2));
    EXPECT_THAT(Commands(), ElementsAre(REPLY_BOARD_TYPE, REPLY_DEVICE_STATUS));
    EXPECT_EQ(pc.console.Texts(), QStringList({QStringLiteral("OK"), QStringLiteral("OK")}));
}

TEST_F(SerialBoard, SplitRepliesArriveInChunks)
{
    SimConfig config = DefaultSimConfig(FixtureType::Quarn3);
    // With splitAt = 4, the 18-byte frame comes in chunks of 4, 4, 4, 4 and 2, five in all, and
    // the 13-byte payload still decodes whole.
    config.faults.splitAt = 4;
    Start(config);
    backend.Write(Request(CMD_CONNECTION_REQUEST));
    ASSERT_TRUE(WaitForPackets(1));
    EXPECT_EQ(chunks.size(), 5);  // 18 bytes in pieces of 4
    EXPECT_EQ(pc.Packets()[0].payload.size(), 13u);
}

TEST_F(SerialBoard, IgnoredCodesAndNakAll)
{
    SimConfig config = DefaultSimConfig(FixtureType::Quarn3);
    // The device-status request gets no reply at all. nakAll answers the store request with a NAK
    // and leaves the script empty, while API levels is still answered, so two packets arrive.
    config.faults.ignoredCodes = {CMD_GET_DEVICE_STATUS};
    config.faults.nakAll = true;
    Start(config);
    backend.Write(Request(CMD_GET_DEVICE_STATUS) + Request(CMD_STORE_SCRIPT_WORD, Bytes({0x70, 0, 0, 0, 0})) +
                  Request(CMD_GET_API_LEVELS));
    ASSERT_TRUE(WaitForPackets(2));
    EXPECT_THAT(Commands(), ElementsAre(REPLY_NAK, REPLY_API_LEVELS));
    EXPECT_EQ(board->Model().Script().Count(), 0);
}

TEST_F(SerialBoard, TraceShowsEveryFrameBothWays)
{
    FakeConsole trace;
    Start(DefaultSimConfig(FixtureType::Quarn3));
    // The sink is set after Start and before the writes. It gets each received and sent frame with
    // its hex bytes, plus a line for code 0x77, which the board does not know; only one packet is
    // awaited because 0x77 gets no reply.
    board->SetTraceSink(TraceToConsole(trace));
    backend.Write(Request(CMD_CONNECTION_REQUEST) + Request(0x77));
    ASSERT_TRUE(WaitForPackets(1));
    EXPECT_THAT(trace.Texts().join(u'\n').toStdString(),
                ::testing::AllOf(::testing::HasSubstr("quarn3 RX F7 connection request: FF FF F7 01 00 FE"),
                                 ::testing::HasSubstr("quarn3 TX F7 board type: FF FF F7 0D 00 51"),
                                 ::testing::HasSubstr("unknown code 77 ignored")));
}

}  // namespace
}  // namespace qz::test
