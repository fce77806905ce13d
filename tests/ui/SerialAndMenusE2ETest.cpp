// The main window's menus and the serial connection through the port
// dialog, offscreen against simulated boards.

#include "AppFixture.h"

#include "core/link/CommandCodes.h"
#include "core/link/QtSerialPortBackend.h"
#include "ui/app/SerialPortDialog.h"
#include "ui/common/ModelWindows.h"
#include "ui/firmware/FirmwareUpgradeWindow.h"

#include "support/SimProcess.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

using namespace qz;
using namespace qz::test;
using namespace std::chrono_literals;
using ::testing::Contains;

// Drives the whole serial path: a simulated board is registered with the fixture's serial backend,
// the test picks its port in the dialog, and then checks the board's side, the main window and the
// board's panel.
TEST(SerialE2E, QuarnControllerThreeConnectsThroughThePortDialog)
{
    AppFixture f;
    // AddSerial registers the simulated board with the fixture's serial backend; PortName gives
    // the name the dialog lists for it, which ChoosePort then selects.
    SimBoard* board = f.AddSerial(DefaultSimConfig(FixtureType::Quarn3));
    f.Start();
    f.ChoosePort(f.serial.PortName(board));
    ASSERT_TRUE(f.WaitConnected());
    // Accepting a port must close the dialog, and the model menu must then have item 2 checked for
    // this board type.
    EXPECT_FALSE(f.app->DlgComSetup()->isVisible());
    EXPECT_EQ(f.Main()->CheckedModelItem(), 2);
    EXPECT_EQ(f.Main()->MainText(), QStringLiteral("Connected"));
    ui::ControlPanelWindow* panel = f.app->Panel(FixtureType::Quarn3);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Quarn Controller THREE"));
    // Each handshake code must reach the board exactly once, so a repeated request fails here, and
    // the streamed code names which one.
    for (const char* code : {"F7", "F5", "F4", "F3", "F2"})
        EXPECT_EQ(f.Received(code), 1) << code;
    // The serial handshake ends as the USB one does.
    EXPECT_EQ(f.Main()->StatusText(StatusPanel::Main), QStringLiteral("Connection complete"));
    // The console is read once, so the count and both index lookups see the same lines; the
    // connection request must be logged before the completion line.
    const QStringList console = f.Console();
    EXPECT_EQ(console.count(QStringLiteral("Connection complete")), 1);
    EXPECT_LT(console.indexOf(QStringLiteral("Sent connection request")),
              console.indexOf(QStringLiteral("Connection complete")));
}

TEST(SerialE2E, BoardLeavingTheLineClosesItsPanelAndStopsTheLink)
{
    AppFixture f;
    SimBoard* board = f.AddSerial(DefaultSimConfig(FixtureType::Glenk2));
    f.Start();
    f.ChoosePort(f.serial.PortName(board));
    ASSERT_TRUE(f.WaitConnected());
    // A QPointer is kept because the panel may be deleted when the board leaves; it then reads
    // null, which the check below accepts as well as a hidden panel.
    QPointer<ui::ControlPanelWindow> panel = f.app->Panel(FixtureType::Glenk2);
    board->Unplug();
    // The test polls until the fixture status drops the connection, then checks that the serial
    // link, the board area and the console all followed.
    ASSERT_TRUE(f.WaitFor([&f] { return !f.Status().FixtureConnected(); }));
    EXPECT_TRUE(panel == nullptr || !panel->isVisible());
    EXPECT_FALSE(f.app->session().serial.SerialDeviceActive());
    EXPECT_FALSE(f.Main()->BoardAreaShown());
    EXPECT_TRUE(f.Console().filter(QStringLiteral("unplugged")).size() >= 1);
}

TEST(SerialE2E, QuarnControllerThreeConnectsOverAPseudoTerminal)
{
    // The simulator runs as its own process with a private runtime folder, so the port it
    // publishes there is seen only by the backend built on that same folder below.
    QTemporaryDir runtime;
    QProcess sim;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    sim.setProcessEnvironment(env);
    sim.start(QString(QZ_BIN_DIR) + QStringLiteral("/zorvel-sim"),
              {QStringLiteral("--model"), QStringLiteral("quarn3"), QStringLiteral("--pty")});
    // Waits up to 10 s for the simulator's first output line or for its exit; that line is taken
    // as the terminal path, so an early exit leaves a string the /dev/ assert rejects.
    WaitUntil([&sim] { return sim.canReadLine() || sim.state() == QProcess::NotRunning; }, 10000ms);
    const QString terminal = QString::fromLocal8Bit(sim.readLine()).trimmed();
    ASSERT_TRUE(terminal.startsWith(QStringLiteral("/dev/"))) << terminal.toStdString();

    AppFixture f;
    // The backend reads the file the simulator publishes in the shared runtime folder, which is
    // how the terminal comes to be listed in the dialog.
    QtSerialPortBackend ports(runtime.filePath(QStringLiteral("zorvel-sim")));
    f.options.serialBackends = {&ports};
    f.Start();
    f.ChoosePort(terminal);  // listed because the simulator published it
    EXPECT_TRUE(f.WaitConnected(8000));
    EXPECT_EQ(f.Status().Fixture(), FixtureType::Quarn3);
    ASSERT_NE(f.app->Panel(FixtureType::Quarn3), nullptr);
    // The app is reset before the simulator is stopped, and the simulator must then have exited
    // within 10 s.
    f.app.reset();
    sim.terminate();
    EXPECT_TRUE(WaitUntil([&sim] { return sim.state() == QProcess::NotRunning; }, 10000ms) == WaitResult::Done);
}

TEST(SerialE2E, PortTheSystemDoesNotListIsTypedAndConnects)
{
    // A board on a terminal no enumeration offers, reached through a
    // /dev/serial/by-id style link to it.
    SimProcess sim;
    const QString terminal = sim.StartPty({QStringLiteral("--model"), QStringLiteral("quarn3")});
    ASSERT_TRUE(terminal.startsWith(QStringLiteral("/dev/"))) << terminal.toStdString();
    AppFixture f;
    // A by-id style folder is made inside the fixture's temporary directory, with a symbolic link
    // there pointing at the terminal, so the typed path differs from the terminal's own name.
    ASSERT_TRUE(QDir(f.dir.path()).mkpath(QStringLiteral("serial/by-id")));
    const QString byId = f.dir.filePath(QStringLiteral("serial/by-id/usb-Zorvel_Quarn_Controller_III-if00-port0"));
    ASSERT_TRUE(QFile::link(terminal, byId));
    // This backend reads a file nothing writes, so the dialog offers no simulator port and the
    // typed path is the only way to the board.
    QtSerialPortBackend ports(f.dir.filePath(QStringLiteral("nothing-published")));
    f.options.serialBackends = {&ports};
    f.Start();

    f.Main()->ActionNonUsbDevice()->trigger();
    SerialPortDialog* dialog = f.app->DlgComSetup();
    auto* field = dialog->findChild<QComboBox*>(QStringLiteral("cboxSerialPorts"));
    ASSERT_NE(field, nullptr);
    // findData returns -1 when no entry carries the terminal, which shows it is not offered.
    EXPECT_LT(field->findData(terminal), 0) << "not listed";
    ASSERT_NE(field->lineEdit(), nullptr) << "the port field takes a typed path";
    QTest::keyClicks(field->lineEdit(), byId);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);

    // No message box may appear; on failure the first box's text is printed, value(0) giving an
    // empty entry when there is none.
    EXPECT_TRUE(f.boxes.isEmpty()) << f.boxes.value(0).text.toStdString();
    ASSERT_TRUE(f.WaitConnected(8000));
    EXPECT_EQ(f.Status().Fixture(), FixtureType::Quarn3);
    // The session keeps the typed link path as given, not the terminal the link points to.
    EXPECT_EQ(f.app->session().serial.PortText, byId);
    ASSERT_NE(f.app->Panel(FixtureType::Quarn3), nullptr);
    f.app.reset();
}

TEST(SerialE2E, DialogWithNoPortsDropsTheConnection)
{
    AppFixture f;
    // With every serial backend removed, ListCheck finds no ports: one box is shown, the dialog is
    // hidden and neither a board area nor an active serial link remains.
    f.options.serialBackends.clear();
    f.Start();
    f.Main()->ActionNonUsbDevice()->trigger();
    f.app->DlgComSetup()->ListCheck();
    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes[0].text, QStringLiteral("No COM PORTS were found!"));
    EXPECT_FALSE(f.app->DlgComSetup()->isVisible());
    EXPECT_FALSE(f.Main()->BoardAreaShown());
    EXPECT_FALSE(f.app->session().serial.SerialDeviceActive());
}

TEST(MenusE2E, WithoutABoardEveryBoardCommandSaysSo)
{
    AppFixture f;
    f.Start();
    f.Main()->ActionApiLevel()->trigger();
    f.Main()->ActionFactoryReset()->trigger();
    f.Main()->ActionFirmwareUpgrade()->trigger();
    // Each of the three board commands adds exactly one box; the texts are compared as each
    // command words them.
    ASSERT_EQ(f.boxes.size(), 3);
    EXPECT_EQ(f.boxes[0].kind, ui::BoxKind::Error);
    EXPECT_EQ(f.boxes[0].text, QStringLiteral("No Device is connected"));
    EXPECT_EQ(f.boxes[1].text, QStringLiteral("No Device is connected"));
    EXPECT_EQ(f.boxes[2].text, QStringLiteral("No Device is connecete"));
}

TEST(MenusE2E, ApiLevelAndFactoryResetOnAUsbBoard)
{
    AppFixture f;
    f.PlugUsb(DefaultSimConfig(FixtureType::Glenk1));
    f.Start();
    ASSERT_TRUE(f.WaitConnected());
    f.Main()->ActionApiLevel()->trigger();
    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes[0].kind, ui::BoxKind::Information);
    EXPECT_EQ(f.boxes[0].text, QStringLiteral("PC API Level=3"));
    // The reset shows no box, so the count stays at the one from the API level, and the board must
    // then receive EF once.
    f.Main()->ActionFactoryReset()->trigger();  // no confirmation
    EXPECT_EQ(f.boxes.size(), 1);
    EXPECT_TRUE(f.WaitFor([&f] { return f.Received("EF") == 1; }));
}

TEST(MenusE2E, FactoryResetOfASerialBoardGoesOverTheSerialLink)
{
    AppFixture f;
    SimBoard* board = f.AddSerial(DefaultSimConfig(FixtureType::Glenk2));
    f.Start();
    f.ChoosePort(f.serial.PortName(board));
    ASSERT_TRUE(f.WaitConnected());
    f.Main()->ActionFactoryReset()->trigger();
    // On a serial board the reset code also reaches the board, but the firmware upgrade is refused
    // with one box and EC is never sent.
    EXPECT_TRUE(f.WaitFor([&f] { return f.Received("EF") == 1; }));
    EXPECT_TRUE(f.boxes.isEmpty());
    f.Main()->ActionFirmwareUpgrade()->trigger();
    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes[0].text, QStringLiteral("Firmware upgrade of RS232 devices is not allowed!"));
    EXPECT_EQ(f.Received("EC"), 0);
}

TEST(MenusE2E, FirmwareUpgradeSendsTheBoardToItsBootloaderAndOpensTheUpgradeWindow)
{
    AppFixture f;
    SimBoard* board = f.PlugUsb(DefaultSimConfig(FixtureType::Quarn2));
    f.Start();
    ASSERT_TRUE(f.WaitConnected());

    // The one queued answer cancels the first confirmation, so the board receives nothing.
    f.answers = {ui::BoxAnswer::Cancel};
    f.Main()->ActionFirmwareUpgrade()->trigger();
    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes[0].kind, ui::BoxKind::Confirmation);
    EXPECT_EQ(f.boxes[0].text, QStringLiteral("This will place the Device Controller in the Firmware Update mode"));
    EXPECT_EQ(f.Received("EC"), 0);

    f.Main()->ActionFirmwareUpgrade()->trigger();  // answered OK
    // Once confirmed, the upgrade window opens, the board is in its bootloader, EC has been sent
    // once, the HID session reports bootloader mode and the board's panel is gone.
    ASSERT_TRUE(f.WaitFor([&f] { return f.app->FormPICUpgrade()->isVisible(); }));
    EXPECT_TRUE(board->InBootloader());
    EXPECT_EQ(f.Received("EC"), 1);
    EXPECT_THAT(f.Console(), Contains(QStringLiteral("Bootloader Started")));
    EXPECT_TRUE(f.app->session().hid.BootloaderMode());
    EXPECT_EQ(f.app->FormPICUpgrade()->windowTitle(), QStringLiteral("Firmware Upgrade"));
    EXPECT_EQ(f.app->Panel(FixtureType::Quarn2), nullptr);  // the board left the bus
    EXPECT_TRUE(f.WaitFor([&f] { return f.Main()->MainText() == QStringLiteral("Firmware upgrade started"); }));

    // The bootloader leaves and nothing comes back: the upgrade is over.
    board->Unplug();
    // With the bootloader board gone, the upgrade window closes and the main text returns to its
    // idle prompt.
    EXPECT_TRUE(f.WaitFor([&f] { return !f.app->FormPICUpgrade()->isVisible(); }));
    EXPECT_TRUE(f.WaitFor([&f] { return f.Main()->MainText() == QStringLiteral("Connect Zorvel Device to begin"); }));
}

// "Test" asks the serial board in service for its type; the replies chain
// the identity requests again, so a number written meanwhile is shown,
// without a second handshake or the panel opening again.
TEST(MenusE2E, TestReadsTheSerialBoardsIdentityAgain)
{
    AppFixture f;
    SimBoard* board = f.AddSerial(DefaultSimConfig(FixtureType::Quarn3));
    f.Start();
    f.ChoosePort(f.serial.PortName(board));
    ASSERT_TRUE(f.WaitConnected());
    const QPointer<ui::ControlPanelWindow> panel = f.app->Panel(FixtureType::Quarn3);
    ASSERT_NE(panel, nullptr);
    // The serial number is written straight into the simulated board's model, not through the app,
    // so only a fresh identity read can bring it to the window.
    board->Model().Handle(ReceivedFrame{CMD_SET_SERIAL_NUMBER, QByteArray("QZ300077"), {}});

    f.Main()->ActionTest()->trigger();
    // F2 is awaited at two, then the other four codes are checked at two each: one from the
    // handshake, one from the chain that Test starts.
    ASSERT_TRUE(f.WaitFor([&f] { return f.Received("F2") == 2; }));
    for (const char* code : {"F7", "F5", "F4", "F3"})
        EXPECT_EQ(f.Received(code), 2) << code;
    // Row 5 of the device labels holds the serial number; one "Connection complete" line and the
    // same visible panel afterwards show that no new handshake ran.
    EXPECT_TRUE(f.WaitFor([&f] { return f.Main()->DeviceLabel(5).contains(QStringLiteral("QZ300077")); }));
    EXPECT_EQ(f.Status().SerialNumberStr(), QStringLiteral("S/N: QZ300077"));
    EXPECT_EQ(f.Console().count(QStringLiteral("Connection complete")), 1);
    EXPECT_EQ(f.app->Panel(FixtureType::Quarn3), panel.data());
    EXPECT_TRUE(panel->isVisible());
}

TEST(MenusE2E, TestSendsTheConnectionRequestOverTheSerialLink)
{
    AppFixture f;
    f.PlugUsb(DefaultSimConfig(FixtureType::Quarn2));
    f.Start();
    ASSERT_TRUE(f.WaitConnected());
    f.Main()->ActionTest()->trigger();
    EXPECT_THAT(f.Console(), Contains(QStringLiteral("BoardID")));
    // The USB board hears nothing; the inactive serial link logs the attempt.
    EXPECT_EQ(f.Received("F7"), 1);
    // The app's log records the inactive serial link's report for the request, with the packet
    // bytes compared exactly as written.
    QFile log(f.app->LogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(
        "Serial Device Active =False\nReport ID = 0\nBufferSize = 6\nPacket = FF FF F7 01 00 FE \n"));
}
