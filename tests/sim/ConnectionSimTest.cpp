// The handshakes against simulated boards, fault by fault: a board that is
// plugged in is handshaken at once; no reply, late and repeated replies and
// slow boards end with the truth.

#include "ConnectionSimFixture.h"

#include "core/link/CommandCodes.h"

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;
using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

// The board is unplugged before Start, so the empty request list proves nothing was sent while it
// was away; plugging it back must then carry the whole exchange by itself, with no poll tick, up
// to the board sitting in slot 2, opened, marked InitDone and shown as connected.
TEST_F(ConnectionSim, BoardPluggedInIsHandshakenAtOnceAndTakenIntoService)
{
    SimBoard* board = AddUsb(FixtureType::Quarn2);
    board->Unplug();
    Start();
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Requests(board).isEmpty());

    board->Plug();  // no poll tick comes within the test: the plug itself starts it
    // Asserting here stops the test when no board ever enters service, so the checks below never
    // read an empty list.
    ASSERT_TRUE(Waited([this] { return !inService.isEmpty(); }));
    EXPECT_THAT(inService, ElementsAre(std::pair{FixtureType::Quarn2, 2}));
    // Comparing whole lists means the board got exactly the handshake's codes, in their order, and
    // no extra request.
    EXPECT_EQ(Requests(board), HANDSHAKE_CODES);
    EXPECT_TRUE(session.status.FixtureConnected());
    EXPECT_EQ(session.status.MainText(), QStringLiteral("Connected"));
    EXPECT_THAT(host.opened, ElementsAre(std::pair{2, FixtureType::Quarn2}));
    EXPECT_EQ(session.hid.ConnectedSlot(), 2);
    // HidListIndex turns slot 2 into the board's position in the known-device list; only that
    // entry is checked for InitDone.
    EXPECT_TRUE(session.known.At(session.known.HidListIndex[2]).InitDone);
    EXPECT_EQ(host.Texts().last(), QStringLiteral("Connection complete"));
    EXPECT_THAT(host.Texts(), Contains(QStringLiteral("Sent connection request")));
}

// Boards that answer, however awkwardly, end in service exactly once.
struct AnsweringBoard {
    // Used both by PrintTo and as the generated test name, so each case needs its own name made
    // only of letters, digits and underscores.
    const char* name;
    FixtureType model;
    std::chrono::milliseconds bound;  // per awaited reply
    // Handed to StartWith, which applies it to the board's SimConfig before the board starts.
    std::function<void(SimConfig&)> fault;
    int connectionRequests;  // how often 0xF7 is sent
};

// Lets gtest print a failing case by its name instead of dumping the struct's raw bytes, which
// include a std::function.
void PrintTo(const AnsweringBoard& c, std::ostream* os)
{
    *os << c.name;
}

class AnsweringBoards : public ConnectionSim, public ::testing::WithParamInterface<AnsweringBoard> {};

TEST_P(AnsweringBoards, EndInServiceOnceWithEveryRequestSentToThemOnly)
{
    const AnsweringBoard& c = GetParam();
    // Each case sets its own reply bound, so the scaled-down timings below decide which replies
    // count as late.
    SetAttemptBound(c.bound);
    SimBoard* board = StartWith(c.model, c.fault);
    ASSERT_TRUE(Waited([this] { return !inService.isEmpty(); }));
    // Waiting for idle as well as for service lets late and repeated replies be handled before the
    // requests are counted.
    ASSERT_TRUE(WaitIdle());

    // Models above MaxHidFixtureType are expected in slot 0; the others in the slot equal to their
    // ordinal, as Quarn2 lands in slot 2 in the first test.
    const int slot = Ord(c.model) > MaxHidFixtureType ? 0 : Ord(c.model);
    EXPECT_THAT(inService, ElementsAre(std::pair{c.model, slot}));
    // One 0xF7 normally; two in the late-reply cases, where the bound ran out once before the
    // board-type reply came.
    EXPECT_EQ(Received(board, "F7"), c.connectionRequests);
    // Even when 0xF7 went twice, each later code must go exactly once, showing the exchange ran
    // only once; Quarn1 expects no F2 at all.
    for (const char* code : {"F5", "F4", "F3", "F2"})
        EXPECT_EQ(Received(board, code), c.model == FixtureType::Quarn1 && QLatin1String(code) == "F2" ? 0 : 1) << code;
    EXPECT_TRUE(session.status.FixtureConnected());
    EXPECT_EQ(session.status.Fixture(), c.model);
    // SIM00001 is the serial number the simulated board gives unless a case changes its identity.
    EXPECT_EQ(session.status.SerialNumberStr(), QStringLiteral("S/N: SIM00001"));
    EXPECT_THAT(host.Texts(), Not(Contains(UNABLE_TO_CONNECT)));
    EXPECT_TRUE(failures.isEmpty());

    // A repeated board-type reply after the handshake changes nothing.
    const auto& repeats = board->Config().faults.repeatedReplies;
    // Only the two RepeatedBoardType cases set repeatedReplies, so only they run these
    // after-handshake checks.
    if (!repeats.isEmpty()) {
        // This log line shows the repeated board-type reply was seen and held back; the checks
        // below confirm F5 still went out once, nothing was closed and the in-service list did not
        // grow.
        ASSERT_TRUE(Waited([this] { return log.Contents().contains("Request F5 not sent"); }));
        EXPECT_EQ(Received(board, "F5"), 1);
        EXPECT_TRUE(session.status.FixtureConnected());
        EXPECT_EQ(session.status.Fixture(), c.model);
        EXPECT_TRUE(host.closed.isEmpty());
        EXPECT_EQ(inService.size(), 1);
    }
}

// The slow cases keep the real ratio: the 500 ms bound is a quarter of 2000 ms, and 105 and 225 ms
// are a quarter of 420 and 900 ms, so each reply still lands inside its bound.
INSTANTIATE_TEST_SUITE_P(Faults, AnsweringBoards,
                         ::testing::Values(
                             // Replies 420 ms and 900 ms apart against the 2000 ms bound, scaled down.
                             AnsweringBoard{"SlowUsb420", FixtureType::Quarn2, 500ms,
                                            [](SimConfig& c) { c.faults.replyLatencyMs = 105; }, 1},
                             AnsweringBoard{"SlowUsb900", FixtureType::Glenk1, 500ms,
                                            [](SimConfig& c) { c.faults.replyLatencyMs = 225; }, 1},
                             AnsweringBoard{"SlowSerial900", FixtureType::Quarn3, 500ms,
                                            [](SimConfig& c) { c.faults.replyLatencyMs = 225; }, 1},
                             // The board-type reply comes after the bound: 0xF7 goes again, both
                             // replies arrive, the exchange runs once.
                             AnsweringBoard{"LateBoardTypeUsb", FixtureType::Quarn2, 200ms,
                                            [](SimConfig& c) {
                                                // 300 ms against the 200 ms bound makes the reply
                                                // late enough for a second 0xF7, which is why this
                                                // case expects 2 connection requests.
                                                c.faults.delayReply = 1;
                                                c.faults.delayReplyMs = 300;
                                            },
                                            2},
                             AnsweringBoard{"LateBoardTypeSerial", FixtureType::Glenk2, 200ms,
                                            [](SimConfig& c) {
                                                c.faults.delayReply = 1;
                                                c.faults.delayReplyMs = 300;
                                            },
                                            2},
                             AnsweringBoard{"RepeatedBoardTypeUsb", FixtureType::Quarn1, 150ms,
                                            [](SimConfig& c) {
                                                c.faults.repeatedReplies = {{CMD_CONNECTION_REQUEST, 100}};
                                            },
                                            1},
                             AnsweringBoard{"RepeatedBoardTypeSerial", FixtureType::Quarn3, 150ms,
                                            [](SimConfig& c) {
                                                c.faults.repeatedReplies = {{CMD_CONNECTION_REQUEST, 100}};
                                            },
                                            1}),
                         [](const ::testing::TestParamInfo<AnsweringBoard>& info) {
                             // gtest requires these names to be unique within the suite, so adding
                             // a case means giving it a new name.
                             return std::string(info.param.name);
                         });

// Boards that never complete the exchange end with "Unable to connect to
// device!" after their attempts, and nothing is taken into service.
struct SilentBoard {
    const char* name;
    FixtureType model;
    std::function<void(SimConfig&)> fault;
};

void PrintTo(const SilentBoard& c, std::ostream* os)
{
    *os << c.name;
}

class SilentBoards : public ConnectionSim, public ::testing::WithParamInterface<SilentBoard> {};

// Each case must end with exactly one failure text after four 0xF7 attempts, with no slot opened
// and no known entry marked InitDone.
TEST_P(SilentBoards, FailAfterFourAttemptsWithoutTakingTheBoardIntoService)
{
    const SilentBoard& c = GetParam();
    // A 60 ms bound keeps four full attempts short enough for the test.
    SetAttemptBound(60ms);
    SimBoard* board = StartWith(c.model, c.fault);
    // Waiting for idle after the failure leaves time for any further attempt to show up in the
    // 0xF7 count below.
    ASSERT_TRUE(Waited([this] { return !failures.isEmpty(); }));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(failures, QStringList{UNABLE_TO_CONNECT});
    // Four 0xF7 sends even where a later code is the one ignored, so each attempt starts the
    // exchange again from the connection request.
    EXPECT_EQ(Received(board, "F7"), 4);
    EXPECT_EQ(host.Texts().last(), UNABLE_TO_CONNECT);
    EXPECT_FALSE(session.status.FixtureConnected());
    EXPECT_TRUE(inService.isEmpty());
    EXPECT_TRUE(host.opened.isEmpty());
    // The entry's Info is printed on failure to name which known device was marked.
    for (const HidSlotInfo& entry : session.known.Entries())
        EXPECT_FALSE(entry.InitDone) << entry.Info.toStdString();
    // A USB board's handshake stopped the poll; it stays off until the next device change.
    if (Ord(c.model) <= MaxHidFixtureType) {
        EXPECT_FALSE(session.connection.timerInterval().isActive());
    }
}

// The cases cover silence at the first request, silence at a later request of the exchange, and a
// board-type text naming another model or none known; all must end the same way.
INSTANTIATE_TEST_SUITE_P(
    Faults, SilentBoards,
    ::testing::Values(SilentBoard{"NoReplyUsb", FixtureType::Quarn2,
                                  [](SimConfig& c) { c.faults.ignoredCodes = {CMD_CONNECTION_REQUEST}; }},
                      SilentBoard{"NoReplySerial", FixtureType::Glenk2,
                                  [](SimConfig& c) { c.faults.ignoredCodes = {CMD_CONNECTION_REQUEST}; }},
                      SilentBoard{"NoDeviceStatusUsb", FixtureType::Glenk1,
                                  [](SimConfig& c) { c.faults.ignoredCodes = {CMD_GET_DEVICE_STATUS}; }},
                      SilentBoard{"NoApiLevelsSerial", FixtureType::Quarn3,
                                  [](SimConfig& c) { c.faults.ignoredCodes = {CMD_GET_API_LEVELS}; }},
                      SilentBoard{"AnotherModelsTextUsb", FixtureType::Quarn2,
                                  [](SimConfig& c) { c.identity.boardTypeText = QStringLiteral("Glenk Ctrl 1"); }},
                      SilentBoard{"UnrecognisedTextUsb", FixtureType::Quarn1,
                                  [](SimConfig& c) { c.identity.boardTypeText = QStringLiteral("Quarn Ctrl 9"); }}),
    [](const ::testing::TestParamInfo<SilentBoard>& info) { return std::string(info.param.name); });

}  // namespace
