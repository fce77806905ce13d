// Handshakes with several boards and with boards that go away: one board at
// a time, each bound to its own device; an unplug, a lost port or the
// program closing ends the running handshake at once with its reason.

#include "ConnectionSimFixture.h"

#include "core/link/CommandCodes.h"
#include "core/scripts/BoardOperation.h"

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;
using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

namespace {

TEST_F(ConnectionSim, TwoUsbBoardsEachAnswerOnlyTheirOwnHandshake)
{
    // The Quarn Controller II is slow, so its exchange would still run when
    // the Glenk Controller I's began if both ran at once.
    SimBoard* quarn2 = AddUsb(FixtureType::Quarn2, [](SimConfig& c) { c.faults.replyLatencyMs = 20; });
    SimBoard* glenk1 =
        AddUsb(FixtureType::Glenk1, [](SimConfig& c) { c.identity.serialNumber = QStringLiteral("GLENK001"); });
    Start();
    ASSERT_TRUE(Waited([this] { return inService.size() == 2; }));
    ASSERT_TRUE(WaitIdle());

    EXPECT_EQ(Requests(quarn2), HANDSHAKE_CODES);
    EXPECT_EQ(Requests(glenk1), HANDSHAKE_CODES);
    EXPECT_THAT(inService, UnorderedElementsAre(std::pair{FixtureType::Quarn2, 2}, std::pair{FixtureType::Glenk1, 3}));
    EXPECT_THAT(host.opened,
                UnorderedElementsAre(std::pair{2, FixtureType::Quarn2}, std::pair{3, FixtureType::Glenk1}));
    EXPECT_TRUE(session.known.At(session.known.HidListIndex[2]).InitDone);
    EXPECT_TRUE(session.known.At(session.known.HidListIndex[3]).InitDone);
    // The identity shown is the one of the board handshaken last.
    const bool glenkLast = inService.last().first == FixtureType::Glenk1;
    EXPECT_EQ(session.status.SerialNumberStr(),
              glenkLast ? QStringLiteral("S/N: GLENK001") : QStringLiteral("S/N: SIM00001"));
    EXPECT_EQ(session.status.Fixture(), inService.last().first);
    EXPECT_EQ(session.status.CurrentHIDIndex(), inService.last().second);
    EXPECT_EQ(host.Texts().count(QStringLiteral("Connection complete")), 2);
}

TEST_F(ConnectionSim, UsbAndSerialBoardsAreHandshakenOneAfterTheOther)
{
    SimBoard* usb = AddUsb(FixtureType::Quarn2, [](SimConfig& c) { c.faults.replyLatencyMs = 20; });
    SimBoard* serial = AddSerial(FixtureType::Quarn3);
    Start();
    ASSERT_TRUE(Waited([this, usb] { return Received(usb, "F7") == 1; }));
    ChoosePort(serial);  // confirmed while the USB board is still answering
    ASSERT_TRUE(Waited([this] { return inService.size() == 2; }));
    EXPECT_THAT(inService, ElementsAre(std::pair{FixtureType::Quarn2, 2}, std::pair{FixtureType::Quarn3, 0}));
    EXPECT_EQ(Requests(usb), HANDSHAKE_CODES);
    EXPECT_EQ(Requests(serial), HANDSHAKE_CODES);
    EXPECT_EQ(session.status.Fixture(), FixtureType::Quarn3);
}

TEST_F(ConnectionSim, UnpluggedUsbBoardEndsItsHandshakeAtOnceAndConnectsWhenBack)
{
    // The board leaves on the firmware-version request.
    SimBoard* board = AddUsb(FixtureType::Quarn2, [](SimConfig& c) { c.faults.unplugAtPacket = 3; });
    SetAttemptBound(2000ms);  // an end by time-out would not come within the wait below
    Start();
    ASSERT_TRUE(Waited([this] { return !failures.isEmpty(); }, 1500ms));
    EXPECT_FALSE(session.connection.HandshakeRunning());
    EXPECT_EQ(failures,
              QStringList{QStringLiteral("Quarn Controller 2 was unplugged during the connection handshake.")});
    EXPECT_THAT(lost, Contains(QStringLiteral("Quarn Controller 2 unplugged")));
    EXPECT_EQ(host.Texts().last(), QStringLiteral("Quarn Controller 2 unplugged"));
    EXPECT_THAT(host.Texts(), Not(Contains(UNABLE_TO_CONNECT)));
    EXPECT_FALSE(session.status.FixtureConnected());
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_EQ(Requests(board), (QStringList{"F7", "F5"}));

    board->Plug();
    ASSERT_TRUE(Waited([this] { return !inService.isEmpty(); }));
    EXPECT_TRUE(session.status.FixtureConnected());
    EXPECT_EQ(Received(board, "F7"), 2);
}

TEST_F(ConnectionSim, LostSerialPortEndsItsHandshakeAtOnceWithItsReason)
{
    SimBoard* board = AddSerial(FixtureType::Quarn3, [](SimConfig& c) { c.faults.unplugAtPacket = 2; });
    SetAttemptBound(2000ms);
    Start();
    ChoosePort(board);
    ASSERT_TRUE(Waited([this] { return !failures.isEmpty(); }, 1500ms));
    EXPECT_FALSE(session.connection.HandshakeBusy());
    const QString reason = failures.first();
    EXPECT_TRUE(reason.endsWith(QStringLiteral("the device was unplugged"))) << reason.toStdString();
    EXPECT_THAT(lost, ElementsAre(reason));
    EXPECT_EQ(host.Texts().last(), reason);
    EXPECT_THAT(host.Texts(), Not(Contains(UNABLE_TO_CONNECT)));
    EXPECT_FALSE(session.serial.SerialDeviceActive());
    EXPECT_FALSE(session.status.FixtureConnected());
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_EQ(Requests(board), QStringList{"F7"});
}

TEST_F(ConnectionSim, AnotherBoardLeavingDoesNotDisturbTheRunningHandshake)
{
    SimBoard* glenk1 = AddUsb(FixtureType::Glenk1, [](SimConfig& c) { c.faults.replyLatencyMs = 30; });
    SimBoard* quarn2 = AddUsb(FixtureType::Quarn2);
    quarn2->Unplug();
    Start();
    ASSERT_TRUE(Waited([this, glenk1] { return Received(glenk1, "F5") == 1; }));
    quarn2->Plug();  // queued behind the running handshake …
    ASSERT_TRUE(Waited([this] { return session.connection.HandshakeBusy() && session.hid.HidDevices(2) != nullptr; }));
    quarn2->Unplug();  // … and gone before its turn
    ASSERT_TRUE(Waited([this] { return !inService.isEmpty(); }));
    ASSERT_TRUE(WaitIdle());
    EXPECT_THAT(inService, ElementsAre(std::pair{FixtureType::Glenk1, 3}));
    EXPECT_EQ(Requests(glenk1), HANDSHAKE_CODES);
    EXPECT_TRUE(Requests(quarn2).isEmpty());
    EXPECT_TRUE(failures.isEmpty());
}

// A job on the board in service that waits until it is ended.
class WaitingBoardJob : public BoardOperation {
public:
    using BoardOperation::BoardOperation;

protected:
    void Begin() override {}
};

// A board plugged in while a job runs on the board in service is handshaken
// only when the job has ended (finished, or dropped with its window): until
// then the job's board stays the one in service, and the main menu's
// commands still address it.
class JobEndSim : public ConnectionSim, public ::testing::WithParamInterface<bool> {};

TEST_P(JobEndSim, ABoardPluggedDuringAJobIsHandshakenWhenTheJobEnds)
{
    const bool dropped = GetParam();
    SimBoard* glenk1 = AddUsb(FixtureType::Glenk1);
    SimBoard* quarn1 = AddUsb(FixtureType::Quarn1);
    quarn1->Unplug();
    Start();
    ASSERT_TRUE(Waited([this] { return inService.size() == 1; }));
    ASSERT_TRUE(WaitIdle());
    auto job = std::make_unique<WaitingBoardJob>(QStringLiteral("Store Script"), RequestContextOf(session));
    ASSERT_TRUE(job->Start());

    quarn1->Plug();
    ASSERT_TRUE(Waited([this] { return log.Contents().contains("connected when the running job ends"); }));
    EXPECT_TRUE(Requests(quarn1).isEmpty()) << "asked while the job ran";
    EXPECT_EQ(session.status.Fixture(), FixtureType::Glenk1);
    EXPECT_EQ(session.status.CurrentHIDIndex(), 3);

    if (dropped)
        job.reset();
    else
        job->Cancel();
    ASSERT_TRUE(Waited([this] { return inService.size() == 2; }));
    EXPECT_EQ(Requests(quarn1), HANDSHAKE_CODES.mid(0, 4));  // a Quarn Controller I has no device status
    EXPECT_EQ(Requests(glenk1), HANDSHAKE_CODES);
    EXPECT_EQ(session.status.Fixture(), FixtureType::Quarn1);
}

INSTANTIATE_TEST_SUITE_P(EndedOrDropped, JobEndSim, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Dropped" : "Cancelled"); });

TEST_F(ConnectionSim, ClosingTheProgramEndsTheHandshakeQuietly)
{
    SimBoard* board = AddUsb(FixtureType::Quarn2, [](SimConfig& c) { c.faults.replyLatencyMs = 20; });
    Start();
    ASSERT_TRUE(Waited([this, board] { return Received(board, "F5") == 1; }));
    session.connection.Shutdown();
    EXPECT_FALSE(session.connection.HandshakeBusy());
    // The board's pending reply still arrives; nothing follows it.
    ASSERT_TRUE(Waited([this] { return log.Contents().contains("Request F4 not sent"); }));
    EXPECT_EQ(Received(board, "F4"), 0);
    EXPECT_THAT(host.Texts(), Not(Contains(UNABLE_TO_CONNECT)));
    EXPECT_THAT(host.Texts(), Not(Contains(QStringLiteral("Connection complete"))));
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_TRUE(inService.isEmpty());
    EXPECT_FALSE(session.status.FixtureConnected());
}

TEST_F(ConnectionSim, BootloaderPresenceIsAnnouncedAndItsWindowOpensAtOnce)
{
    SimBoard* board = AddUsb(FixtureType::Quarn2, [](SimConfig& c) { c.faults.reattachDelayMs = 1; });
    QList<bool> presence;
    QObject::connect(&session.connection, &Connection::bootloaderPresenceChanged, &session.connection,
                     [&presence](bool present) { presence << present; });
    Start();
    ASSERT_TRUE(Waited([this] { return !inService.isEmpty(); }));
    ASSERT_TRUE(session.board.SendToSlot(2, CMD_ENTER_FIRMWARE_UPDATE, {0}));
    ASSERT_TRUE(Waited([this] { return host.upgradeShown == 1; }));
    EXPECT_THAT(presence, ElementsAre(true));
    EXPECT_TRUE(session.hid.BootloaderMode());
    ASSERT_TRUE(Waited([this] { return session.status.MainText() == QStringLiteral("Firmware upgrade started"); }));
    board->Unplug();
    ASSERT_TRUE(Waited([&presence] { return presence.size() == 2; }));
    EXPECT_THAT(presence, ElementsAre(true, false));
    // "Bootloader Started" is on the console when the upgrade's window opens;
    // its leaving follows the presence change.
    EXPECT_THAT(host.Events({"bootPresent", "bootStarted", "bootLeft"}),
                ElementsAre("bootPresent:1", "bootStarted", "bootPresent:0", "bootLeft"));
    const qsizetype started = host.events.indexOf(QStringLiteral("bootStarted"));
    EXPECT_EQ(host.events.lastIndexOf(QStringLiteral("console:Bootloader Started"), started), started - 1);
}

}  // namespace
