// LEDs of the control panels: style and brightness changes, the LED command,
// console and log lines per model, and the display of an LED record.

#include "core/link/CommandCodes.h"
#include "support/PanelRig.h"

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;
using ::testing::ElementsAre;

namespace {

constexpr int BURST2 = Ord(TLED_Styles::LED_STYLE_BURST2);
constexpr int STEADY = Ord(TLED_Styles::LED_STYLE_STEADY);
constexpr int CYCLE1 = Ord(TLED_Styles::LED_STYLE_CYCLE1);

}  // namespace

TEST(PanelLeds, ChoosingAStyleResetsTheFeaturesToItsAllowedSetAndSendsTheLed)
{
    PanelRig rig(TFixtureType::ftyQuarn2);
    rig.data.LEDDataArray[3].LED_Feature = 0x0F05;
    rig.panel.Leds().StyleChanged(3, BURST2, 80);
    EXPECT_EQ(rig.data.LEDDataArray[3].LED_Feature, 0x0300);
    EXPECT_EQ(rig.panel.Leds().LEDid_Focus(), 3);
    EXPECT_EQ(rig.panel.Leds().FeatureSet_LEDs(), 0x0300);
    ASSERT_EQ(rig.ports.sent.size(), 1u);
    EXPECT_TRUE(rig.ports.sent[0].byBoard);
    EXPECT_EQ(rig.ports.sent[0].command, CMD_LED);
    EXPECT_THAT(rig.LastPayload(), ElementsAre(2, 204, 5, 0));
}

TEST(PanelLeds, RampFeaturesFixTheBrightnessAt94PercentWhateverTheSpinnerShows)
{
    PanelRig rig(TFixtureType::ftyQuarn2);
    rig.panel.Leds().StyleChanged(2, STEADY, 50);
    rig.panel.Leds().Update_LEDDataArray(2, 30, 0x0C04, TLED_Styles::LED_STYLE_STEADY);
    EXPECT_EQ(rig.data.LEDDataArray[2].LED_PWM, 94);
    EXPECT_THAT(rig.LastPayload(), ElementsAre(1, 239, 1, 4));
    rig.panel.Leds().BrightnessChanged(2, 20, STEADY);  // the word keeps Sawtooth
    EXPECT_THAT(rig.LastPayload(), ElementsAre(1, 239, 1, 4));
}

TEST(PanelLeds, FullBrightnessWhereTheBoardFixesIt)
{
    // LED 10 on the panels that have it, and every LED on the first panel.
    const struct {
        TFixtureType model;
        int led;
    } cases[] = {{TFixtureType::ftyQuarn2, 10},
                 {TFixtureType::ftyQuarn3, 10},
                 {TFixtureType::ftyGlenk1, 10},
                 {TFixtureType::ftyQuarn1, 1},
                 {TFixtureType::ftyQuarn1, 4}};
    for (const auto& c : cases) {
        PanelRig rig(c.model);
        rig.panel.Leds().StyleChanged(c.led, STEADY, 40);
        EXPECT_THAT(rig.LastPayload(), ElementsAre(c.led - 1, 255, 1, 0)) << Ord(c.model) << " LED " << c.led;
        EXPECT_EQ(rig.data.LEDDataArray[c.led].LED_PWM, 100);
        // A reported brightness re-sent by "Set LEDs" still goes out at full.
        rig.data.LEDDataArray[c.led].LED_PWM = 50;
        rig.panel.Leds().Update_DeviceLED(static_cast<std::uint8_t>(c.led), rig.data.LEDDataArray[c.led]);
        EXPECT_EQ(rig.LastPayload()[1], 255);
    }
}

TEST(PanelLeds, ConsoleAndLogLinesFollowTheModelsFormats)
{
    const struct {
        TFixtureType model;
        const char* shown;  // Update_LEDDisplay
        const char* sent;   // Update_DeviceLED
    } cases[] = {
        {TFixtureType::ftyQuarn1, nullptr, "3--100--3--0F00"},
        {TFixtureType::ftyQuarn2, "3--80--3--0F00", "HID Send 3--80--3--0F00"},
        {TFixtureType::ftyQuarn3, "3--80--3--3840", "3--80--3--0F00"},
        {TFixtureType::ftyGlenk1, "3--80--3--3840", "3--80--3--3840"},
        {TFixtureType::ftyGlenk2, "3--80--3--3840", "3--80--3--3840"},
    };
    for (const auto& c : cases) {
        PanelRig rig(c.model);
        rig.panel.Leds().StyleChanged(3, CYCLE1, 80);
        QStringList expected;
        if (c.shown != nullptr)
            expected << QString::fromLatin1(c.shown);
        expected << QString::fromLatin1(c.sent);
        EXPECT_EQ(rig.ports.console, expected) << Ord(c.model);
        const QString logged = c.model == TFixtureType::ftyQuarn1 ? QStringLiteral("LED Update->3--100--3--3840")
                                                                  : QStringLiteral("LED Update->3--80--3--3840");
        EXPECT_THAT(rig.ports.log, ElementsAre(logged));
        // Only the panels that refresh on update show the LED.
        EXPECT_EQ(rig.view.leds.count(3), c.shown != nullptr ? 1u : 0u);
    }
}

TEST(PanelLeds, DisplayShowsOwnLedsOnlyButAlwaysWritesTheLine)
{
    PanelRig rig(TFixtureType::ftyGlenk2);
    TLED_Data led = InitLEDData(4, PWMToPercent(128));
    led.LED_Style = TLED_Styles::LED_STYLE_PWM1;
    led.LED_Feature = 0x09;
    rig.panel.Leds().Update_LEDDisplay(led);
    ASSERT_EQ(rig.view.leds.count(4), 1u);
    EXPECT_EQ(rig.view.leds[4].brightness, 50);
    EXPECT_EQ(rig.view.leds[4].style, 4);
    EXPECT_EQ(rig.view.leds[4].features, QStringLiteral("Always Triangle "));
    led.LED_ID = 9;  // beyond this panel's six LEDs
    rig.panel.Leds().Update_LEDDisplay(led);
    EXPECT_EQ(rig.view.leds.count(9), 0u);
    EXPECT_THAT(rig.ports.console, ElementsAre(QStringLiteral("4--50--4--9"), QStringLiteral("9--50--4--9")));
    EXPECT_TRUE(rig.ports.sent.empty());
}

TEST(PanelLeds, BoardReportsAreShownOnlyOnTheirPanels)
{
    for (const TFixtureType model : {TFixtureType::ftyQuarn1, TFixtureType::ftyQuarn2, TFixtureType::ftyQuarn3,
                                     TFixtureType::ftyGlenk1, TFixtureType::ftyGlenk2}) {
        PanelRig rig(model);
        rig.panel.LEDReport(InitLEDData(1, 50));
        const bool shows =
            model == TFixtureType::ftyQuarn1 || model == TFixtureType::ftyQuarn3 || model == TFixtureType::ftyGlenk2;
        EXPECT_EQ(rig.view.leds.count(1), shows ? 1u : 0u) << Ord(model);
        EXPECT_TRUE(rig.ports.sent.empty());
    }
}

TEST(PanelLeds, AListShowingNoStyleKeepsTheStoredOne)
{
    PanelRig rig(TFixtureType::ftyQuarn3);
    rig.data.LEDDataArray[5].LED_Style = TLED_Styles::LED_STYLE_ON_OFF;  // reported, not in the list
    rig.panel.Leds().BrightnessChanged(5, 60, -1);
    EXPECT_THAT(rig.LastPayload(), ElementsAre(4, 153, 9, 0));
}

TEST(PanelLeds, OpeningStartsThePanelsLedsAfreshAndLeavesTheOthers)
{
    ProgramData data;
    data.LEDDataArray[7].LED_PWM = 12;
    data.LEDDataArray[1].LED_Style = TLED_Styles::LED_STYLE_RGBW;
    FakePanelPorts ports;
    FakePanelView view;
    ControlPanel panel(TFixtureType::ftyGlenk2, data, ports, view);
    panel.FormCreate();
    EXPECT_EQ(data.LEDDataArray[1], InitLEDData(1, 100));
    EXPECT_EQ(data.LEDDataArray[6], InitLEDData(6, 100));
    EXPECT_EQ(data.LEDDataArray[7].LED_PWM, 12);
}
