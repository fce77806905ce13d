// The main window's status bar: every text readable, and what it shows of a
// board gone with the board.

#include "PanelDriver.h"

#include "ui/app/ElidedLabel.h"

#include <gmock/gmock.h>

#include <QPointer>

using namespace qz;
using namespace qz::test;

namespace {

// Laid out, the label has the room its whole text asks for.
bool ShownWhole(AppFixture& f, StatusPanel panel)
{
    // Waits up to 2 s for the label to be visible and at least as wide as its size hint, then
    // requires it not to be elided and to show its full text; a timeout returns false.
    ui::ElidedLabel* label = f.Main()->StatusLabel(panel);
    return f.WaitFor([label] { return label->isVisible() && label->width() >= label->sizeHint().width(); }, 2000) &&
           !label->Elided() && label->text() == label->FullText();
}

}  // namespace

TEST(StatusBarE2E, BoardAnswersInTheSecondPanelAreShownWhole)
{
    UsbPanel u(FixtureType::Quarn2);
    ASSERT_TRUE(u.connected);
    ui::MainWindow* main = u.f.Main();
    // The status bar must be split in two for the Second panel to exist; the board's serial number
    // answer is shown there.
    ASSERT_TRUE(main->StatusBarTwoPanels());
    EXPECT_EQ(main->StatusText(StatusPanel::Second), QStringLiteral("S/N: SIM00001"));
    EXPECT_TRUE(ShownWhole(u.f, StatusPanel::Second)) << "S/N";

    // The longest confirmations the panel's menus bring.
    u.driver.Menu("menuMotors_AutoStart")->trigger();
    EXPECT_THAT(main->StatusText(StatusPanel::Second).toStdString(), ::testing::StartsWith("Motor Auto Start is "));
    EXPECT_TRUE(ShownWhole(u.f, StatusPanel::Second)) << main->StatusText(StatusPanel::Second).toStdString();
    u.driver.Menu("menuLEDs_AutoStart")->trigger();
    EXPECT_THAT(main->StatusText(StatusPanel::Second).toStdString(), ::testing::StartsWith("LED"));
    EXPECT_TRUE(ShownWhole(u.f, StatusPanel::Second)) << main->StatusText(StatusPanel::Second).toStdString();
    EXPECT_TRUE(ShownWhole(u.f, StatusPanel::First)) << main->StatusText(StatusPanel::First).toStdString();
    // The window keeps kWidth, so text shown whole comes from the layout and not from a widened
    // window.
    EXPECT_EQ(main->width(), ui::MainWindow::kWidth);
}

TEST(StatusBarE2E, TextTooLongForTheWindowIsElidedWithTheWholeTextAsTooltip)
{
    AppFixture f;
    f.Start();
    const QString text = QStringLiteral("Cannot open serial port /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-"
                                        "if00-port0: the port does not exist (is the device plugged in?)");
    f.app->session().connection.ShowStatus(text, StatusPanel::Main);
    ui::ElidedLabel* label = f.Main()->StatusLabel(StatusPanel::Main);
    // Elided is awaited so the check runs after layout; the shown text is a prefix of the full
    // text plus one ellipsis character, which chopped(1) removes, while the tooltip, StatusText
    // and console keep the full text.
    ASSERT_TRUE(f.WaitFor([label] { return label->isVisible() && label->Elided(); }, 2000));
    EXPECT_EQ(f.Main()->width(), ui::MainWindow::kWidth) << "a long text does not widen the window";
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("…"))) << label->text().toStdString();
    EXPECT_TRUE(text.startsWith(label->text().chopped(1)));
    EXPECT_EQ(label->toolTip(), text);
    EXPECT_EQ(f.Main()->StatusText(StatusPanel::Main), text);
    EXPECT_TRUE(f.Console().contains(text));

    // A short text afterwards is whole and needs no tooltip.
    f.app->session().connection.ShowStatus(QStringLiteral("Connection complete"), StatusPanel::Main);
    // The short text must be unelided again and must clear the tooltip the long one set.
    EXPECT_TRUE(ShownWhole(f, StatusPanel::Main));
    EXPECT_TRUE(label->toolTip().isEmpty());
}

TEST(StatusBarE2E, WhatTheWindowShowsOfABoardGoesWithIt)
{
    // Unplugged, or its panel closed (the user disconnects).
    for (const bool unplug : {true, false}) {
        // Both passes run the same checks, so SCOPED_TRACE labels every failure with the way the
        // board left.
        SCOPED_TRACE(unplug ? "unplugged" : "panel closed");
        AppFixture f;
        SimBoard* board = f.PlugUsb(DefaultSimConfig(FixtureType::Quarn2));
        f.Start();
        ASSERT_TRUE(f.WaitConnected());
        EXPECT_EQ(f.Main()->StatusText(StatusPanel::Second), QStringLiteral("S/N: SIM00001"));
        EXPECT_EQ(f.Main()->DeviceLabel(5), QStringLiteral("S/N: SIM00001"));
        EXPECT_THAT(f.Main()->DeviceLabel(2).toStdString(), ::testing::StartsWith("Firmware Ver: "));
        // The firmware row must carry a value after its caption, not just the bare caption.
        EXPECT_NE(f.Main()->DeviceLabel(2), QStringLiteral("Firmware Ver:"));

        if (unplug) {
            board->Unplug();
        } else {
            QPointer<ui::ControlPanelWindow> panel = f.app->Panel(FixtureType::Quarn2);
            ASSERT_NE(panel, nullptr);
            panel->close();
        }
        // Both ways of leaving must end with the fixture type at None before the labels are
        // checked.
        ASSERT_TRUE(f.WaitFor([&f] { return f.Status().Fixture() == FixtureType::None; }));

        EXPECT_EQ(f.Main()->StatusText(StatusPanel::Second), QString());
        const QStringList captions = {QStringLiteral("API Level:"),    QStringLiteral("BTLE API Level:"),
                                      QStringLiteral("Firmware Ver:"), QStringLiteral("Firmware Date:"),
                                      QStringLiteral("Build Number:"), QStringLiteral("S/N:")};
        // Every device row, 0 through 5, falls back to its bare caption.
        for (int row = 0; row < captions.size(); ++row)
            EXPECT_EQ(f.Main()->DeviceLabel(row), captions[row]) << row;
        // The serial dialog shows the board area again: nothing of the old board in it.
        f.Main()->ActionNonUsbDevice()->trigger();
        // Opening the serial dialog shows the board area again, and its serial number row must
        // still be the empty caption.
        EXPECT_TRUE(f.Main()->BoardAreaShown());
        EXPECT_EQ(f.Main()->DeviceLabel(5), QStringLiteral("S/N:"));
        f.app->DlgComSetup()->close();
    }
}
