// Control panels against simulated boards: motors, LEDs and the feature list.

#include "FeatureListChecks.h"
#include "PanelDriver.h"

#include "core/link/CommandCodes.h"

#include <gmock/gmock.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

using namespace qz;
using namespace qz::test;

TEST(PanelControlsE2E, MotorOnRunsTheBoardsMotorAndMotorOffStopsIt)
{
    UsbPanel u(FixtureType::Quarn2);
    ASSERT_TRUE(u.connected);
    ASSERT_NE(u.driver.panel, nullptr);
    auto* button = u.driver.Child<QPushButton>("btnMotor1Off");
    EXPECT_EQ(button->text(), QStringLiteral("Motor ON"));
    u.driver.Click("btnMotor1Off");
    // The test waits on the simulated board's model, because the command reaches the board
    // asynchronously. It expects state 1 and speed 255, and only then the caption "Motor OFF".
    ASSERT_TRUE(u.f.WaitFor([&u] { return u.board->Model().Motors()[0] == SimMotor{1, 255, 0}; }));
    EXPECT_EQ(button->text(), QStringLiteral("Motor OFF"));
    EXPECT_TRUE(u.f.Console().contains(QStringLiteral("1--01--100")));

    u.driver.Click("btnMotor1Off");
    // A second click on the same button stops the motor; only the state is checked here, back to
    // 0.
    ASSERT_TRUE(u.f.WaitFor([&u] { return u.board->Model().Motors()[0].state == 0; }));
    EXPECT_EQ(button->text(), QStringLiteral("Motor ON"));
}

TEST(PanelControlsE2E, ReverseRunsOnlyWhileHeldWithAnyMouseButton)
{
    UsbPanel u(FixtureType::Quarn2);
    ASSERT_TRUE(u.connected);
    // 50 on the spin box becomes speed 127 on the board: 50 * 255 / 100 = 127.5, kept as 127.
    u.driver.Child<QSpinBox>("spinMotor2")->setValue(50);
    QWidget* reverse = u.driver.Child<QWidget>("btnMotor2RVS");
    // The right button is pressed to show that the reverse button reacts to any mouse button, not
    // only the left one.
    QTest::mousePress(reverse, Qt::RightButton);
    ASSERT_TRUE(u.f.WaitFor([&u] { return u.board->Model().Motors()[1] == SimMotor{2, 127, 0}; }));
    QTest::mouseRelease(reverse, Qt::RightButton);
    // On this panel, release zeroes the speed as well as the state; the first panel's test below
    // keeps 255 after release.
    ASSERT_TRUE(u.f.WaitFor([&u] { return u.board->Model().Motors()[1] == SimMotor{0, 0, 0}; }));
    EXPECT_EQ(u.driver.Child<QPushButton>("btnMotor2Off")->text(), QStringLiteral("Motor ON"));

    u.driver.Click("btnMotor2Off");  // restores the direction last held
    // State 2 is the direction held last, at the same speed 127.
    ASSERT_TRUE(u.f.WaitFor([&u] { return u.board->Model().Motors()[1] == SimMotor{2, 127, 0}; }));
}

TEST(PanelControlsE2E, FirstPanelsMotorButtonsCarryTheirOwnNamesAndRunAtFullSpeed)
{
    UsbPanel u(FixtureType::Quarn1);
    ASSERT_TRUE(u.connected);
    // The first panel has no speed spin boxes, so its motors run at 255.
    EXPECT_EQ(u.driver.panel->findChild<QSpinBox*>(QStringLiteral("spinMotor1")), nullptr);
    QWidget* reverse = u.driver.Child<QWidget>("btnMotor_RVS_2");
    QTest::mousePress(reverse, Qt::LeftButton);
    ASSERT_TRUE(u.f.WaitFor([&u] { return u.board->Model().Motors()[1] == SimMotor{2, 255, 0}; }));
    QTest::mouseRelease(reverse, Qt::LeftButton);
    // After release, the state falls to 0 while the speed stays 255.
    ASSERT_TRUE(u.f.WaitFor([&u] { return u.board->Model().Motors()[1] == SimMotor{0, 255, 0}; }));
    // This panel's on/off button is named btnMotorOFF_1, not btnMotor1Off as on the second panel.
    u.driver.Click("btnMotorOFF_1");
    ASSERT_TRUE(u.f.WaitFor([&u] { return u.board->Model().Motors()[0] == SimMotor{1, 255, 0}; }));
}

TEST(PanelControlsE2E, LedChoicesReachTheBoardAndItsReportsCarryThem)
{
    UsbPanel u(FixtureType::Quarn2);
    ASSERT_TRUE(u.connected);
    // 80 percent becomes PWM 204 on the board (80 * 255 / 100 = 204). Spin box LED_3 maps to index
    // 2 of the board's zero-based LED list.
    u.driver.Child<QSpinBox>("rzspinboxLED_3")->setValue(80);
    u.driver.ChooseStyle("rzcboxLED_3", Ord(LedStyle::Burst2));
    // Style 5 in the expected record is Burst2's ordinal, as passed to ChooseStyle.
    ASSERT_TRUE(u.f.WaitFor([&u] { return u.board->Model().Leds()[2] == SimLed{204, 5, 0}; }));
    // The session's LED array is indexed by LED number, so [3] is LED 3 again, not the fourth LED.
    EXPECT_EQ(u.f.app->session().data.LEDDataArray[3].features, 0x0300);
    // The logged record holds the LED number, the brightness in percent (80, not 204), the style,
    // and the features in four hex digits.
    EXPECT_TRUE(u.f.Console().contains(QStringLiteral("HID Send 3--80--5--0300")));

    // The board's reports land in the LED array; this panel does not show them.
    u.f.app->session().board.SendToBoard(CMD_LED, {3, 128, 3, 0});
    u.driver.Menu("menuLEDs_RetrieveLEDs")->trigger();
    const LedState& led4 = u.f.app->session().data.LEDDataArray[4];
    // The test waits on the session array and not on a widget, because reports do not update this
    // panel.
    ASSERT_TRUE(u.f.WaitFor([&led4] { return led4.style == LedStyle::Cycle1; }));
    // 128 of 255 is stored as 50 percent.
    EXPECT_EQ(led4.brightness, 50);
    EXPECT_EQ(u.f.app->session().data.LEDDataArray[3].features, 0);  // reported: no allowed bits
    // The panel's LED 4 keeps its start values, 100 and the first style, even though the array has
    // changed.
    EXPECT_EQ(u.driver.Child<QSpinBox>("rzspinboxLED_4")->value(), 100);
    EXPECT_EQ(u.driver.Child<QComboBox>("rzcboxLED_4")->currentIndex(), 0);
}

TEST(PanelControlsE2E, TickedSawtoothSendsTheLedAt239AndFreezesItsBrightness)
{
    UsbPanel u(FixtureType::Quarn2);
    ASSERT_TRUE(u.connected);
    u.driver.Child<QSpinBox>("rzspinboxLED_1")->setValue(50);
    u.driver.ChooseStyle("rzcboxLED_1", Ord(LedStyle::Steady));
    auto* list = u.driver.Child<ui::FeatureCheckList>("chkboxFeatureList");
    EXPECT_FALSE(list->isVisible());
    u.driver.Click("editFeature_1");
    ASSERT_TRUE(list->isVisible());
    EXPECT_TRUE(OpenOverBrightness(list, u.driver.panel, QStringLiteral("1")));
    // For a Steady LED, only the third and fourth feature items can be ticked.
    EXPECT_FALSE(list->ItemEnabled(0));
    EXPECT_FALSE(list->ItemEnabled(1));
    EXPECT_TRUE(list->ItemEnabled(2));
    EXPECT_TRUE(list->ItemEnabled(3));

    u.driver.TickFeature(2);
    // Item 2 becomes bit 1 << 2 = 4 in the board's feature field, and the PWM is forced to 239
    // whatever the spin box held.
    ASSERT_TRUE(u.f.WaitFor([&u] { return u.board->Model().Leds()[0] == SimLed{239, 1, 4}; }));
    EXPECT_FALSE(u.driver.Child<QSpinBox>("rzspinboxLED_1")->isEnabled());
    // The frozen spin box shows 239 as 94 percent: 239 * 100 / 255 = 93.7, rounded.
    EXPECT_EQ(u.driver.Child<QSpinBox>("rzspinboxLED_1")->value(), 94);
    EXPECT_EQ(u.driver.Child<QLineEdit>("editFeature_1")->text(), QStringLiteral("Sawtooth "));

    u.driver.TickFeature(3);  // Triangle unticks Sawtooth
    // Item 3 gives 1 << 3 = 8, and the 4 bit is gone, so these two items exclude each other.
    ASSERT_TRUE(u.f.WaitFor([&u] { return u.board->Model().Leds()[0] == SimLed{239, 1, 8}; }));
    EXPECT_EQ(list->Checks(), (FeatureChecks{false, false, false, true}));

    u.driver.Click("editFeature_1");  // a second click closes it
    EXPECT_FALSE(list->isVisible());
    u.driver.Click("editFeature_1");
    EXPECT_TRUE(list->isVisible());
    u.driver.Click("editFeature_7");  // another LED's field moves it there
    EXPECT_TRUE(list->isVisible());
    // Opened from LED 7's field, the list is placed over that LED's brightness instead.
    EXPECT_TRUE(OpenOverBrightness(list, u.driver.panel, QStringLiteral("7")));
    EXPECT_EQ(u.driver.Child<QLineEdit>("editFeature_10")->isEnabled(), false);
}

TEST(PanelControlsE2E, ListStaysWithItsOwnLedWhenAnotherLedChanges)
{
    UsbPanel u(FixtureType::Quarn2);
    ASSERT_TRUE(u.connected);
    auto* list = u.driver.Child<ui::FeatureCheckList>("chkboxFeatureList");
    u.driver.Click("editFeature_2");
    ASSERT_TRUE(list->isVisible());
    u.driver.Child<QSpinBox>("rzspinboxLED_2")->setValue(60);  // its own LED: stays open
    EXPECT_TRUE(list->isVisible());
    // Changing LED 5's style closes the list that was opened for LED 2, while LED 2's own change
    // above left it open.
    u.driver.ChooseStyle("rzcboxLED_5", 1);
    EXPECT_FALSE(list->isVisible());
}

TEST(PanelControlsE2E, AClickOnMotorThreesForwardButtonLeavesTheMotorStopped)
{
    UsbPanel u(FixtureType::Quarn2);
    ASSERT_TRUE(u.connected);
    // A click is a press and a release, each sent as its own request, so the motor should end as
    // it began.
    u.driver.Click("btnMotor3FWD");
    u.driver.Menu("menuLEDs_StoreLEDs")->trigger();  // the board answers in order
    // Code 28 comes from the Store LEDs request, which follows the click. Once the board has
    // counted it, both click requests have already been handled.
    ASSERT_TRUE(u.f.WaitFor([&u] { return u.f.Received("28") == 1; }));
    EXPECT_EQ(u.f.Received("20"), 2);  // press, then release
    // The release undid the press, so all three motor fields are back to zero.
    EXPECT_EQ(u.board->Model().Motors()[2], (SimMotor{0, 0, 0}));
}

TEST(PanelControlsE2E, GlenkTwosEmptyTenthStyleEntryCannotBeChosen)
{
    AppFixture f;
    // This board is on the simulated serial line, so its port must be chosen after Start before
    // the connection can complete.
    SimBoard* board = f.AddSerial(DefaultSimConfig(FixtureType::Glenk2));
    f.Start();
    f.ChoosePort(f.serial.PortName(board));
    ASSERT_TRUE(f.WaitConnected());
    PanelDriver d(f.app->Panel(FixtureType::Glenk2));
    ASSERT_NE(d.panel, nullptr);
    QComboBox* list = d.Child<QComboBox>("rzcboxLED_1");
    ASSERT_EQ(list->count(), 10) << "the entry stays, so a board's style 9 shows blank";
    EXPECT_TRUE(list->itemText(9).isEmpty());
    // Index 9 is disabled in the list's model, so neither the mouse nor the keys can select it.
    EXPECT_FALSE(list->model()->flags(list->model()->index(9, 0)) & Qt::ItemIsEnabled);

    d.ChooseStyle("rzcboxLED_1", Ord(LedStyle::Rgbw));
    ASSERT_TRUE(f.WaitFor([board] { return board->Model().Leds()[0].style == Ord(LedStyle::Rgbw); }));
    // Past the last style with the keys a user has.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown})
        QTest::keyClick(list, key);
    // None of Down, End or PageDown moves past Rgbw, the last enabled entry.
    EXPECT_EQ(list->currentIndex(), Ord(LedStyle::Rgbw));
    // The board answers in order: once Steady has arrived, nothing else came before it.
    d.ChooseStyle("rzcboxLED_1", Ord(LedStyle::Steady));
    ASSERT_TRUE(f.WaitFor([board] { return board->Model().Leds()[0].style == Ord(LedStyle::Steady); }));
    // Every LED record logged ("n--pwm--style--feature") carries one of the two chosen styles.
    const QRegularExpression record(QStringLiteral("^1--\\d+--(\\d+)--"));
    QSet<int> styles;
    for (const QString& line : f.Console()) {
        const QRegularExpressionMatch m = record.match(line);
        if (m.hasMatch())
            styles.insert(m.captured(1).toInt());
    }
    // Only the two chosen styles appear in the log. A record with style 9 or any other style would
    // mean the keys had sent a change.
    EXPECT_EQ(styles, (QSet<int>{Ord(LedStyle::Rgbw), Ord(LedStyle::Steady)}));
}
