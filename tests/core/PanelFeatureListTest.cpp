// The LED feature check list on a control panel's LEDs.

#include "core/link/CommandCodes.h"
#include "support/PanelRig.h"

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;
using ::testing::ElementsAre;

namespace {

constexpr bool T = true;
constexpr bool F = false;

}  // namespace

TEST(PanelFeatureList, StyleDecidesWhichItemsCanBeTicked)
{
    const struct {
        TLED_Styles style;
        FeatureChecks enabled;
    } cases[] = {
        {TLED_Styles::LED_STYLE_OFF, {F, F, F, F}},    {TLED_Styles::LED_STYLE_STEADY, {F, F, T, T}},
        {TLED_Styles::LED_STYLE_BURST1, {T, T, F, F}}, {TLED_Styles::LED_STYLE_CYCLE1, {T, T, T, T}},
        {TLED_Styles::LED_STYLE_PWM1, {F, F, F, F}},   {TLED_Styles::LED_STYLE_BURST2, {T, T, F, F}},
        {TLED_Styles::LED_STYLE_CYCLE2, {T, T, T, T}}, {TLED_Styles::LED_STYLE_PWM2, {F, F, F, F}},
        {TLED_Styles::LED_STYLE_RGBW, {F, F, F, F}},
    };
    for (const auto& c : cases) {
        PanelRig rig(TFixtureType::ftyGlenk1);
        rig.panel.Leds().StyleChanged(12, Ord(c.style), 100);
        const FeatureListOpening opening = rig.panel.Leds().OpenFeatureList(12, false);
        ASSERT_TRUE(opening.show);
        EXPECT_EQ(opening.items.enabled, c.enabled) << Ord(c.style);
        EXPECT_EQ(opening.items.checked, (FeatureChecks{F, F, F, F}));
    }
}

TEST(PanelFeatureList, TickingTriangleUnticksSawtoothAndKeepsTheAllowedBits)
{
    PanelRig rig(TFixtureType::ftyQuarn2);
    PanelLeds& leds = rig.panel.Leds();
    leds.StyleChanged(4, Ord(TLED_Styles::LED_STYLE_CYCLE1), 70);
    ASSERT_TRUE(leds.OpenFeatureList(4, false).show);
    FeatureChecks checks{F, F, T, F};
    leds.ApplyFeatureList(checks, 2);
    checks[3] = true;
    const FeatureChoice choice = leds.ApplyFeatureList(checks, 3);
    EXPECT_EQ(checks, (FeatureChecks{F, F, F, T}));
    EXPECT_EQ(choice.features, 0x0F08);
    EXPECT_EQ(choice.text, QStringLiteral("Triangle "));
    EXPECT_EQ(rig.data.LEDDataArray[4].LED_Feature, 0x0F08);
    EXPECT_EQ(rig.view.leds[4].features, QStringLiteral("Triangle "));
    EXPECT_THAT(rig.LastPayload(), ElementsAre(3, 239, 3, 8));
}

TEST(PanelFeatureList, SawtoothFixesTheBrightnessAndUntickingFreesTheSpinnerAgain)
{
    PanelRig rig(TFixtureType::ftyQuarn3);
    PanelLeds& leds = rig.panel.Leds();
    leds.StyleChanged(1, Ord(TLED_Styles::LED_STYLE_STEADY), 50);
    ASSERT_TRUE(leds.OpenFeatureList(1, false).show);
    FeatureChecks checks{F, F, T, F};
    FeatureChoice choice = leds.ApplyFeatureList(checks, 2);
    EXPECT_EQ(rig.data.LEDDataArray[1].LED_PWM, 94);
    EXPECT_THAT(rig.LastPayload(), ElementsAre(0, 239, 1, 4));
    EXPECT_FALSE(choice.brightnessEnabled);
    EXPECT_EQ(rig.view.leds[1].brightness, 94);

    checks = {F, F, F, F};
    choice = leds.ApplyFeatureList(checks, 2);
    EXPECT_EQ(rig.data.LEDDataArray[1].LED_PWM, 94);
    EXPECT_TRUE(choice.brightnessEnabled);
    EXPECT_TRUE(rig.data.LEDDataArray[1].LED_PWM_Enabled);
    EXPECT_EQ(choice.text, QStringLiteral("None"));
}

TEST(PanelFeatureList, SecondClickClosesAndAnotherFieldMovesTheList)
{
    PanelRig rig(TFixtureType::ftyGlenk2);
    PanelLeds& leds = rig.panel.Leds();
    FeatureListOpening opening = leds.OpenFeatureList(2, false);
    EXPECT_TRUE(opening.show);
    EXPECT_EQ(leds.LEDid_Focus(), 2);
    opening = leds.OpenFeatureList(2, true);
    EXPECT_FALSE(opening.show);
    opening = leds.OpenFeatureList(2, false);
    EXPECT_TRUE(opening.show);
    opening = leds.OpenFeatureList(5, true);
    EXPECT_TRUE(opening.show);
    EXPECT_EQ(leds.LEDid_Focus(), 5);
    EXPECT_EQ(leds.FeatureList_XY(5), QPoint(223, 273));
}

TEST(PanelFeatureList, ReportedFeaturesAreTickedButCannotBeChangedUntilAStyleIsChosen)
{
    PanelRig rig(TFixtureType::ftyQuarn3);
    TLED_Data reported = InitLEDData(6, 50);
    reported.LED_Style = TLED_Styles::LED_STYLE_CYCLE1;
    reported.LED_Feature = 0x05;  // as the interpreter stores a report: no allowed bits
    rig.data.LEDDataArray[6] = reported;
    FeatureListOpening opening = rig.panel.Leds().OpenFeatureList(6, false);
    EXPECT_EQ(opening.items.checked, (FeatureChecks{T, F, T, F}));
    EXPECT_EQ(opening.items.enabled, (FeatureChecks{F, F, F, F}));

    rig.panel.Leds().StyleChanged(6, Ord(TLED_Styles::LED_STYLE_CYCLE1), 50);
    opening = rig.panel.Leds().OpenFeatureList(6, false);
    EXPECT_EQ(opening.items.checked, (FeatureChecks{F, F, F, F}));
    EXPECT_EQ(opening.items.enabled, (FeatureChecks{T, T, T, T}));
}

TEST(PanelFeatureList, FieldsWithoutTheListNeverOpenIt)
{
    PanelRig qz1(TFixtureType::ftyQuarn1);
    EXPECT_FALSE(qz1.panel.Leds().OpenFeatureList(1, false).show);
    PanelRig qz2(TFixtureType::ftyQuarn2);
    EXPECT_FALSE(qz2.panel.Leds().OpenFeatureList(10, false).show);
    EXPECT_FALSE(qz2.panel.Profile().Led(10)->featureList);
    EXPECT_TRUE(qz2.panel.Profile().HasFeatureList());
    EXPECT_FALSE(qz1.panel.Profile().HasFeatureList());
}

TEST(PanelFeatureList, ListPositionsCoverEachGroupsBrightnessControl)
{
    const struct {
        TFixtureType model;
        int led;
        QPoint place;
    } cases[] = {
        {TFixtureType::ftyQuarn2, 1, {11, 300}},   {TFixtureType::ftyQuarn2, 5, {435, 300}},
        {TFixtureType::ftyQuarn2, 7, {117, 466}},  {TFixtureType::ftyQuarn3, 9, {329, 466}},
        {TFixtureType::ftyGlenk1, 3, {223, 109}},  {TFixtureType::ftyGlenk1, 6, {11, 273}},
        {TFixtureType::ftyGlenk1, 12, {117, 437}}, {TFixtureType::ftyGlenk1, 15, {435, 437}},
        {TFixtureType::ftyGlenk2, 1, {118, 108}},  {TFixtureType::ftyGlenk2, 2, {224, 108}},
        {TFixtureType::ftyGlenk2, 3, {11, 273}},   {TFixtureType::ftyGlenk2, 6, {329, 273}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PanelProfileFor(c.model).Led(c.led)->FeatureList_XY(), c.place) << Ord(c.model) << " " << c.led;
}
