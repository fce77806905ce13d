// The program offscreen against simulated boards: plugging in, the
// handshake, the identity shown, failures, unplugging.

#include "AppFixture.h"
#include "ui/widgets/ClientArea.h"

#include "ui/common/ModelWindows.h"

#include <gmock/gmock.h>

#include <QStatusBar>

#include <QFile>

using namespace qz;
using namespace qz::test;
using ::testing::Contains;
using ::testing::IsSupersetOf;

// Full happy path for a Quarn2 USB board. The simulated board is configured and plugged in before
// Start, so it is already on the bus when the program first looks, and every check below follows
// from that single handshake.
TEST(ConnectionE2E, QuarnControllerTwoConnectsAndShowsItsIdentity)
{
    AppFixture f;
    SimConfig config = DefaultSimConfig(FixtureType::Quarn2);
    config.identity.configTwo = 0x02;  // an MP3 player
    // This shows up below as "BTLE Level: 4" in device label 1, while the API level of 3 in label
    // 0 comes from DefaultSimConfig.
    config.identity.apiLevelBtle = 4;
    f.PlugUsb(config);
    f.Start();
    ASSERT_TRUE(f.WaitConnected());

    // Five exchanges: board type, serial number, firmware version, API levels, device status.
    for (const char* code : {"F7", "F5", "F4", "F3", "F2"})
        EXPECT_EQ(f.Received(code), 1) << code;
    // IsSupersetOf ignores order and any extra lines, so other handshake output interleaved in the
    // console does not fail the test.
    EXPECT_THAT(f.Console(),
                IsSupersetOf({QStringLiteral("Sent connection request"), QStringLiteral("Board Type: Quarn Ctrl 2"),
                              QStringLiteral("S/N: SIM00001"), QStringLiteral("Connection complete")}));
    ui::MainWindow* main = f.Main();
    EXPECT_EQ(main->MainText(), QStringLiteral("Connected"));
    EXPECT_TRUE(main->BoardAreaShown());
    // The window grows on the event loop (a layout request, then the
    // window system's resize): waited for, as a busy machine may not be there yet.
    EXPECT_TRUE(f.WaitFor([main] {
        // The target height is compared with the central widget plus the status bar, so
        // kHeightBoard covers both. The failure message prints the height actually reached.
        return main->centralWidget()->height() + main->statusBar()->height() >= ui::MainWindow::kHeightBoard;
    })) << main->centralWidget()->height() + main->statusBar()->height();
    EXPECT_EQ(main->DeviceLabel(0), QStringLiteral("API Level: 3"));
    EXPECT_EQ(main->DeviceLabel(1), QStringLiteral("BTLE Level: 4"));
    EXPECT_EQ(main->DeviceLabel(2), QStringLiteral("Firmware Ver: 2.1"));
    // The expected date is formatted with the current locale's short format, so the check holds
    // under whatever locale the test runs in.
    EXPECT_EQ(main->DeviceLabel(3),
              QStringLiteral("Firmware Date: ") + QLocale().toString(QDate(2024, 3, 15), QLocale::ShortFormat));
    EXPECT_EQ(main->DeviceLabel(4), QStringLiteral("Build Number: 010203"));
    EXPECT_EQ(main->DeviceLabel(5), QStringLiteral("S/N: SIM00001"));
    // The checked model item is 1 here, 0 for Quarn1 and 3 for Glenk1 in the tests below.
    EXPECT_EQ(main->CheckedModelItem(), 1);
    // MP3 follows configTwo as set above, and the flash drive item stays unchecked.
    EXPECT_TRUE(main->MP3Checked());
    EXPECT_FALSE(main->FlashDriveChecked());
    EXPECT_TRUE(f.Status().StatusLED());  // ConfigONE applied

    // The panel for the model exists only once the handshake has completed; nullptr here means it
    // was never created.
    ui::ControlPanelWindow* panel = f.app->Panel(FixtureType::Quarn2);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Quarn Controller TWO USB Control"));
    // The client area, below the menu bar: the documented size, or more at this font.
    auto* area = panel->findChild<ui::ClientArea*>(QStringLiteral("clientArea"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->DocumentedSize(), QSize(548, 555));
    // The area keeps the documented size unless the minimum size hint is larger in some dimension.
    // For example, a hint of 560×500 would give 560×555.
    EXPECT_EQ(area->size(), area->DocumentedSize().expandedTo(area->minimumSizeHint()));
    ASSERT_NE(f.app->Editor(FixtureType::Quarn2), nullptr);
    EXPECT_FALSE(f.app->Editor(FixtureType::Quarn2)->isVisible());
    // The fixture collects every message box shown, and a clean connect must raise none.
    EXPECT_TRUE(f.boxes.isEmpty());
}

// Quarn1 finishes after the F3 exchange without ever sending F2, yet it still opens its own panel
// and checks model item 0.
TEST(ConnectionE2E, QuarnControllerOneCompletesWithoutTheDeviceStatusExchange)
{
    AppFixture f;
    f.PlugUsb(DefaultSimConfig(FixtureType::Quarn1));
    f.Start();
    ASSERT_TRUE(f.WaitConnected());
    EXPECT_EQ(f.Received("F3"), 1);
    EXPECT_EQ(f.Received("F2"), 0);
    EXPECT_EQ(f.Main()->CheckedModelItem(), 0);
    ASSERT_NE(f.app->Panel(FixtureType::Quarn1), nullptr);
    EXPECT_EQ(f.app->Panel(FixtureType::Quarn1)->windowTitle(), QStringLiteral("Quarn Controller ONE"));
}

// ShortAttempts is set before Start and the simulated board drops every F2 request. Each failed
// attempt begins again at F7, so four attempts show up as four F7 requests.
TEST(ConnectionE2E, BoardThatNeverAnswersTheDeviceStatusFailsAfterFourTimeOuts)
{
    AppFixture f;
    f.ShortAttempts();
    SimConfig config = DefaultSimConfig(FixtureType::Quarn2);
    config.faults.ignoredCodes = {0xF2};
    f.PlugUsb(config);
    f.Start();
    ASSERT_TRUE(f.WaitFor([&f] { return f.Console().contains(QStringLiteral("Unable to connect to device!")); }));
    EXPECT_EQ(f.Received("F7"), 4);
    EXPECT_FALSE(f.Status().FixtureConnected());
    // What did arrive is shown all the same.
    EXPECT_EQ(f.Main()->DeviceLabel(5), QStringLiteral("S/N: SIM00001"));
    EXPECT_EQ(f.Main()->DeviceLabel(0), QStringLiteral("API Level: 3"));
    // A failed handshake creates no control panel.
    EXPECT_EQ(f.app->Panel(FixtureType::Quarn2), nullptr);
    // The final failure goes to the main status panel, whereas the unrecognised-type message in
    // the next test goes to the second panel.
    EXPECT_EQ(f.Main()->StatusText(StatusPanel::Main), QStringLiteral("Unable to connect to device!"));
}

// A board type text the program does not know stops the handshake at F7. F5 is never sent, and the
// fixture type stays None.
TEST(ConnectionE2E, UnrecognisedBoardTypeIsReportedAndTheHandshakeFails)
{
    AppFixture f;
    f.ShortAttempts();
    SimConfig config = DefaultSimConfig(FixtureType::Quarn2);
    config.identity.boardTypeText = QStringLiteral("Quarn Ctrl 9");
    f.PlugUsb(config);
    f.Start();
    ASSERT_TRUE(f.WaitFor([&f] { return f.Console().contains(QStringLiteral("Unable to connect to device!")); }));
    // The double space is part of the expected text and has to match exactly.
    EXPECT_THAT(f.Console(), Contains(QStringLiteral("Unrecognized  system")));
    EXPECT_EQ(f.Main()->StatusText(StatusPanel::Second), QStringLiteral("Unrecognized  system"));
    EXPECT_EQ(f.Received("F5"), 0);
    EXPECT_EQ(f.Status().Fixture(), FixtureType::None);
}

// The same SimBoard is unplugged and plugged in again. The QPointer lets the test observe the
// panel whether it was deleted or only hidden.
TEST(ConnectionE2E, UnpluggingClosesThePanelAndSaysSo)
{
    AppFixture f;
    SimBoard* board = f.PlugUsb(DefaultSimConfig(FixtureType::Quarn2));
    f.Start();
    ASSERT_TRUE(f.WaitConnected());
    QPointer<ui::ControlPanelWindow> panel = f.app->Panel(FixtureType::Quarn2);
    ASSERT_NE(panel, nullptr);
    board->Unplug();
    ASSERT_TRUE(f.WaitFor(
        [&f] { return f.Main()->StatusText(StatusPanel::Main) == QStringLiteral("Quarn Controller 2 unplugged"); }));
    // Either outcome is accepted: the panel destroyed, which nulls the QPointer, or the panel
    // merely hidden.
    EXPECT_TRUE(panel == nullptr || !panel->isVisible());
    EXPECT_EQ(f.Main()->MainText(), QStringLiteral("Connect Zorvel Device to begin"));
    EXPECT_FALSE(f.Main()->BoardAreaShown());
    EXPECT_EQ(f.Status().Fixture(), FixtureType::None);
    EXPECT_FALSE(f.Status().FixtureConnected());

    // Plugged in again, it connects again.
    board->Plug();
    ASSERT_TRUE(f.WaitConnected());
    // One F7 per plug-in, so a reconnect repeats the full handshake from the start.
    EXPECT_EQ(f.Received("F7"), 2);
}

// An hour-long poll interval means no poll tick can fire during the test, so the connection after
// Plug must be started by the plug event itself.
TEST(ConnectionE2E, BoardPluggedInOpensItsPanelWhenTheHandshakeCompletesNotAtAPollTick)
{
    AppFixture f;
    f.options.timings.pollInterval = std::chrono::hours(1);
    SimBoard* board = f.PlugUsb(DefaultSimConfig(FixtureType::Glenk1));
    // The board is unplugged before Start, so the program comes up with no board and sends no F7.
    board->Unplug();
    f.Start();
    ASSERT_TRUE(f.WaitFor([&f] { return f.Main()->isVisible(); }));
    EXPECT_EQ(f.Received("F7"), 0);

    board->Plug();
    ASSERT_TRUE(f.WaitFor([&f] { return f.Main()->MainText() == QStringLiteral("Connected"); }));
    ui::ControlPanelWindow* panel = f.app->Panel(FixtureType::Glenk1);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(f.Status().FixtureConnected());
    EXPECT_EQ(f.Main()->CheckedModelItem(), 3);
    EXPECT_EQ(f.Main()->StatusText(StatusPanel::Main), QStringLiteral("Connection complete"));
}

// Two USB boards connect at once, one of them with 20 ms reply latency. The trace must show that
// each board received exactly its own five requests, in order, and none of the other board's.
TEST(ConnectionE2E, TwoUsbBoardsEachOpenTheirOwnPanelAndHearOnlyTheirOwnRequests)
{
    AppFixture f;
    SimConfig slow = DefaultSimConfig(FixtureType::Quarn2);
    slow.faults.replyLatencyMs = 20;
    f.PlugUsb(slow);
    f.PlugUsb(DefaultSimConfig(FixtureType::Glenk1));
    f.Start();
    // The wait also requires HandshakeBusy to be false, because both panels can exist before the
    // last handshake has wound down.
    ASSERT_TRUE(f.WaitFor([&f] {
        return f.app->Panel(FixtureType::Quarn2) != nullptr && f.app->Panel(FixtureType::Glenk1) != nullptr &&
               !f.app->session().connection.HandshakeBusy();
    }));
    EXPECT_TRUE(f.app->Panel(FixtureType::Quarn2)->isVisible());
    EXPECT_TRUE(f.app->Panel(FixtureType::Glenk1)->isVisible());
    for (const char* board : {"quarn2", "glenk1"}) {
        QStringList codes;
        // Trace lines read "<board> RX <code>…", and the two characters after " RX " are the
        // request code.
        for (const QString& line : f.trace.filter(QStringLiteral("%1 RX ").arg(QLatin1String(board))))
            codes << line.section(QStringLiteral(" RX "), 1).left(2);
        EXPECT_EQ(codes, (QStringList{"F7", "F5", "F4", "F3", "F2"})) << board << "\n"
                                                                      << f.trace.join(QLatin1Char('\n')).toStdString();
    }
    // Exactly one completion per board.
    EXPECT_EQ(f.Console().count(QStringLiteral("Connection complete")), 2);
    EXPECT_TRUE(f.Status().FixtureConnected());
}

// Runs once for a USB model and once for a serial model. The serial board must be chosen through
// the port dialog before it connects.
TEST(ConnectionE2E, MainWindowClosedDuringTheHandshakeEndsItWithoutATrace)
{
    for (const FixtureType model : {FixtureType::Quarn2, FixtureType::Glenk2}) {
        SCOPED_TRACE(Ord(model));
        AppFixture f;
        SimConfig config = DefaultSimConfig(model);
        config.faults.replyLatencyMs = 30;
        // Models above MaxHidFixtureType connect through a serial port rather than USB.
        const bool serial = Ord(model) > MaxHidFixtureType;
        SimBoard* board = serial ? f.AddSerial(config) : f.PlugUsb(config);
        f.Start();
        if (serial)
            f.ChoosePort(f.serial.PortName(board));
        // With 30 ms latency per reply, closing the window as soon as F5 arrives interrupts the
        // handshake midway.
        ASSERT_TRUE(f.WaitFor([&f] { return f.Received("F5") == 1; }));
        f.Main()->close();
        // These checks run with no turn of the event loop after close, so closing the main window
        // must end the handshake synchronously.
        EXPECT_FALSE(f.app->session().connection.HandshakeBusy());
        EXPECT_FALSE(f.Status().FixtureConnected());
        EXPECT_EQ(f.app->Panel(model), nullptr);
        EXPECT_FALSE(f.Console().contains(QStringLiteral("Connection complete")));
        EXPECT_FALSE(f.Console().contains(QStringLiteral("Unable to connect to device!")));
        // The board's reply is still on its way while everything is torn down.
        f.app.reset();
        // After the app is torn down, the F4 that would have followed the pending reply is never
        // sent.
        EXPECT_EQ(f.Received("F4"), 0);
    }
}

TEST(ConnectionE2E, SlowBoardWithALateRepeatedBoardTypeStaysConnectedWithItsPanelOpen)
{
    AppFixture f;  // 150 ms per awaited reply
    SimConfig config = DefaultSimConfig(FixtureType::Quarn2);
    config.faults.replyLatencyMs = 60;  // the whole exchange takes twice the bound
    // The board sends its F7 reply a second time, with delay 400, so the repeat arrives after the
    // handshake has already finished.
    config.faults.repeatedReplies = {{0xF7, 400}};
    f.PlugUsb(config);
    f.Start();
    ASSERT_TRUE(f.WaitConnected());
    ui::ControlPanelWindow* panel = f.app->Panel(FixtureType::Quarn2);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    // A single F7 shows that the slow exchange caused no retry, since each individual reply still
    // arrives within the per-reply bound.
    EXPECT_EQ(f.Received("F7"), 1);

    // The board answers its connection request a second time, well after the handshake.
    ASSERT_TRUE(f.WaitFor([&f] { return f.Console().count(QStringLiteral("Board Type: Quarn Ctrl 2")) == 2; }));
    // The late reply is written to the log file as a refusal to restart the handshake ("Request F5
    // not sent"), which the F5 count of one below confirms.
    ASSERT_TRUE(f.WaitFor([&f] {
        QFile log(f.app->LogPath());
        return log.open(QIODevice::ReadOnly) && log.readAll().contains("Request F5 not sent");
    }));
    EXPECT_TRUE(f.Status().FixtureConnected());
    EXPECT_EQ(f.Main()->MainText(), QStringLiteral("Connected"));
    // The same panel object remains; it was neither closed nor reopened.
    EXPECT_EQ(f.app->Panel(FixtureType::Quarn2), panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(f.Received("F5"), 1);
    EXPECT_FALSE(f.Console().contains(QStringLiteral("Unable to connect to device!")));
}
