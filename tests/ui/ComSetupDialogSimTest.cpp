// The serial port dialog against simulated boards: the user picks a
// simulated port, OK opens it, and the board behind it answers.

#include "ComSetupDialogFixture.h"
#include "core/link/CommandCodes.h"
#include "core/link/PacketFrame.h"
#include "core/link/QtSerialPortBackend.h"
#include "sim/VirtualSerialBackend.h"
#include "support/Wait.h"

#include "support/SimProcess.h"

#include <gmock/gmock.h>

#include <QSignalSpy>

using namespace qz;
using namespace qz::test;
using namespace std::chrono_literals;

namespace {

// Each test adds its own backend to the link before calling Open, so the port list is filled from
// that backend. Choose drives the dialog's widgets the way a user would, and BoardAnswers then
// proves the opened port reaches a live board.
class ComSetupDialogSimTest : public ComSetupDialogFixture {
protected:
    // Picks the listed port the way a user does: the list is opened, the
    // entry chosen, the baud clicked, OK pressed.
    void Choose(const QString& port, const QString& baud)
    {
        // Opening the list is what enables OK; without this click the check on OK below fails even
        // with a port and baud set.
        ClickPorts();
        // findData matches the bare port name kept as item data, not the shown text, which also
        // carries a description.
        const int index = Ports()->findData(port);
        // A failed ASSERT here ends only this helper, so the calling test runs on and its own
        // expectations fail as well.
        ASSERT_GE(index, 0) << port.toStdString() << " is listed";
        Ports()->setCurrentIndex(index);
        QRadioButton* baudItem = Baud(baud);
        ASSERT_NE(baudItem, nullptr);
        baudItem->click();
        ASSERT_TRUE(Ok()->isEnabled());
        // On a successful open the dialog hides itself and emits one connect request, which is
        // what the callers check.
        QTest::mouseClick(Ok(), Qt::LeftButton);
    }

    // A connection request through the link; true when the 247 reply came back.
    bool BoardAnswers()
    {
        // Cleared so that leftover bytes, such as those from an earlier BoardAnswers, are not
        // taken as this reply.
        ring.RxClear();
        const Frame request = MakeFrame(CMD_CONNECTION_REQUEST, {0});
        if (!link.SendSerialPacket(request.bytes, request.length, 0))
            return false;
        // The reply needs three bytes: two 0xFF header bytes and the reply code. The board gets up
        // to five seconds to send them.
        if (WaitUntil([this]() { return ring.Unread() >= 3; }, 5s) != WaitResult::Done)
            return false;
        // && evaluates left to right, so the three reads consume the bytes in order and stop at
        // the first mismatch. Any bytes left unread are dropped by the next call's RxClear.
        return ring.RxRead() == 0xFF && ring.RxRead() == 0xFF && ring.RxRead() == REPLY_BOARD_TYPE;
    }
};

TEST_F(ComSetupDialogSimTest, InProcessSimulatedPortChosenAndOpened)
{
    // AddSerialModels lists one in-process simulated port per model, named like "SIM:glenk2".
    VirtualSerialBackend simulated;
    simulated.AddSerialModels();
    link.AddBackend(&simulated);
    Open();
    // The spy is made after Open, so it counts only the request that OK emits.
    QSignalSpy connectRequests(&dialog, &SerialPortDialog::rs232DeviceConnectRequested);

    Choose(QStringLiteral("SIM:glenk2"), QStringLiteral("460800"));

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(errorBoxes.isEmpty());
    EXPECT_TRUE(link.SerialDeviceActive());
    EXPECT_EQ(simulated.OpenPortName(), QStringLiteral("SIM:glenk2"));
    EXPECT_EQ(simulated.Baud(), 460800);
    // StatusText reads as parity, data bits, stop bits, then baud.
    EXPECT_EQ(link.StatusText, QStringLiteral("N 8 1 460800"));
    EXPECT_EQ(connectRequests.count(), 1);
    EXPECT_TRUE(BoardAnswers());
}

TEST_F(ComSetupDialogSimTest, TerminalOfZorvelSimIsListedChosenAndOpened)
{
    // The simulator runs as a separate process on a pseudo terminal, and StartPty returns the
    // device path.
    SimProcess sim;
    const QString path = sim.StartPty({QStringLiteral("--model"), QStringLiteral("quarn3")});
    ASSERT_TRUE(path.startsWith(QStringLiteral("/dev/"))) << path.toStdString();
    QtSerialPortBackend platformPorts(sim.PublishedFolder());
    link.AddBackend(&platformPorts);
    Open();
    const int listed = Ports()->findData(path);
    ASSERT_GE(listed, 0);
    // The shown text is the path, " - ", then the description the simulator published; the item
    // data stays the bare path.
    EXPECT_EQ(Ports()->itemText(listed), path + QStringLiteral(" - Simulated Quarn Controller III (zorvel-sim)"));
    QSignalSpy connectRequests(&dialog, &SerialPortDialog::rs232DeviceConnectRequested);

    Choose(path, QStringLiteral("115200"));

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(link.SerialDeviceActive());
    EXPECT_TRUE(link.IsPortOpen());
    EXPECT_EQ(link.PortText, path);
    EXPECT_EQ(link.StatusText, QStringLiteral("N 8 1 115200"));
    EXPECT_EQ(connectRequests.count(), 1);
    EXPECT_TRUE(BoardAnswers());

    // The next OK reconfigures the port the link holds open.
    Open();
    // The link already holds this port open, so this OK changes its baud instead of failing on a
    // busy port; the connect requests reach two.
    Choose(path, QStringLiteral("230400"));
    EXPECT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(link.StatusText, QStringLiteral("N 8 1 230400"));
    EXPECT_EQ(connectRequests.count(), 2);
    EXPECT_TRUE(BoardAnswers());
}

}  // namespace
