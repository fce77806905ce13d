/*
 * Checks the pure helpers behind the LED script editor. They read an LED number from a widget
 * name, and turn the four low feature bits into text and back from a list of ticks. They also give
 * each style its allowed feature set, decide whether an LED's brightness may be adjusted, and
 * convert between percent and 0–255 PWM. Finally, they format and parse times held in tenths of a
 * second under a given locale, reset script records to defaults, and lay out the five-byte
 * `Uint40`. Every test calls the helpers directly with literal inputs and compares the results.
 */
#include "core/common/LedScriptInfo.h"

#include <gmock/gmock.h>

using namespace qz;

// Examples from the table: marks "A" to "F" give 11 to 16, "10" gives 10 and so does "12", a
// lowercase "a" or an empty mark gives 0, and a name with no underscore gives 10.
TEST(LEDNumberFromName, ReadsTheMarkAfterTheFirstUnderscore)
{
    const struct {
        const char* name;
        int number;
    } cases[] = {
        {"rzcboxLED_1", 1}, {"rzspinboxLED_10", 10}, {"editFeature_A", 11}, {"gboxLED_E", 15},    {"gboxLED_F", 16},
        {"gboxLED_0", 0},   {"gboxLED_12", 10},      {"gbox_LED_3", 10},    {"editFeature_a", 0}, {"noUnderscore", 10},
        {"9", 9},           {"gboxLED_", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LEDNumberFromName(QString::fromLatin1(c.name)), c.number) << c.name;
}

// Bits 0 to 3 name Always, Repeat, Sawtooth and Triangle in that order, each followed by a space.
// Higher bits are ignored, so 0x0C00 is "None" and 5 (bits 0 and 2) is "Always Sawtooth ".
TEST(FeatureText, NamesTheChosenBitsInOrder)
{
    EXPECT_EQ(FeatureText(0), QStringLiteral("None"));
    EXPECT_EQ(FeatureText(0x0C00), QStringLiteral("None"));
    EXPECT_EQ(FeatureText(5), QStringLiteral("Always Sawtooth "));
    EXPECT_EQ(FeatureText(0x0F0F), QStringLiteral("Always Repeat Sawtooth Triangle "));
    EXPECT_EQ(FeatureText(0x00F8), QStringLiteral("Triangle "));
}

// Always/Repeat and Sawtooth/Triangle are partners: the current item's partner is unticked in
// place, even when the current item itself is unticked. The result holds the bits of the items
// still ticked, so a current item of -1 leaves the list alone. `c` is a copy, so the change shows
// in `c.before`.
TEST(FeatureBitsFromList, ClickedItemUnchecksItsPartner)
{
    const struct {
        std::array<bool, 4> before;
        int current;
        std::uint16_t bits;
        std::array<bool, 4> after;
    } cases[] = {
        {{false, false, true, true}, 3, 0x8, {false, false, false, true}},    // Triangle over Sawtooth
        {{true, true, false, false}, 0, 0x1, {true, false, false, false}},    // Always over Repeat
        {{true, true, false, false}, 1, 0x2, {false, true, false, false}},    // Repeat over Always
        {{false, false, false, true}, 2, 0x0, {false, false, false, false}},  // unticking Sawtooth
        {{true, false, true, false}, -1, 0x5, {true, false, true, false}},    // no current item
    };
    for (auto c : cases) {
        EXPECT_EQ(FeatureBitsFromList(c.before, c.current), c.bits) << c.current;
        EXPECT_EQ(c.before, c.after) << c.current;
    }
}

// Item n from 1 to 4 sets bit n - 1 and keeps the high bits (0x0C00 becomes 0x0C04). Item 0
// returns 0, an item above 4 leaves the value unchanged, and 0x84 acts as item 4.
TEST(SetFeatureBit, ItemsOneToFourSetBitsZeroToThree)
{
    EXPECT_EQ(SetFeatureBit(0x0C00, 3), 0x0C04);
    EXPECT_EQ(SetFeatureBit(0x0C04, 0), 0);
    EXPECT_EQ(SetFeatureBit(0x0001, 5), 0x0001);
    EXPECT_EQ(SetFeatureBit(0, 0x84), 0x0008);  // top bit of the item ignored
}

TEST(DefaultFeatureSet, AllowedFeaturesPerStyle)
{
    EXPECT_EQ(DefaultFeatureSet(LedStyle::Steady), 0x0C00);
    EXPECT_EQ(DefaultFeatureSet(LedStyle::Burst1), 0x0300);
    EXPECT_EQ(DefaultFeatureSet(LedStyle::Burst2), 0x0300);
    EXPECT_EQ(DefaultFeatureSet(LedStyle::Cycle2), 0x0F00);
    EXPECT_EQ(DefaultFeatureSet(LedStyle::Pulse1), 0);
    EXPECT_EQ(DefaultFeatureSet(LedStyle::Rgbw), 0);
    // 0x81 gives the same set as `Steady`.
    EXPECT_EQ(DefaultFeatureSet(static_cast<LedStyle>(0x81)), 0x0C00);  // top bit ignored
}

TEST(IsLEDPWMAdjustable, StyleFeatureAndFixedLED)
{
    const auto led = [](int id, LedStyle style, std::uint16_t features) {
        LedState d = InitLEDData(static_cast<std::uint8_t>(id), 100);
        d.style = style;
        d.features = features;
        return d;
    };
    // LED 10 with `Steady` and no features is not adjustable, while LED 3 with `Steady` and 0x0C00
    // is. A triangle makes `Pulse1` adjustable but not `Cycle1`.
    EXPECT_FALSE(IsLEDPWMAdjustable(led(10, LedStyle::Steady, 0)));
    EXPECT_FALSE(IsLEDPWMAdjustable(led(3, LedStyle::Cycle1, FEATURE_TRIANGLE)));
    EXPECT_TRUE(IsLEDPWMAdjustable(led(3, LedStyle::Pulse1, FEATURE_TRIANGLE)));
    EXPECT_TRUE(IsLEDPWMAdjustable(led(3, LedStyle::Steady, 0x0C00)));
    EXPECT_FALSE(IsLEDPWMAdjustable(led(3, LedStyle::Off, 0)));
    EXPECT_FALSE(IsLEDPWMAdjustable(led(3, LedStyle::Rgbw, 0)));
    EXPECT_TRUE(IsLEDPWMAdjustable(led(3, static_cast<LedStyle>(12), FEATURE_SAWTOOTH)));
}

TEST(BrightnessScale, PercentToBoardAndBack)
{
    // Percent to PWM truncates p * 255 / 100: 50 gives 127.5, kept as 127.
    EXPECT_EQ(PercentToPWM(100), 255);
    EXPECT_EQ(PercentToPWM(50), 127);
    EXPECT_EQ(PercentToPWM(10), 25);
    EXPECT_EQ(PercentToPWM(94), 239);
    // PWM to percent rounds to the nearest: 127 gives 49.8, shown as 50, and 239 gives 93.7, shown
    // as 94. The loop then checks that every percent from 0 to 100 survives the round trip.
    EXPECT_EQ(PWMToPercent(255), 100);
    EXPECT_EQ(PWMToPercent(128), 50);
    EXPECT_EQ(PWMToPercent(127), 50);
    EXPECT_EQ(PWMToPercent(25), 10);
    EXPECT_EQ(PWMToPercent(239), 94);
    for (int p = 0; p <= 100; ++p)
        EXPECT_EQ(PWMToPercent(PercentToPWM(static_cast<std::uint8_t>(p))), p);
}

TEST(TimeField, TenthsFromAndToText)
{
    const QLocale c = QLocale::c();
    EXPECT_EQ(TenthsFromEdit(QStringLiteral("1.5"), c), 15);
    EXPECT_EQ(TenthsFromEdit(QStringLiteral(" 1.5"), c), 15);
    // 2.5 tenths lies exactly halfway and goes to the even value 2, whereas the leading blank in "
    // 1.5" is accepted.
    EXPECT_EQ(TenthsFromEdit(QStringLiteral("0.25"), c), 2);  // an exact half goes to the even tenth
    EXPECT_EQ(TenthsFromEdit(QStringLiteral("409.5"), c), 4095);
    EXPECT_EQ(TenthsFromEdit(QStringLiteral("abc"), c), std::nullopt);
    EXPECT_EQ(TenthsFromEdit(QString(), c), std::nullopt);
    // Output matches printf "%4.1f", so values below 10 seconds get a leading blank; the German
    // locale uses a comma instead of a point.
    EXPECT_EQ(TenthsToEdit(15, c), QStringLiteral(" 1.5"));
    EXPECT_EQ(TenthsToEdit(120, c), QStringLiteral("12.0"));
    EXPECT_EQ(TenthsToEdit(4095, c), QStringLiteral("409.5"));

    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(TenthsToEdit(15, german), QStringLiteral(" 1,5"));
    EXPECT_EQ(TenthsFromEdit(QStringLiteral("2,5"), german), 25);
}

TEST(TimeField, EveryTimeIsShownAsPrintfShowsItAndReadsBack)
{
    const QLocale c = QLocale::c();
    // Covers all 65536 values; `ASSERT` stops at the first mismatch instead of reporting
    // thousands.
    for (int tenths = 0; tenths <= 0xFFFF; ++tenths) {
        const QString text = TenthsToEdit(static_cast<std::uint16_t>(tenths), c);
        ASSERT_EQ(text, QString::asprintf("%4.1f", tenths / 10.0)) << tenths;
        ASSERT_EQ(TenthsFromEdit(text, c), tenths) << text.toStdString();
    }
    // Other ways of writing a time go through the locale's number parser.
    for (const auto& [text, tenths] :
         {std::pair{"1.", 10}, std::pair{".5", 5}, std::pair{"1.25", 12}, std::pair{"01.5", 15}, std::pair{"1e1", 100},
          std::pair{"-0.5", -5}, std::pair{"123456.7", 1234567}})
        EXPECT_EQ(TenthsFromEdit(QLatin1String(text), c), tenths) << text;
    for (const char* text : {"1.x", "1..5", "1.5.", "x.5"})
        EXPECT_EQ(TenthsFromEdit(QString::fromUtf8(text), c), std::nullopt) << text;
}

TEST(InitRecords, DefaultsAndUntouchedFields)
{
    Script32RecType r32;
    r32.MotorValue = 7;
    r32.ScriptLED_Valid[5] = true;
    r32.ScriptLED_Valid[2] = true;
    // Only the first four LED-valid flags are cleared; flag 5 and `MotorValue` must keep the
    // values set above.
    InitScript32Rec(r32);
    EXPECT_EQ(r32.ScriptInstruction, 0xFF);
    EXPECT_EQ(r32.ScriptTime, 4095);
    EXPECT_EQ(r32.ScriptMotorPWM, (ScriptMotorBytes{255, 255, 255, 255}));
    EXPECT_EQ(r32.ScriptMotorSensorState[0], Ord(MotorSensorAction::Stop));
    EXPECT_FALSE(r32.ScriptLED_Valid[2]);
    EXPECT_TRUE(r32.ScriptLED_Valid[5]);  // beyond the four LEDs of this record
    EXPECT_EQ(r32.MotorValue, 7);

    Script40RecType r40;
    r40.ScriptLED_Valid[12] = true;
    r40.ScriptCommand[3] = Uint40{0xE1, 5};
    // The 40 record also clears LED flag 12, zeroes each command, sets LED IDs to 255 and starts
    // sensor state 1 at `None`.
    InitScript40Rec(r40);
    EXPECT_EQ(r40.ScriptMotorSensorState[1], Ord(MotorSensorAction::None));
    EXPECT_FALSE(r40.ScriptLED_Valid[12]);
    EXPECT_EQ(r40.ScriptCommand[3], Uint40{});
    EXPECT_EQ(r40.ScriptLED_ID[15], 255);

    Script64RecType r64;
    InitScript64Rec(r64);
    EXPECT_EQ(r64.ScriptMotorSensorState[3], Ord(MotorSensorAction::Stop));
    EXPECT_EQ(r64.ScriptLEDPWM[9], 255);
    EXPECT_FALSE(r64.LastCommand);
}

TEST(InitData, LEDAndMotorDefaults)
{
    const LedState led = InitLEDData(4, 100);
    EXPECT_EQ(led.id, 4);
    EXPECT_EQ(led.brightness, 100);
    EXPECT_TRUE(led.brightnessEnabled);
    EXPECT_TRUE(led.enabled);
    EXPECT_EQ(led.style, LedStyle::Off);
    const MotorRecord m = InitMotorData();
    EXPECT_EQ(m.previousDirection, MotorDirection::Forward);
    EXPECT_EQ(m.sensorAction, MotorSensorAction::Stop);
}

// `bytes()` puts the command first, then the data least significant byte first: 0x00A301FF gives
// FF 01 A3 00. `FromBytes` must read that order back to the same value.
TEST(Uint40, BytesAreCmdThenDataLeastSignificantFirst)
{
    const Uint40 w{0xE1, 0x00A301FF};
    EXPECT_EQ(w.bytes(), (std::array<std::uint8_t, 5>{0xE1, 0xFF, 0x01, 0xA3, 0x00}));
    EXPECT_EQ(Uint40::FromBytes(w.bytes()), w);
}
