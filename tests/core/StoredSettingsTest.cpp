// The settings a board keeps, through the panels' menus.

#include "core/link/CommandCodes.h"
#include "support/PanelRig.h"

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;
using ::testing::ElementsAre;

// Each row names a menu item that turns into exactly one command with a one-byte payload, plus the
// checked state it is run with, the command and data byte expected, and whether the fake ports
// should record it as sent by board rather than by fixture type.
TEST(StoredSettings, SingleByteCommandsTakeTheirTransport)
{
    const struct {
        PanelMenuItem item;
        bool checked;
        std::uint8_t command;
        std::uint8_t data;
        // When false, the send also records a fixture type, and the check at the end of the loop
        // expects it to match the rig's model.
        bool byBoard;
    } cases[] = {
        {PanelMenuItem::StoreLEDs, false, CMD_STORE_LEDS, 0, true},
        {PanelMenuItem::RetrieveLEDs, false, CMD_RETRIEVE_LEDS, 0, true},
        {PanelMenuItem::StatusLED, true, CMD_STATUS_LED, 1, true},
        {PanelMenuItem::StatusLED, false, CMD_STATUS_LED, 0, true},
        {PanelMenuItem::StoreMotors, false, CMD_STORE_MOTORS, 0, false},
        {PanelMenuItem::RetrieveMotors, false, CMD_RETRIEVE_MOTORS, 0, false},
        {PanelMenuItem::LEDsAutoStart, true, CMD_LEDS_AUTO_START, 1, true},
        {PanelMenuItem::MotorAutoStart, true, CMD_MOTOR_AUTO_START, 1, false},
    };
    for (const auto& c : cases) {
        // A fresh rig per row keeps `ports.sent` to the single command of that row, so the size
        // check below can demand exactly one.
        PanelRig rig(FixtureType::Quarn3);
        EXPECT_TRUE(rig.panel.RunMenuItem(c.item, c.checked));
        // Streaming the item's ordinal names the failing row, since every row shares one
        // assertion.
        ASSERT_EQ(rig.ports.sent.size(), 1u) << static_cast<int>(c.item);
        const FakePanelPorts::Sent& s = rig.ports.sent[0];
        EXPECT_EQ(s.command, c.command);
        // Toggles send 1 when checked and 0 when not; store and retrieve items run unchecked and
        // always send 0.
        EXPECT_THAT(s.payload, ElementsAre(c.data));
        EXPECT_EQ(s.byBoard, c.byBoard);
        if (!c.byBoard) {
            EXPECT_EQ(s.type, FixtureType::Quarn3);
        }
    }
}

// Turning each auto-start on and then off sends 1 then 0, logs the same request line both times,
// and posts ENABLED or DISABLED status text to panel 1.
TEST(StoredSettings, AutoStartTogglesSayWhatTheyDidConsoleFirst)
{
    PanelRig rig(FixtureType::Quarn2);
    rig.panel.RunMenuItem(PanelMenuItem::LEDsAutoStart, true);
    rig.panel.RunMenuItem(PanelMenuItem::LEDsAutoStart, false);
    rig.panel.RunMenuItem(PanelMenuItem::MotorAutoStart, true);
    rig.panel.RunMenuItem(PanelMenuItem::MotorAutoStart, false);
    EXPECT_THAT(rig.ports.Payloads(CMD_LEDS_AUTO_START), ElementsAre(ElementsAre(1), ElementsAre(0)));
    EXPECT_THAT(rig.ports.Payloads(CMD_MOTOR_AUTO_START), ElementsAre(ElementsAre(1), ElementsAre(0)));
    EXPECT_THAT(rig.ports.console,
                ElementsAre(QStringLiteral("Auto Start LEDs request"), QStringLiteral("Auto Start LEDs request"),
                            QStringLiteral("Auto Start Motor request"), QStringLiteral("Auto Start Motor request")));
    ASSERT_EQ(rig.ports.status.size(), 4);
    EXPECT_EQ(rig.ports.status[0].text, QStringLiteral("LEDS Auto Start is ENABLED"));
    EXPECT_EQ(rig.ports.status[1].text, QStringLiteral("LEDs Auto Start is DISABLED"));
    EXPECT_EQ(rig.ports.status[2].text, QStringLiteral("Motor Auto Start is ENABLED"));
    EXPECT_EQ(rig.ports.status[3].text, QStringLiteral("Motor Auto Start is DISABLED"));
    for (const FakePanelPorts::Status& s : rig.ports.status)
        EXPECT_EQ(s.panel, 1);
    // Only the first toggle's order is checked: its send comes before its console line, which
    // comes before its status text.
    EXPECT_EQ(rig.ports.order.mid(0, 3),
              (QStringList{QStringLiteral("send"), QStringLiteral("console"), QStringLiteral("status")}));
}

// SetLEDs sends one CMD_LED record per LED of the model, numbered 0 upward in order. Quarn1 shows
// the item disabled, so it sends none.
TEST(StoredSettings, SetLedsResendsEveryLedOfThePanel)
{
    const struct {
        FixtureType model;
        std::size_t count;
    } cases[] = {{FixtureType::Quarn1, 0},  // shown but disabled
                 {FixtureType::Quarn2, 10},
                 {FixtureType::Glenk1, 15},
                 {FixtureType::Glenk2, 6}};
    for (const auto& c : cases) {
        PanelRig rig(c.model);
        rig.panel.RunMenuItem(PanelMenuItem::SetLEDs, false);
        const auto sent = rig.ports.Payloads(CMD_LED);
        ASSERT_EQ(sent.size(), c.count) << Ord(c.model);
        for (std::size_t i = 0; i < sent.size(); ++i)
            EXPECT_EQ(sent[i][0], i);
        // The resend goes only to the board; the rig's view receives no LED updates.
        EXPECT_TRUE(rig.view.leds.empty());  // the display is not touched
    }
}

// LED 2's style changes to Burst1 at 60 before the ports are cleared. ResetLEDs then sends index,
// 255, 0, 0 for all 10 LEDs and shows style 0 with no features, yet the stored LEDDataArray keeps
// the changed record, so a later SetLEDs sends it again.
TEST(StoredSettings, ResetLedsShowsAndSendsDefaultsAndSetLedsBringsTheStoredOnesBack)
{
    PanelRig rig(FixtureType::Quarn2);
    rig.panel.Leds().StyleChanged(2, Ord(LedStyle::Burst1), 60);
    const LedState before = rig.data.LEDDataArray[2];
    rig.ports.Clear();

    rig.panel.RunMenuItem(PanelMenuItem::ResetLEDs, false);
    const auto reset = rig.ports.Payloads(CMD_LED);
    ASSERT_EQ(reset.size(), 10u);
    for (std::size_t i = 0; i < reset.size(); ++i)
        EXPECT_THAT(reset[i], ElementsAre(i, 255, 0, 0));
    EXPECT_EQ(rig.view.leds[2].style, 0);
    EXPECT_EQ(rig.view.leds[2].features, QStringLiteral("None"));
    EXPECT_EQ(rig.data.LEDDataArray[2], before);

    rig.ports.Clear();
    rig.panel.RunMenuItem(PanelMenuItem::SetLEDs, false);
    // The control numbered 2 comes back as the record with index 1, and 60 is sent as 153, which
    // is 60 * 255 / 100, with 2 in the style slot.
    EXPECT_THAT(rig.ports.Payloads(CMD_LED)[1], ElementsAre(1, 153, 2, 0));
}

// SetMotors resends each motor's stored record: Quarn2 has 4 and Quarn3 has 2. A motor never
// touched sends all zeros, while OnOffClick(2, 40) shows up at index 1 as on, with 40 sent as 102
// (40 * 255 / 100).
TEST(StoredSettings, SetMotorsResendsEachMotorsLastRecord)
{
    PanelRig qz2(FixtureType::Quarn2);
    qz2.panel.Motors().OnOffClick(2, 40);
    qz2.ports.Clear();
    EXPECT_TRUE(qz2.panel.RunMenuItem(PanelMenuItem::SetMotors, false));
    const auto sent = qz2.ports.Payloads(CMD_MOTOR);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_THAT(sent[0], ElementsAre(0, 0, 0, 0));
    EXPECT_THAT(sent[1], ElementsAre(1, 1, 102, 0));

    PanelRig qz3(FixtureType::Quarn3);
    qz3.panel.RunMenuItem(PanelMenuItem::SetMotors, false);
    EXPECT_EQ(qz3.ports.Payloads(CMD_MOTOR).size(), 2u);
}

// RunMenuItem returns false when the model has no operation for the item, as for Quarn1's motor
// items and Glenk1's missing ones. Quarn2's ResetMotors returns true, yet it sends nothing, like
// every other call here.
TEST(StoredSettings, ItemsWithoutAnOperationSendNothing)
{
    PanelRig qz1(FixtureType::Quarn1);
    for (const PanelMenuItem item : {PanelMenuItem::SetMotors, PanelMenuItem::StoreMotors,
                                     PanelMenuItem::RetrieveMotors, PanelMenuItem::MotorAutoStart})
        EXPECT_FALSE(qz1.panel.RunMenuItem(item, true));
    PanelRig qz2(FixtureType::Quarn2);
    EXPECT_TRUE(qz2.panel.RunMenuItem(PanelMenuItem::ResetMotors, false));
    PanelRig gz(FixtureType::Glenk1);
    EXPECT_FALSE(gz.panel.RunMenuItem(PanelMenuItem::ResetLEDs, false));  // not on its menu
    EXPECT_FALSE(gz.panel.RunMenuItem(PanelMenuItem::StoreMotors, false));
    EXPECT_TRUE(qz1.ports.sent.empty());
    EXPECT_TRUE(qz2.ports.sent.empty());
    EXPECT_TRUE(gz.ports.sent.empty());
}

// MarksOnShow lists the check marks to set from a DeviceStatus when the menu opens. Quarn1 gets
// none, Quarn2 gets three and Glenk2 gets two without the motor item. A flag never set on the
// status comes out as false. FollowsBoardFlag tells whether a mark is later updated from the
// board's flag.
TEST(StoredSettings, CheckMarksTakenWhenShownAndFollowedFromTheBoard)
{
    DeviceStatus status;
    status.SetStatusLED(true);
    status.SetMotorAutoStart(true);
    using Marks = std::vector<std::pair<PanelMenuItem, bool>>;
    PanelRig qz1(FixtureType::Quarn1);
    EXPECT_TRUE(qz1.panel.MarksOnShow(status).empty());
    PanelRig qz2(FixtureType::Quarn2);
    EXPECT_EQ(qz2.panel.MarksOnShow(status), (Marks{{PanelMenuItem::StatusLED, true},
                                                    {PanelMenuItem::LEDsAutoStart, false},
                                                    {PanelMenuItem::MotorAutoStart, true}}));
    PanelRig gz2(FixtureType::Glenk2);
    EXPECT_EQ(gz2.panel.MarksOnShow(status),
              (Marks{{PanelMenuItem::StatusLED, true}, {PanelMenuItem::LEDsAutoStart, false}}));

    EXPECT_TRUE(qz1.panel.FollowsBoardFlag(MenuMark::MotorAutoStart));
    EXPECT_FALSE(qz2.panel.FollowsBoardFlag(MenuMark::StatusLED));
    EXPECT_TRUE(gz2.panel.FollowsBoardFlag(MenuMark::LEDsAutoStart));
    EXPECT_FALSE(gz2.panel.FollowsBoardFlag(MenuMark::MotorAutoStart));
}
