// LEDs of the control panels: style and brightness changes, the LED command,
// console and log lines per model, and the display of an LED record.

#include "core/link/CommandCodes.h"
#include "support/PanelRig.h"

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;
using ::testing::ElementsAre;

namespace {

// Style ordinals in the int form that StyleChanged and BrightnessChanged take.
constexpr int BURST2 = Ord(LedStyle::Burst2);
constexpr int STEADY = Ord(LedStyle::Steady);
constexpr int CYCLE1 = Ord(LedStyle::Cycle1);

}  // namespace

TEST(PanelLeds, ChoosingAStyleResetsTheFeaturesToItsAllowedSetAndSendsTheLed)
{
    PanelRig rig(FixtureType::Quarn2);
    // Old features outside Burst2's allowed set, ticks included, are what the style change must
    // drop.
    rig.data.LEDDataArray[3].features = 0x0F05;
    rig.panel.Leds().StyleChanged(3, BURST2, 80);
    // Burst2 allows items 0 and 1, hence the high byte 0x03 and no ticks.
    EXPECT_EQ(rig.data.LEDDataArray[3].features, 0x0300);
    EXPECT_EQ(rig.panel.Leds().FocusedLed(), 3);
    EXPECT_EQ(rig.panel.Leds().FeatureSet_LEDs(), 0x0300);
    ASSERT_EQ(rig.ports.sent.size(), 1u);
    EXPECT_TRUE(rig.ports.sent[0].byBoard);
    EXPECT_EQ(rig.ports.sent[0].command, CMD_LED);
    // LED 3 goes out as index 2 and 80 percent as 204, then Burst2's ordinal 5 and a zero low
    // feature byte because nothing is ticked.
    EXPECT_THAT(rig.LastPayload(), ElementsAre(2, 204, 5, 0));
}

TEST(PanelLeds, RampFeaturesFixTheBrightnessAt94PercentWhateverTheSpinnerShows)
{
    PanelRig rig(FixtureType::Quarn2);
    rig.panel.Leds().StyleChanged(2, STEADY, 50);
    // 0x0C04 is Steady's allowed items 2 and 3 with Sawtooth ticked, so the 30 passed gives way to
    // the fixed 94 percent.
    rig.panel.Leds().UpdateLedStates(2, 30, 0x0C04, LedStyle::Steady);
    EXPECT_EQ(rig.data.LEDDataArray[2].brightness, 94);
    EXPECT_THAT(rig.LastPayload(), ElementsAre(1, 239, 1, 4));
    rig.panel.Leds().BrightnessChanged(2, 20, STEADY);  // the word keeps Sawtooth
    // The payload is unchanged: a spinner move cannot lower a ramp LED below 94 percent.
    EXPECT_THAT(rig.LastPayload(), ElementsAre(1, 239, 1, 4));
}

TEST(PanelLeds, FullBrightnessWhereTheBoardFixesIt)
{
    // LED 10 on the panels that have it, and every LED on the first panel.
    const struct {
        FixtureType model;
        int led;
    } cases[] = {{FixtureType::Quarn2, 10},
                 {FixtureType::Quarn3, 10},
                 {FixtureType::Glenk1, 10},
                 {FixtureType::Quarn1, 1},
                 {FixtureType::Quarn1, 4}};
    for (const auto& c : cases) {
        PanelRig rig(c.model);
        // On these LEDs the spinner's 40 is ignored: 255 goes out and the stored record is forced
        // to 100.
        rig.panel.Leds().StyleChanged(c.led, STEADY, 40);
        EXPECT_THAT(rig.LastPayload(), ElementsAre(c.led - 1, 255, 1, 0)) << Ord(c.model) << " LED " << c.led;
        EXPECT_EQ(rig.data.LEDDataArray[c.led].brightness, 100);
        // A reported brightness re-sent by "Set LEDs" still goes out at full.
        rig.data.LEDDataArray[c.led].brightness = 50;
        // UpdateDeviceLed re-sends a stored record, and the board's fixed brightness must still
        // beat the 50 written into it.
        rig.panel.Leds().UpdateDeviceLed(static_cast<std::uint8_t>(c.led), rig.data.LEDDataArray[c.led]);
        EXPECT_EQ(rig.LastPayload()[1], 255);
    }
}

TEST(PanelLeds, ConsoleAndLogLinesFollowTheModelsFormats)
{
    const struct {
        FixtureType model;
        const char* shown;  // UpdateLedDisplay
        const char* sent;   // UpdateDeviceLed
    } cases[] = {
        {FixtureType::Quarn1, nullptr, "3--100--3--0F00"},
        {FixtureType::Quarn2, "3--80--3--0F00", "HID Send 3--80--3--0F00"},
        {FixtureType::Quarn3, "3--80--3--3840", "3--80--3--0F00"},
        {FixtureType::Glenk1, "3--80--3--3840", "3--80--3--3840"},
        {FixtureType::Glenk2, "3--80--3--3840", "3--80--3--3840"},
    };
    // Per model the console gets the display line first, when the panel refreshes on update, then
    // the sent line. Quarn1 sends 100 because its brightness is fixed, and Quarn2 prefixes the
    // sent line. Quarn3 shows the features in decimal (3840 is 0x0F00) but sends them in hex.
    for (const auto& c : cases) {
        PanelRig rig(c.model);
        rig.panel.Leds().StyleChanged(3, CYCLE1, 80);
        QStringList expected;
        if (c.shown != nullptr)
            expected << QString::fromLatin1(c.shown);
        expected << QString::fromLatin1(c.sent);
        EXPECT_EQ(rig.ports.console, expected) << Ord(c.model);
        // Across models the log line differs only in brightness, which is 100 on Quarn1.
        const QString logged = c.model == FixtureType::Quarn1 ? QStringLiteral("LED Update->3--100--3--3840")
                                                              : QStringLiteral("LED Update->3--80--3--3840");
        EXPECT_THAT(rig.ports.log, ElementsAre(logged));
        // Only the panels that refresh on update show the LED.
        EXPECT_EQ(rig.view.leds.count(3), c.shown != nullptr ? 1u : 0u);
    }
}

TEST(PanelLeds, DisplayShowsOwnLedsOnlyButAlwaysWritesTheLine)
{
    PanelRig rig(FixtureType::Glenk2);
    // PWMToPercent(128) gives 50, which the displayed brightness below confirms.
    LedState led = InitLEDData(4, PWMToPercent(128));
    led.style = LedStyle::Pulse1;
    // 0x09 ticks items 0 and 3, shown as "Always Triangle ".
    led.features = 0x09;
    rig.panel.Leds().UpdateLedDisplay(led);
    ASSERT_EQ(rig.view.leds.count(4), 1u);
    EXPECT_EQ(rig.view.leds[4].brightness, 50);
    EXPECT_EQ(rig.view.leds[4].style, 4);
    EXPECT_EQ(rig.view.leds[4].features, QStringLiteral("Always Triangle "));
    // An id beyond the panel skips the view but still writes the console line, and neither call
    // sends anything.
    led.id = 9;  // beyond this panel's six LEDs
    rig.panel.Leds().UpdateLedDisplay(led);
    EXPECT_EQ(rig.view.leds.count(9), 0u);
    EXPECT_THAT(rig.ports.console, ElementsAre(QStringLiteral("4--50--4--9"), QStringLiteral("9--50--4--9")));
    EXPECT_TRUE(rig.ports.sent.empty());
}

TEST(PanelLeds, BoardReportsAreShownOnlyOnTheirPanels)
{
    for (const FixtureType model :
         {FixtureType::Quarn1, FixtureType::Quarn2, FixtureType::Quarn3, FixtureType::Glenk1, FixtureType::Glenk2}) {
        PanelRig rig(model);
        rig.panel.LEDReport(InitLEDData(1, 50));
        // Only Quarn1, Quarn3 and Glenk2 show a board report, and no model sends one back.
        const bool shows = model == FixtureType::Quarn1 || model == FixtureType::Quarn3 || model == FixtureType::Glenk2;
        EXPECT_EQ(rig.view.leds.count(1), shows ? 1u : 0u) << Ord(model);
        EXPECT_TRUE(rig.ports.sent.empty());
    }
}

TEST(PanelLeds, AListShowingNoStyleKeepsTheStoredOne)
{
    PanelRig rig(FixtureType::Quarn3);
    rig.data.LEDDataArray[5].style = LedStyle::OnOff;  // reported, not in the list
    // With -1 for the style list, the stored OnOff's ordinal 9 goes out, and 60 percent becomes
    // 153.
    rig.panel.Leds().BrightnessChanged(5, 60, -1);
    EXPECT_THAT(rig.LastPayload(), ElementsAre(4, 153, 9, 0));
}

TEST(PanelLeds, OpeningStartsThePanelsLedsAfreshAndLeavesTheOthers)
{
    ProgramData data;
    data.LEDDataArray[7].brightness = 12;
    data.LEDDataArray[1].style = LedStyle::Rgbw;
    FakePanelPorts ports;
    FakePanelView view;
    // The data set before FormCreate shows what opening overwrites: Glenk2's LEDs 1 to 6 return to
    // InitLEDData at 100, while LED 7 keeps its brightness.
    ControlPanel panel(FixtureType::Glenk2, data, ports, view);
    panel.FormCreate();
    EXPECT_EQ(data.LEDDataArray[1], InitLEDData(1, 100));
    EXPECT_EQ(data.LEDDataArray[6], InitLEDData(6, 100));
    EXPECT_EQ(data.LEDDataArray[7].brightness, 12);
}
