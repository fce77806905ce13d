// The handshake operation against a scripted board: what it sends to its
// own board, what it ignores, its retries and its ends.

#include "core/connection/Handshake.h"
#include "core/link/CommandCodes.h"
#include "core/link/ReplyFlags.h"
#include "support/RunOperation.h"

#include <gmock/gmock.h>

#include <QSet>

#include <algorithm>

using namespace qz;
using namespace qz::test;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Answers like a board seen through the interpreter: each reply sets its
// flag and posts the next request (on the next turn, as a posted message).
class ScriptedBoard {
public:
    // The type given here is the one every follow-up reply reports.
    explicit ScriptedBoard(FixtureType type) : type_(type) {}

    // send refuses once goneReason is set; otherwise it records the code and, unless the code is
    // silent, queues its answer. gone lets the handshake read why the board cannot be reached.
    HandshakeChannel Channel(ConnectionKind kind, int slot)
    {
        HandshakeChannel channel;
        channel.kind = kind;
        channel.slot = slot;
        channel.name = QStringLiteral("board");
        channel.send = [this](std::uint8_t code) {
            if (!goneReason.isEmpty())
                return false;
            sent.push_back(code);
            if (!silent.contains(code))
                QTimer::singleShot(0, &context_, [this, code] { Answer(code); });
            return true;
        };
        channel.gone = [this] { return goneReason; };
        return channel;
    }

    void Answer(std::uint8_t code)
    {
        // Answers queued before a handshake is attached are dropped.
        if (handshake == nullptr)
            return;
        // Each reply sets its flag and asks for the next step: connection request, serial number,
        // firmware version, API levels, then device status.
        switch (code) {
        case CMD_CONNECTION_REQUEST:
            flags.BoardTypeReceived = true;
            handshake->OnFollowUp(HandshakeRequest::GetSerialNumber, type_);
            break;
        case CMD_GET_SERIAL_NUMBER:
            flags.SerialNumberReceived = true;
            handshake->OnFollowUp(HandshakeRequest::GetFirmwareVer, type_);
            break;
        case CMD_GET_FIRMWARE_VERSION:
            flags.FirmwareVerReceived = true;
            handshake->OnFollowUp(HandshakeRequest::GetAPILevel, type_);
            break;
        case CMD_GET_API_LEVELS:
            flags.APILevelReceived = true;
            // A Quarn1 is marked as having sent its status at once, with no further request, so
            // its exchange is four requests long.
            if (type_ == FixtureType::Quarn1)
                flags.DeviceStatusReceived = true;
            else
                handshake->OnFollowUp(HandshakeRequest::GetDeviceStatus, type_);
            break;
        case CMD_GET_DEVICE_STATUS: flags.DeviceStatusReceived = true; break;
        default: break;
        }
        // Every answer, even to an unknown code, wakes the handshake to read the flags.
        handshake->Wake();
    }

    // These are handed to the handshake at construction, and answers set them here.
    ReplyFlags flags;
    // Every code send accepted, in order, across all attempts.
    std::vector<std::uint8_t> sent;
    QSet<std::uint8_t> silent;  // requests it never answers
    QString goneReason;
    Handshake* handshake = nullptr;

private:
    FixtureType type_;
    // Queued answers use this object as their context, so any still pending when the board is
    // destroyed never run.
    QObject context_;  // pending answers end with the board
};

// The full exchange in the order it is sent; a shorter exchange is a prefix of it.
const std::vector<std::uint8_t> kExchange = {CMD_CONNECTION_REQUEST, CMD_GET_SERIAL_NUMBER, CMD_GET_FIRMWARE_VERSION,
                                             CMD_GET_API_LEVELS, CMD_GET_DEVICE_STATUS};

}  // namespace

TEST(Handshake, SendsEveryRequestOnceToItsBoardAndCompletes)
{
    struct Case {
        FixtureType type;
        ConnectionKind kind;
        int slot;
        std::size_t requests;  // a Quarn Controller I has no device-status exchange
    };
    // USB boards in slots 2 and 1 and one serial board cover both connection kinds and the
    // four-request Quarn1.
    for (const Case c :
         {Case{FixtureType::Quarn2, ConnectionKind::USB, 2, 5}, Case{FixtureType::Quarn1, ConnectionKind::USB, 1, 4},
          Case{FixtureType::Glenk2, ConnectionKind::Serial, 0, 5}}) {
        ScriptedBoard board(c.type);
        Handshake handshake(board.Channel(c.kind, c.slot), board.flags, {});
        board.handshake = &handshake;
        QStringList phases;
        QObject::connect(&handshake, &Operation::phaseChanged, [&phases](const QString& p) { phases << p; });
        // An empty result means the handshake did not end within RunToEnd's wait.
        const auto result = RunToEnd(handshake);
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(result->Succeeded()) << result->message.toStdString();
        EXPECT_EQ(result->message, QStringLiteral("Connection complete"));
        EXPECT_THAT(board.sent, ElementsAreArray(kExchange.begin(), kExchange.begin() + c.requests));
        EXPECT_EQ(handshake.BoardType(), c.type);
        // One attempt, since every reply arrived in time.
        EXPECT_EQ(handshake.Attempt(), 1);
        EXPECT_EQ(phases.first(), QStringLiteral("connection request"));
    }
}

TEST(Handshake, FollowUpsItIsNotWaitingForSendNothing)
{
    ScriptedBoard board(FixtureType::Quarn2);
    // The serial number goes unanswered, so the handshake stays waiting for it with two requests
    // sent.
    board.silent = {CMD_GET_SERIAL_NUMBER};
    Handshake handshake(board.Channel(ConnectionKind::USB, 2), board.flags, {});
    board.handshake = &handshake;
    handshake.Start();
    ASSERT_TRUE(QTest::qWaitFor([&board] { return board.sent.size() == 2; }, 2000));

    // Another board's type (a Glenk Controller I in slot 3), a repeated
    // board-type reply, and replies out of their turn.
    EXPECT_FALSE(handshake.OnFollowUp(HandshakeRequest::GetSerialNumber, FixtureType::Glenk1));
    EXPECT_FALSE(handshake.OnFollowUp(HandshakeRequest::GetSerialNumber, FixtureType::Quarn2));
    EXPECT_FALSE(handshake.OnFollowUp(HandshakeRequest::GetAPILevel, FixtureType::Quarn2));
    EXPECT_FALSE(handshake.OnFollowUp(HandshakeRequest::GetDeviceStatus, FixtureType::Quarn2));
    // None of the four refused replies sent a request.
    EXPECT_THAT(board.sent, ElementsAre(CMD_CONNECTION_REQUEST, CMD_GET_SERIAL_NUMBER));
    // The handshake is still waiting on the silent request, so it is cancelled to end it.
    handshake.Cancel();
}

TEST(Handshake, ExpectsOnlyTheModelItsBoardCanBe)
{
    ScriptedBoard board(FixtureType::Quarn2);
    const Handshake usb(board.Channel(ConnectionKind::USB, 2), board.flags, {});
    const Handshake serial(board.Channel(ConnectionKind::Serial, 0), board.flags, {});
    // The USB handshake in slot 2 accepts only Quarn2, and the serial one only Quarn3 or Glenk2;
    // None and the other models match neither.
    const std::vector<std::pair<FixtureType, std::pair<bool, bool>>> cases = {
        {FixtureType::None, {false, false}},   {FixtureType::Quarn1, {false, false}},
        {FixtureType::Quarn2, {true, false}},  {FixtureType::Glenk1, {false, false}},
        {FixtureType::Quarn3, {false, true}},  {FixtureType::Glenk2, {false, true}},
        {FixtureType::Wendle1, {false, false}}};
    for (const auto& [type, expected] : cases) {
        // Ord prints a failing type as a number.
        EXPECT_EQ(usb.Expects(type), expected.first) << Ord(type);
        EXPECT_EQ(serial.Expects(type), expected.second) << Ord(type);
    }
}

TEST(Handshake, MissingReplyStartsAgainFromTheConnectionRequestUntilTheAttemptsAreUsed)
{
    ScriptedBoard board(FixtureType::Quarn2);
    board.silent = {CMD_GET_DEVICE_STATUS};
    // Four attempts, as Attempt() and AttemptsExhausted() confirm below.
    Handshake handshake(board.Channel(ConnectionKind::USB, 2), board.flags, {80ms, 4});
    board.handshake = &handshake;
    const auto result = RunToEnd(handshake);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Failed());
    EXPECT_EQ(result->message, QStringLiteral("Unable to connect to device!"));
    EXPECT_TRUE(handshake.AttemptsExhausted());
    EXPECT_EQ(handshake.Attempt(), 4);
    // Four attempts, each from the connection request on (all five requests
    // unless a busy machine let a bound pass earlier).
    std::vector<std::vector<std::uint8_t>> attempts;
    for (const std::uint8_t code : board.sent) {
        // Each connection request opens a new attempt, so the sent codes are grouped by attempt.
        if (code == CMD_CONNECTION_REQUEST)
            attempts.emplace_back();
        attempts.back().push_back(code);
    }
    ASSERT_EQ(attempts.size(), 4u);
    for (const auto& attempt : attempts) {
        ASSERT_LE(attempt.size(), kExchange.size());
        // Each attempt is a prefix of the exchange, started again from its beginning.
        EXPECT_TRUE(std::equal(attempt.begin(), attempt.end(), kExchange.begin()));
    }
    EXPECT_TRUE(std::find(attempts.begin(), attempts.end(), kExchange) != attempts.end())
        << "the exchange ran up to the unanswered device status";
}

TEST(Handshake, BoardThatCannotBeReachedEndsItAtOnceWithTheReason)
{
    ScriptedBoard board(FixtureType::Quarn3);
    board.goneReason = QStringLiteral("The serial port COM 3 is not open.");
    // The 5000 ms bound is longer than RunToEnd's 1000 ms wait, so ending in time shows that the
    // gone reason ended it, not the bound.
    Handshake handshake(board.Channel(ConnectionKind::Serial, 0), board.flags, {5000ms, 4});
    board.handshake = &handshake;
    const auto result = RunToEnd(handshake, 1000ms);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Failed());
    EXPECT_EQ(result->message, board.goneReason);
    // A board that cannot be reached is neither out of attempts nor stopped.
    EXPECT_FALSE(handshake.AttemptsExhausted());
    EXPECT_FALSE(handshake.Stopped());
}

TEST(Handshake, AbortedItSendsNothingMore)
{
    ScriptedBoard board(FixtureType::Quarn2);
    board.silent = {CMD_GET_FIRMWARE_VERSION};
    Handshake handshake(board.Channel(ConnectionKind::USB, 2), board.flags, {20ms, 4});
    board.handshake = &handshake;
    handshake.Start();
    // At least the silent request is out; on a loaded machine the 20 ms
    // bound may already have started the next attempt.
    ASSERT_TRUE(QTest::qWaitFor([&board] { return board.sent.size() >= 3; }, 2000));
    const auto sentBeforeAbort = board.sent.size();
    // The abort's reason becomes the result message unchanged.
    handshake.Abort(QStringLiteral("Quarn Controller 2 was unplugged during the connection handshake."));
    const auto result = RunToEnd(handshake);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->message, QStringLiteral("Quarn Controller 2 was unplugged during the connection handshake."));
    EXPECT_TRUE(handshake.Stopped());
    EXPECT_FALSE(handshake.IsRunning()) << "no retry is pending";
    // Not one code was sent after the abort, whatever attempt was in progress.
    EXPECT_EQ(board.sent.size(), sentBeforeAbort);
}
