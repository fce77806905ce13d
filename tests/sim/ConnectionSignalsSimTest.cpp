// What the connection announces about its boards, in the order the program's
// windows act on it, without any window: a board identified, taken into
// service and lost, on each kind of link.

#include "ConnectionSimFixture.h"

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;
using ::testing::ElementsAre;

namespace {

// The events that open, close and label windows, with the status texts that
// must come before or after them.
QStringList Milestones(const ConnectionRecorder& r, const QStringList& texts)
{
    QStringList picked;
    const QStringList kinds = {"handshake", "identified", "inService", "lost", "noBoard", "failed"};
    for (const QString& e : r.events) {
        const QString kind = e.section(QLatin1Char(':'), 0, 0);
        if (kinds.contains(kind) || (kind == QLatin1String("status") && texts.contains(e.section(QLatin1Char(':'), 2))))
            picked << e;
    }
    return picked;
}

TEST_F(ConnectionSim, UsbBoardIsAnnouncedIdentifiedInServiceAndLostInOrder)
{
    SimBoard* board = AddUsb(FixtureType::Quarn2);
    Start();
    ASSERT_TRUE(Waited([this] { return !inService.isEmpty(); }));
    board->Unplug();
    ASSERT_TRUE(Waited([this] { return !lost.isEmpty(); }));

    const QStringList texts = {"Sent connection request", "Connection complete", "Quarn Controller 2 unplugged"};
    EXPECT_THAT(Milestones(host, texts),
                ElementsAre("handshake:2", "status:-1:Sent connection request", "identified:2:2",
                            "status:-1:Connection complete", "inService:2:2", "lost:2:Quarn Controller 2 unplugged",
                            "status:-1:Quarn Controller 2 unplugged"));
    // The status bar has two panels while the board is attached.
    EXPECT_EQ(host.Events({"panels"}).first(), QStringLiteral("panels:1"));
    EXPECT_EQ(host.Events({"panels"}).last(), QStringLiteral("panels:0"));
}

TEST_F(ConnectionSim, SerialBoardIsAnnouncedOnlyForAConfirmedPortAndLostWithItsPort)
{
    SimBoard* board = AddSerial(FixtureType::Quarn3);
    Start();
    session.serial.SelectPort(serialBus.PortName(board));
    QString error;
    ASSERT_TRUE(session.serial.ConfigurePort(&error)) << error.toStdString();
    session.serial.SetSerialDeviceActive(true);
    session.connection.OnRS232DeviceConnect(SerialPortChoice::Cancelled);
    EXPECT_TRUE(host.Events({"handshake"}).isEmpty());
    EXPECT_FALSE(session.connection.HandshakeBusy());

    session.connection.OnRS232DeviceConnect(SerialPortChoice::Confirmed);
    ASSERT_TRUE(Waited([this] { return !inService.isEmpty(); }));
    board->Unplug();
    ASSERT_TRUE(Waited([this] { return !lost.isEmpty(); }));

    const QString reason = lost.first();
    EXPECT_THAT(Milestones(host, {"Sent connection request", reason}),
                ElementsAre("handshake:0", "status:-1:Sent connection request", "identified:4:0", "inService:4:0",
                            QStringLiteral("status:-1:") + reason, QStringLiteral("lost:4:") + reason,
                            QStringLiteral("noBoard:Version: ")));
    EXPECT_FALSE(session.status.FixtureConnected());
    EXPECT_EQ(session.status.Fixture(), FixtureType::None);
}

}  // namespace
