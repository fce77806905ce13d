// The LED feature check list on a control panel's LEDs.

#include "core/link/CommandCodes.h"
#include "support/PanelRig.h"

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;
using ::testing::ElementsAre;

namespace {

// Short names so that each row of check flags in the tables below reads as four columns, one per
// list item.
constexpr bool T = true;
constexpr bool F = false;

}  // namespace

TEST(PanelFeatureList, StyleDecidesWhichItemsCanBeTicked)
{
    // Per the table, Steady allows only the last two items, Burst1 and Burst2 the first two,
    // Cycle1 and Cycle2 all four, and the remaining styles none.
    const struct {
        LedStyle style;
        FeatureChecks enabled;
    } cases[] = {
        {LedStyle::Off, {F, F, F, F}},    {LedStyle::Steady, {F, F, T, T}}, {LedStyle::Burst1, {T, T, F, F}},
        {LedStyle::Cycle1, {T, T, T, T}}, {LedStyle::Pulse1, {F, F, F, F}}, {LedStyle::Burst2, {T, T, F, F}},
        {LedStyle::Cycle2, {T, T, T, T}}, {LedStyle::Pulse2, {F, F, F, F}}, {LedStyle::Rgbw, {F, F, F, F}},
    };
    for (const auto& c : cases) {
        // A fresh rig for each row keeps the style set by the previous row from carrying over.
        PanelRig rig(FixtureType::Glenk1);
        rig.panel.Leds().StyleChanged(12, Ord(c.style), 100);
        const FeatureListOpening opening = rig.panel.Leds().OpenFeatureList(12, false);
        ASSERT_TRUE(opening.show);
        // The style's ordinal is streamed on failure so the failing row can be told apart.
        EXPECT_EQ(opening.items.enabled, c.enabled) << Ord(c.style);
        // Whatever the style, a style change leaves no item ticked.
        EXPECT_EQ(opening.items.checked, (FeatureChecks{F, F, F, F}));
    }
}

TEST(PanelFeatureList, TickingTriangleUnticksSawtoothAndKeepsTheAllowedBits)
{
    PanelRig rig(FixtureType::Quarn2);
    PanelLeds& leds = rig.panel.Leds();
    // Cycle1 allows all four items, so Sawtooth (item 2) and Triangle (item 3) can both be ticked.
    leds.StyleChanged(4, Ord(LedStyle::Cycle1), 70);
    ASSERT_TRUE(leds.OpenFeatureList(4, false).show);
    FeatureChecks checks{F, F, T, F};
    // The second argument is the item just clicked, and ApplyFeatureList rewrites the array it is
    // given, which is why checks is read back below.
    leds.ApplyFeatureList(checks, 2);
    checks[3] = true;
    const FeatureChoice choice = leds.ApplyFeatureList(checks, 3);
    // Ticking Triangle cleared Sawtooth, so the two exclude each other.
    EXPECT_EQ(checks, (FeatureChecks{F, F, F, T}));
    // Traced: the high byte 0x0F keeps Cycle1's four allowed items and the low byte 0x08 is item
    // 3, Triangle; the text ends each name with a blank.
    EXPECT_EQ(choice.features, 0x0F08);
    EXPECT_EQ(choice.text, QStringLiteral("Triangle "));
    EXPECT_EQ(rig.data.LEDDataArray[4].features, 0x0F08);
    EXPECT_EQ(rig.view.leds[4].features, QStringLiteral("Triangle "));
    // LED 4 goes out as index 3 and the fixed 94 percent as 239, followed by Cycle1's ordinal 3
    // and the low feature byte 8.
    EXPECT_THAT(rig.LastPayload(), ElementsAre(3, 239, 3, 8));
}

TEST(PanelFeatureList, SawtoothFixesTheBrightnessAndUntickingFreesTheSpinnerAgain)
{
    PanelRig rig(FixtureType::Quarn3);
    PanelLeds& leds = rig.panel.Leds();
    // Steady allows items 2 and 3, so Sawtooth can be ticked here.
    leds.StyleChanged(1, Ord(LedStyle::Steady), 50);
    ASSERT_TRUE(leds.OpenFeatureList(1, false).show);
    FeatureChecks checks{F, F, T, F};
    FeatureChoice choice = leds.ApplyFeatureList(checks, 2);
    // The spinner's 50 is overridden: a ramp feature fixes the brightness at 94 percent, which
    // goes out as 239, and the spinner is disabled.
    EXPECT_EQ(rig.data.LEDDataArray[1].brightness, 94);
    EXPECT_THAT(rig.LastPayload(), ElementsAre(0, 239, 1, 4));
    EXPECT_FALSE(choice.brightnessEnabled);
    EXPECT_EQ(rig.view.leds[1].brightness, 94);

    checks = {F, F, F, F};
    choice = leds.ApplyFeatureList(checks, 2);
    // Unticking keeps the stored 94 and only frees the spinner, so the next brightness change
    // decides the level.
    EXPECT_EQ(rig.data.LEDDataArray[1].brightness, 94);
    EXPECT_TRUE(choice.brightnessEnabled);
    EXPECT_TRUE(rig.data.LEDDataArray[1].brightnessEnabled);
    EXPECT_EQ(choice.text, QStringLiteral("None"));
}

TEST(PanelFeatureList, SecondClickClosesAndAnotherFieldMovesTheList)
{
    PanelRig rig(FixtureType::Glenk2);
    PanelLeds& leds = rig.panel.Leds();
    FeatureListOpening opening = leds.OpenFeatureList(2, false);
    EXPECT_TRUE(opening.show);
    EXPECT_EQ(leds.FocusedLed(), 2);
    // With true passed for the LED that already holds the list, the click closes it; true for
    // another LED, below, keeps the list shown and moves focus to that LED.
    opening = leds.OpenFeatureList(2, true);
    EXPECT_FALSE(opening.show);
    opening = leds.OpenFeatureList(2, false);
    EXPECT_TRUE(opening.show);
    opening = leds.OpenFeatureList(5, true);
    EXPECT_TRUE(opening.show);
    EXPECT_EQ(leds.FocusedLed(), 5);
    // The list moves to the position that LED 5's profile entry gives.
    EXPECT_EQ(leds.FeatureListPosition(5), QPoint(223, 273));
}

TEST(PanelFeatureList, ReportedFeaturesAreTickedButCannotBeChangedUntilAStyleIsChosen)
{
    PanelRig rig(FixtureType::Quarn3);
    LedState reported = InitLEDData(6, 50);
    reported.style = LedStyle::Cycle1;
    reported.features = 0x05;  // as the interpreter stores a report: no allowed bits
    rig.data.LEDDataArray[6] = reported;
    FeatureListOpening opening = rig.panel.Leds().OpenFeatureList(6, false);
    // The reported 0x05 ticks items 0 and 2, but with no allowed high byte every item is disabled.
    EXPECT_EQ(opening.items.checked, (FeatureChecks{T, F, T, F}));
    EXPECT_EQ(opening.items.enabled, (FeatureChecks{F, F, F, F}));

    // Choosing a style, even the same Cycle1, replaces the reported word with the allowed set: the
    // ticks clear and all four items open.
    rig.panel.Leds().StyleChanged(6, Ord(LedStyle::Cycle1), 50);
    opening = rig.panel.Leds().OpenFeatureList(6, false);
    EXPECT_EQ(opening.items.checked, (FeatureChecks{F, F, F, F}));
    EXPECT_EQ(opening.items.enabled, (FeatureChecks{T, T, T, T}));
}

TEST(PanelFeatureList, FieldsWithoutTheListNeverOpenIt)
{
    // Quarn1 has no list at all, while Quarn2 has one but not on LED 10, so the profile flag is
    // per LED and HasFeatureList is per panel.
    PanelRig qz1(FixtureType::Quarn1);
    EXPECT_FALSE(qz1.panel.Leds().OpenFeatureList(1, false).show);
    PanelRig qz2(FixtureType::Quarn2);
    EXPECT_FALSE(qz2.panel.Leds().OpenFeatureList(10, false).show);
    EXPECT_FALSE(qz2.panel.Profile().Led(10)->featureList);
    EXPECT_TRUE(qz2.panel.Profile().HasFeatureList());
    EXPECT_FALSE(qz1.panel.Profile().HasFeatureList());
}

TEST(PanelFeatureList, ListPositionsCoverEachGroupsBrightnessControl)
{
    const struct {
        FixtureType model;
        int led;
        QPoint place;
    } cases[] = {
        {FixtureType::Quarn2, 1, {11, 300}},   {FixtureType::Quarn2, 5, {435, 300}},
        {FixtureType::Quarn2, 7, {117, 466}},  {FixtureType::Quarn3, 9, {329, 466}},
        {FixtureType::Glenk1, 3, {223, 109}},  {FixtureType::Glenk1, 6, {11, 273}},
        {FixtureType::Glenk1, 12, {117, 437}}, {FixtureType::Glenk1, 15, {435, 437}},
        {FixtureType::Glenk2, 1, {118, 108}},  {FixtureType::Glenk2, 2, {224, 108}},
        {FixtureType::Glenk2, 3, {11, 273}},   {FixtureType::Glenk2, 6, {329, 273}},
    };
    // Positions come straight from each profile's LED entry with no rig; the streamed model and
    // LED name a failing row.
    for (const auto& c : cases)
        EXPECT_EQ(PanelProfileFor(c.model).Led(c.led)->FeatureListPosition(), c.place) << Ord(c.model) << " " << c.led;
}
