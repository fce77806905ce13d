// Motors of the control panels: the on/off latch, the buttons held for
// forward and reverse, the speed spinner and the motor command.

#include "core/link/CommandCodes.h"
#include "support/PanelRig.h"

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;
using ::testing::ElementsAre;

namespace {

// Short direction names for MotorState and the held buttons.
constexpr auto OFF = MotorDirection::Off;
constexpr auto FWD = MotorDirection::Forward;
constexpr auto RVS = MotorDirection::Reverse;

}  // namespace

TEST(PanelMotors, FirstMotorOnRunsForwardAtTheSpinnersSpeed)
{
    PanelRig rig(FixtureType::Quarn2);
    // The payload is motor index 0, direction 1 for forward, 100 percent as 255, then a zero.
    rig.panel.Motors().OnOffClick(1, 100);
    ASSERT_EQ(rig.ports.sent.size(), 1u);
    const FakePanelPorts::Sent& s = rig.ports.sent[0];
    EXPECT_EQ(s.command, CMD_MOTOR);
    EXPECT_FALSE(s.byBoard);
    EXPECT_EQ(s.type, FixtureType::Quarn2);
    EXPECT_THAT(s.payload, ElementsAre(0, 1, 255, 0));
    EXPECT_TRUE(rig.view.latched.at(1));
    EXPECT_EQ(rig.panel.Motors().MotorState(1), FWD);
    EXPECT_THAT(rig.ports.console, ElementsAre(QStringLiteral("1--01--100")));
}

TEST(PanelMotors, HeldReverseRunsOnlyWhileHeldAndIsRestoredByTheNextMotorOn)
{
    PanelRig rig(FixtureType::Quarn2);
    PanelMotors& motors = rig.panel.Motors();
    // A held reverse button sends direction 2, with 50 percent as 127 after truncation, and leaves
    // the latch alone.
    motors.DirectionPressed(2, 50, RVS);
    EXPECT_THAT(rig.LastPayload(), ElementsAre(1, 2, 127, 0));
    // Release sends off at zero speed, and the state stays Off because holding never latched.
    motors.DirectionReleased(2, RVS);
    EXPECT_THAT(rig.LastPayload(), ElementsAre(1, 0, 0, 0));
    EXPECT_EQ(rig.view.latched.count(2), 0u);  // the latch and its caption are untouched
    EXPECT_EQ(motors.MotorState(2), OFF);

    // The next on-click runs in reverse, since the held direction was kept as the previous one.
    motors.OnOffClick(2, 50);
    EXPECT_THAT(rig.LastPayload(), ElementsAre(1, 2, 127, 0));
    EXPECT_TRUE(rig.view.latched.at(2));
}

TEST(PanelMotors, ForwardHeldWhileLatchedInReverseStopsAtReleaseAndTheButtonSwitchesOffNext)
{
    PanelRig rig(FixtureType::Quarn2);
    PanelMotors& motors = rig.panel.Motors();
    motors.DirectionPressed(3, 100, RVS);
    motors.DirectionReleased(3, RVS);
    motors.OnOffClick(3, 100);  // latched in reverse
    ASSERT_EQ(motors.MotorState(3), RVS);

    // A forward hold while latched in reverse stops the motor on release but leaves the latch set,
    // so the next click switches off rather than on.
    motors.DirectionPressed(3, 100, FWD);
    motors.DirectionReleased(3, FWD);
    EXPECT_THAT(rig.LastPayload(), ElementsAre(2, 0, 0, 0));
    EXPECT_TRUE(rig.view.latched.at(3));  // still reads "Motor OFF"

    motors.OnOffClick(3, 100);
    // Switching off sends direction 0 with the speed byte 255 and keeps reverse as
    // previousDirection; the following click then restores direction 2.
    EXPECT_THAT(rig.LastPayload(), ElementsAre(2, 0, 255, 0));
    EXPECT_FALSE(rig.view.latched.at(3));
    EXPECT_EQ(rig.data.MotorDataArray[3].previousDirection, RVS);
    motors.OnOffClick(3, 100);
    EXPECT_THAT(rig.LastPayload(), ElementsAre(2, 2, 255, 0));
}

TEST(PanelMotors, SpeedChangeResendsTheLastStateWithTheNewSpeed)
{
    PanelRig rig(FixtureType::Quarn2);
    // With nothing latched the resend is off, direction 0, with 30 percent as 76.
    rig.panel.Motors().SpeedChanged(4, 30);
    EXPECT_THAT(rig.LastPayload(), ElementsAre(3, 0, 76, 0));
    EXPECT_EQ(rig.data.MotorDataArray[4].speed, 30);
    EXPECT_EQ(rig.data.MotorDataArray[4].previousDirection, FWD);  // kept from the opening
}

TEST(PanelMotors, EachModelSendsByItsOwnTransportAndTheFirstPanelAtFullSpeed)
{
    const struct {
        FixtureType model;
        int speed;
        std::uint8_t byte;
        const char* console;
    } cases[] = {
        {FixtureType::Quarn1, 100, 255, "1--01--100"},  // no spinner: full speed whatever is passed
        {FixtureType::Quarn2, 10, 25, "1--01--10"},
        {FixtureType::Quarn3, 50, 127, "1--01--50"},
    };
    for (const auto& c : cases) {
        PanelRig rig(c.model);
        rig.panel.Motors().OnOffClick(1, c.speed);
        ASSERT_EQ(rig.ports.sent.size(), 1u);
        EXPECT_EQ(rig.ports.sent[0].type, c.model);
        EXPECT_THAT(rig.LastPayload(), ElementsAre(0, 1, c.byte, 0)) << Ord(c.model);
        EXPECT_EQ(rig.ports.console.value(0), QString::fromLatin1(c.console));
        rig.panel.Motors().DirectionReleased(1, FWD);
        // Quarn1 has no spinner and sends 255 for any speed, even after release, while the other
        // models drop to 0.
        EXPECT_EQ(rig.LastPayload()[2], c.model == FixtureType::Quarn1 ? 255 : 0);
    }
}

TEST(PanelMotors, OpeningResetsOnlyThePanelsOwnMotors)
{
    ProgramData data;
    data.MotorDataArray[3].speed = 77;
    FakePanelPorts ports;
    FakePanelView view;
    ControlPanel panel(FixtureType::Quarn3, data, ports, view);
    // Speed 77 set before construction and 40 set after it show that FormCreate, not the
    // constructor, resets motors 1 and 2 and leaves motor 3.
    data.MotorDataArray[1].speed = 40;
    panel.FormCreate();
    EXPECT_EQ(data.MotorDataArray[1].id, 1);
    EXPECT_EQ(data.MotorDataArray[1].speed, 0);
    EXPECT_EQ(data.MotorDataArray[2].previousDirection, FWD);
    EXPECT_EQ(data.MotorDataArray[3].speed, 77);  // beyond the panel's two motors
    // Motor 3 lies beyond the Quarn3 panel's two motors, so a click on it sends nothing.
    panel.Motors().OnOffClick(3, 100);
    EXPECT_TRUE(ports.sent.empty());
}
