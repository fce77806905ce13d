// Word layouts, times, byte orders, decoding and echo lines of the three
// script word forms.
#include "core/scripts/ScriptWord.h"
#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptWord32.h"
#include "core/scripts/ScriptWord40.h"
#include "core/scripts/ScriptWord64.h"
#include "support/FakeConsole.h"

#include <gmock/gmock.h>

using namespace qz;
using ::testing::ElementsAre;

namespace {

// The zero change set passed to every BuildScriptLine call in these helpers.
std::uint16_t NoChanges = 0;

// The time a stop line at `tenths` carries in each form.
std::uint16_t StopTime32(int tenths, ProgramData& data)
{
    Script32RecType rec;
    InitScript32Rec(rec);
    rec.ScriptInstruction = SCRIPT_CMD_STOP;
    rec.ScriptTime = static_cast<std::uint16_t>(tenths);
    return GetTime32(BuildScriptLine32(rec, NoChanges, 4, 0, data).ScriptCommand[0]);
}

std::uint16_t StopTime40(int tenths, ProgramData& data)
{
    Script40RecType rec;
    InitScript40Rec(rec);
    rec.ScriptInstruction = SCRIPT_CMD_STOP;
    rec.ScriptTime = static_cast<std::uint16_t>(tenths);
    return GetTime40(BuildScriptLine40(rec, NoChanges, 10, 0, data).ScriptCommand[0]);
}

std::uint16_t StopTime64(int tenths, ProgramData& data)
{
    Script64RecType rec;
    InitScript64Rec(rec);
    rec.ScriptInstruction = SCRIPT_CMD_STOP;
    rec.ScriptTime = static_cast<std::uint16_t>(tenths);
    return GetTime64(BuildScriptLine64(rec, NoChanges, 15, 0, data).ScriptCommand[0]);
}

}  // namespace

// A time field holds 12 bits, with a maximum of 4095 tenths. The 32- and 64-bit forms clamp larger
// times to 4095. The 40-bit form wraps modulo 4096, so 4096 becomes 0 and 5000 becomes 5000 − 4096
// = 904.
TEST(ScriptWordTime, ClampedInThe32And64BitFormsWrappedInThe40BitForm)
{
    ProgramData data;
    const struct {
        int tenths;
        std::uint16_t t32, t40, t64;
    } cases[] = {
        {0, 0, 0, 0},          {25, 25, 25, 25},        {4095, 4095, 4095, 4095},  // 409.5 s
        {4096, 4095, 0, 4095}, {5000, 4095, 904, 4095},                            // 500.0 s
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StopTime32(c.tenths, data), c.t32) << c.tenths;
        EXPECT_EQ(StopTime40(c.tenths, data), c.t40) << c.tenths;
        EXPECT_EQ(StopTime64(c.tenths, data), c.t64) << c.tenths;
    }
}

TEST(ScriptWord32, CodeFieldDependsOnTheCode)
{
    // Codes 0x70-0xDF keep four bits: time bits 27-24 survive SetCode32.
    const std::uint32_t timed = SetTime32(0, 0xABC);
    // The time sits in bits 27–16: 0xABC << 16 = 0x0ABC0000.
    EXPECT_EQ(timed, 0x0ABC0000u);
    EXPECT_EQ(SetCode32(timed, SCRIPT_CMD_MOTOR_LED), 0x9ABC0000u);
    EXPECT_EQ(GetCode32(0x9ABC1234u), SCRIPT_CMD_MOTOR_LED);
    EXPECT_EQ(GetTime32(0x9ABC1234u), 0xABC);
    // Other codes take the whole top byte, over time bits 27-24.
    EXPECT_EQ(SetCode32(timed, SCRIPT_CMD_SENSOR), 0xE2BC0000u);
    EXPECT_EQ(GetCode32(0xE2BC0000u), SCRIPT_CMD_SENSOR);
    // A top byte of 0xFF decodes as EMPTY.
    EXPECT_EQ(GetCode32(0xFF000000u), SCRIPT_CMD_EMPTY);
    // 5000 clamps to 0xFFF, which the word already holds, so the word comes back unchanged.
    EXPECT_EQ(SetTime32(0x9FFF0001u, 5000), 0x9FFF0001u);  // clamped to 4095
}

TEST(ScriptWord, EndCodes)
{
    for (int code = 0; code < 256; ++code) {
        const bool end = code == 0x00 || code == 0x70 || code == 0x80 || code == 0xFF;
        EXPECT_EQ(IsScriptEndCode(static_cast<std::uint8_t>(code)), end) << code;
        // Received end codes are the same set without 0x00.
        EXPECT_EQ(IsReceivedEndCode(static_cast<std::uint8_t>(code)), end && code != 0) << code;
    }
}

TEST(ScriptWordBytes, EachPlaceHasItsOrder)
{
    // The LED 3 word at 1.0 s: steady, 255, no features.
    const Uint40 led{SCRIPT_CMD_LED, 0x00A301FF};
    // In the 40-bit form the code byte comes first and the 32-bit data follows low byte first,
    // both in the file and in the store. Retrieve gives the data high byte first instead.
    EXPECT_THAT(WordBytes40(led, WordPlace::File), ElementsAre(0xE1, 0xFF, 0x01, 0xA3, 0x00));
    EXPECT_THAT(WordBytes40(led, WordPlace::Store), ElementsAre(0xE1, 0xFF, 0x01, 0xA3, 0x00));
    EXPECT_THAT(WordBytes40(led, WordPlace::Retrieve), ElementsAre(0xE1, 0x00, 0xA3, 0x01, 0xFF));

    // A 32-bit word is written low byte first to the file, but high byte first to the store and in
    // Retrieve.
    EXPECT_THAT(WordBytes32(0x900A2132u, WordPlace::File), ElementsAre(0x32, 0x21, 0x0A, 0x90));
    EXPECT_THAT(WordBytes32(0x900A2132u, WordPlace::Store), ElementsAre(0x90, 0x0A, 0x21, 0x32));
    EXPECT_THAT(WordBytes32(0x900A2132u, WordPlace::Retrieve), ElementsAre(0x90, 0x0A, 0x21, 0x32));

    const std::uint64_t w64 = 0xE100A10102030405ull;
    // A 64-bit word is low byte first in the file and the store, and high byte first in Retrieve.
    EXPECT_THAT(WordBytes64(w64, WordPlace::File), ElementsAre(0x05, 0x04, 0x03, 0x02, 0x01, 0xA1, 0x00, 0xE1));
    EXPECT_THAT(WordBytes64(w64, WordPlace::Store), ElementsAre(0x05, 0x04, 0x03, 0x02, 0x01, 0xA1, 0x00, 0xE1));
    EXPECT_THAT(WordBytes64(w64, WordPlace::Retrieve), ElementsAre(0xE1, 0x00, 0xA1, 0x01, 0x02, 0x03, 0x04, 0x05));

    // For each place, reading the bytes back gives the original word.
    for (WordPlace place : {WordPlace::File, WordPlace::Store, WordPlace::Retrieve}) {
        const auto b40 = WordBytes40(led, place);
        EXPECT_EQ(Word40FromBytes(b40, place), led);
        const auto b32 = WordBytes32(0x900A2132u, place);
        EXPECT_EQ(Word32FromBytes(b32, place), 0x900A2132u);
        const auto b64 = WordBytes64(w64, place);
        EXPECT_EQ(Word64FromBytes(b64, place), w64);
    }
}

TEST(DecodeScriptWord40, EachCode)
{
    ProgramData data;
    // LED 12: features 5, style 3, brightness 0x40, at 1.2 s.
    const Script40RecType led = DecodeScriptWord40({SCRIPT_CMD_LED, (12u << 20) | 0xC5340u}, data);
    EXPECT_EQ(led.ScriptTime, 12);
    EXPECT_TRUE(led.ScriptLED_Valid[12]);
    EXPECT_EQ(led.ScriptLED_ID[12], 12);
    EXPECT_EQ(led.ScriptLEDPWM[12], 0x40);
    EXPECT_EQ(led.ScriptLEDStyle[12], LedStyle::Cycle1);
    EXPECT_EQ(led.ScriptLEDFeatures[12], 5);
    // Decoding also writes the LED's settings into `data`, so ProgramData keeps the last values
    // decoded for each LED.
    EXPECT_EQ(data.ScriptLEDDataArray[12].brightness, 0x40);
    EXPECT_EQ(data.ScriptLEDDataArray[12].style, LedStyle::Cycle1);
    EXPECT_FALSE(led.ScriptLED_Valid[3]);

    // Bits 19–16 (0x9 = binary 10 01) give motor 1 state 1 and motor 2 state 2. Bits 7–0 give
    // motor 1 speed 0xFF, and bits 15–8 give motor 2 speed 0x80.
    const Script40RecType motor = DecodeScriptWord40({SCRIPT_CMD_MOTOR, 0x000980FFu}, data);
    EXPECT_THAT(motor.ScriptMotorState, ElementsAre(1, 2, 0, 0));
    EXPECT_EQ(motor.ScriptMotorPWM[0], 0xFF);
    EXPECT_EQ(motor.ScriptMotorPWM[1], 0x80);
    // ScriptMotorDataArray is indexed by motor number, so [2] is motor 2, and state 2 decodes as
    // Reverse.
    EXPECT_EQ(data.ScriptMotorDataArray[2].direction, MotorDirection::Reverse);
    EXPECT_EQ(data.ScriptMotorDataArray[2].speed, 0x80);

    // Motor 1 sensor with action 2, motor 2 without sensor, action 1.
    const Script40RecType sensor = DecodeScriptWord40({SCRIPT_CMD_SENSOR, 0x0A1u}, data);
    EXPECT_EQ(sensor.ScriptMotorSensor[0], 1);
    EXPECT_EQ(sensor.ScriptMotorSensorState[0], 2);
    EXPECT_EQ(sensor.ScriptMotorSensor[1], 0);
    EXPECT_EQ(sensor.ScriptMotorSensorState[1], 1);

    const Script40RecType wait = DecodeScriptWord40({SCRIPT_CMD_WAIT, 3u}, data);
    EXPECT_EQ(wait.ScriptWaitEvent, WaitCondition::LedGreen);  // the event is restored

    // Stop, restart and empty each mark the last command, and the null code does not.
    EXPECT_TRUE(DecodeScriptWord40({SCRIPT_CMD_STOP, 0}, data).LastCommand);
    EXPECT_TRUE(DecodeScriptWord40({SCRIPT_CMD_RESTART, 0}, data).LastCommand);
    EXPECT_TRUE(DecodeScriptWord40({SCRIPT_CMD_EMPTY, 0}, data).LastCommand);
    EXPECT_FALSE(DecodeScriptWord40({SCRIPT_CMD_NULL, 0}, data).LastCommand);
}

TEST(DecodeScriptWord64, SlotsAndMotors)
{
    ProgramData data;
    // Slot 1: LED 4, steady, 0x11; slot 2: LED 9, cycle 2 with Repeat, 0x22.
    const std::uint64_t word = MakeWord64(SCRIPT_CMD_LED, 30) | (3ull << 40) | (9ull << 36) | (4ull << 32) |
                               (0x2ull << 28) | (0x6ull << 20) | (0x1ull << 16) | 0x2211ull;
    EXPECT_EQ(GetLEDSlots64(word), 3);
    const Script64RecType rec = DecodeScriptWord64(word, data);
    EXPECT_EQ(rec.ScriptTime, 30);
    EXPECT_TRUE(rec.ScriptLED_Valid[4]);
    EXPECT_TRUE(rec.ScriptLED_Valid[9]);
    EXPECT_EQ(rec.ScriptLEDPWM[4], 0x11);
    EXPECT_EQ(rec.ScriptLEDPWM[9], 0x22);
    EXPECT_EQ(rec.ScriptLEDStyle[9], LedStyle::Cycle2);
    EXPECT_EQ(rec.ScriptLEDFeatures[9], 2);
    EXPECT_EQ(data.ScriptLEDDataArray[4].style, LedStyle::Steady);

    // Only slot 1 in use: slot 2's fields are not read.
    const Script64RecType one = DecodeScriptWord64(word & ~(1ull << 41), data);
    EXPECT_FALSE(one.ScriptLED_Valid[9]);

    const Script64RecType motor =
        DecodeScriptWord64(MakeWord64(SCRIPT_CMD_MOTOR, 0) | (0x9ull << 32) | 0x40C0ull, data);
    EXPECT_THAT(motor.ScriptMotorState, ElementsAre(1, 2, 0, 0));
    EXPECT_EQ(motor.ScriptMotorPWM[0], 0xC0);
    EXPECT_EQ(motor.ScriptMotorPWM[1], 0x40);
}

TEST(DecodeScriptWord32, MotorLedPatternPulseAndSensorWords)
{
    ProgramData data;
    // LED 1 steady, LED 3 pulse 1, LED 4 burst; motor 1 forward, motor 2
    // reverse, motor 3 brake.
    const std::uint32_t motorLed = 0x900A0000u | (1u << 8) | (2u << 12) | (3u << 14) | 0x34u | 0x2u | 0x4u;
    // The top nibble 9 is MOTOR_LED, and bits 27–16 (0x00A) give time 10.
    const Script32RecType rec = DecodeScriptWord32(motorLed, data);
    EXPECT_EQ(rec.ScriptInstruction, SCRIPT_CMD_MOTOR_LED);
    EXPECT_EQ(rec.ScriptTime, 10);
    EXPECT_THAT(rec.ScriptMotorState, ElementsAre(1, 2, 3, 0));
    EXPECT_EQ(rec.ScriptLEDStyle[0], LedStyle::Steady);
    EXPECT_EQ(rec.ScriptLEDStyle[2], LedStyle::Pulse1);
    EXPECT_EQ(rec.ScriptLEDStyle[3], LedStyle::Burst1);
    EXPECT_EQ(data.ScriptMotorDataArray[3].direction, MotorDirection::Brake);

    // Pattern: LED 4 is a cycle, LED 1's field has no pattern bit.
    DecodeScriptWord32(0xC00A0000u | (0xAu << 12) | 0x2u, data);
    EXPECT_EQ(data.ScriptLEDDataArray[4].style, LedStyle::Cycle1);
    EXPECT_EQ(data.ScriptLEDDataArray[1].style, LedStyle::Steady);

    // The 0xD word sets LED 3 to Pulse1 with brightness 60, taken from bits 15–8.
    DecodeScriptWord32(0xD00A0000u | (60u << 8) | 0x10u, data);
    EXPECT_EQ(data.ScriptLEDDataArray[3].style, LedStyle::Pulse1);
    EXPECT_EQ(data.ScriptLEDDataArray[3].brightness, 60);

    // Sensor word: motor 1 (action 1) and motor 3 (action 0) in use.
    DecodeScriptWord32(0xE20A0000u | 0x5u | (1u << 4), data);
    EXPECT_TRUE(data.ScriptMotorDataArray[1].sensorEnabled);
    EXPECT_EQ(Ord(data.ScriptMotorDataArray[1].sensorAction), 1);
    EXPECT_FALSE(data.ScriptMotorDataArray[2].sensorEnabled);
    EXPECT_TRUE(data.ScriptMotorDataArray[3].sensorEnabled);

    EXPECT_EQ(DecodeScriptWord32(0xA0140004u, data).ScriptWaitEvent, WaitCondition::Sensor1);
    EXPECT_TRUE(DecodeScriptWord32(0x70140000u, data).LastCommand);
    // An all-zero word does not set LastCommand, even though IsScriptEndCode treats code 0x00 as
    // an end.
    EXPECT_FALSE(DecodeScriptWord32(0x00000000u, data).LastCommand);
}

TEST(EchoScriptWord, TextsOfEachForm)
{
    ProgramData data;
    test::FakeConsole console;
    // With the "Process:" prefix, a 40-bit word is echoed as a header line and then a detail line:
    // one line for an LED word, one line per motor (two here) for a motor word. The other prefixes
    // give only the header line.
    EchoScriptWord40(QStringLiteral("Process:"), QStringLiteral("Line:1"), {SCRIPT_CMD_LED, 0x00A301FFu}, data,
                     console);
    EchoScriptWord40(QStringLiteral("Process:"), QStringLiteral("Line:2"), {SCRIPT_CMD_MOTOR, 0x000980FFu}, data,
                     console);
    EchoScriptWord40(QStringLiteral("SAVE"), QString(), {SCRIPT_CMD_LED, 0x00A301FFu}, data, console);
    EchoScriptWord32(QStringLiteral("Process:"), QStringLiteral("Line:1"), 0x900A2132u, data, console);
    EchoScriptWord32(QStringLiteral("SHOW:"), QStringLiteral("Line:1"), 0x900A2132u, data, console);
    EchoScriptWord64(QStringLiteral("STORED"), QString(), 0xE100A10100000FFFull, data, console);
    // An empty suffix still leaves the space before it, as in "SAVE … Data:00A301FF ". The 32- and
    // 64-bit headers print the whole word as CtrlValue.
    EXPECT_THAT(console.Texts(),
                ElementsAre("Process: CMD:E1 Data:00A301FF Line:1", "Time:00A ID:3 Feature:0 Style:1 PWM:FF",
                            "Process: CMD:EB Data:000980FF Line:2", "Time:000 MotorID: 1 State:00000001 PWM:FF",
                            "Time:000 MotorID: 2 State:00000002 PWM:80", "SAVE CMD:E1 Data:00A301FF ",
                            "Process: CtrlValue:900A2132 Line:1",
                            "Time:00A LED: L1:1 L2:0 L3:4 L4:0 Motor: M1:1 M2:2 M3:0 M4:0",
                            "SHOW: CtrlValue:900A2132 Line:1", "STORED CtrlValue:E100A10100000FFF "));
}
