// How lines expand into words: LED order, the 64-bit slots, the 32-bit extra
// words, sensor words, braking, rebuilding an edited line.
#include "support/ScriptBench.h"

#include "core/scripts/ScriptWord32.h"
#include "core/scripts/ScriptWord64.h"

#include <gmock/gmock.h>

using namespace qz;
using qz::test::ScriptBench;
using ::testing::ElementsAre;

namespace {

QStringList WordsOfLine(const ScriptBench& bench, int line)
{
    return bench.doc->Lines().at(static_cast<std::size_t>(line - 1)).words;
}

std::uint64_t Hex64(const QString& text)
{
    return text.toULongLong(nullptr, 16);
}

}  // namespace

TEST(BuildScriptLine40, LedWordsFollowLedNumbersNotTheOrderOfChanges)
{
    ScriptBench bench("quarn3");
    bench.doc->SetLEDStyle(7, LedStyle::Steady, PercentToPWM(50));
    bench.doc->SetLEDStyle(3, LedStyle::Steady, PercentToPWM(100));
    ASSERT_TRUE(bench.Insert(SCRIPT_CMD_LED, QStringLiteral("2.5")).done);
    // Time 25, LED 3, no features, steady, 255; then LED 7 with 127.
    EXPECT_THAT(WordsOfLine(bench, 1), ElementsAre("E1019301FF", "E10197017F"));
    EXPECT_EQ(bench.data.ScriptState.CommandCount, 2);
    EXPECT_EQ(bench.data.ScriptState.LEDChgBits, 0);
}

TEST(BuildScriptLine40, ARampFeatureFixesTheBrightnessAndAnOffLedHasNone)
{
    ScriptBench bench("quarn3");
    bench.doc->SetLEDStyle(2, LedStyle::Cycle1, 200);
    std::array<bool, 4> checked = {false, true, true, false};  // Repeat, Sawtooth
    const FeatureChoice choice = bench.doc->ApplyFeatures(2, checked, 2);
    EXPECT_EQ(choice.text, QStringLiteral("Repeat Sawtooth "));
    EXPECT_FALSE(choice.brightnessEnabled);
    bench.doc->SetLEDStyle(4, LedStyle::Off, 200);
    bench.Insert(SCRIPT_CMD_LED, 0);
    // LED 2: features 6, cycle 1, brightness 94; LED 4: off, brightness 0.
    EXPECT_THAT(WordsOfLine(bench, 1), ElementsAre("E10002635E", "E100040000"));
}

TEST(BuildScriptLine64, TwoLedsToAWordTheLastWithSlotOneOnly)
{
    ScriptBench bench("glenk1");
    bench.doc->SetLEDStyle(11, LedStyle::Steady, 0x33);
    bench.doc->SetLEDStyle(2, LedStyle::Burst1, 0x11);
    bench.doc->SetLEDStyle(5, LedStyle::Pulse2, 0x22);
    bench.Insert(SCRIPT_CMD_LED, 12);
    const QStringList words = WordsOfLine(bench, 1);
    ASSERT_EQ(words.size(), 2);
    const std::uint64_t first = Hex64(words[0]);
    const std::uint64_t second = Hex64(words[1]);
    EXPECT_EQ(GetLEDSlots64(first), 3);
    EXPECT_EQ(GetLEDSlots64(second), 1);
    EXPECT_EQ(first, MakeWord64(SCRIPT_CMD_LED, 12) | (3ull << 40) | (5ull << 36) | (2ull << 32) | (7ull << 20) |
                         (2ull << 16) | 0x2211ull);
    EXPECT_EQ(second, MakeWord64(SCRIPT_CMD_LED, 12) | (1ull << 40) | (11ull << 32) | (1ull << 16) | 0x33ull);
}

TEST(BuildScriptLine32, ExtraWordsFollowInTheirOrder)
{
    ScriptBench bench("quarn1");
    bench.doc->SetLEDStyle(2, LedStyle::Cycle1, 100);
    bench.doc->SetLEDStyle(4, LedStyle::Pulse1, 100);
    bench.doc->SetLEDStyle(3, LedStyle::Steady, 40);
    bench.Insert(SCRIPT_CMD_MOTOR_LED, 10);
    bench.controls.motors[0] = {MotorDirection::Forward, 255, true, 1};
    bench.Insert(SCRIPT_CMD_MOTOR_LED, 300);  // beyond 25.6 s

    auto codes = [&bench](int line) {
        QList<int> out;
        for (const QString& w : WordsOfLine(bench, line))
            out << GetCode32(w.toUInt(nullptr, 16));
        return out;
    };
    EXPECT_THAT(codes(1), ElementsAre(0x90, 0xC0, 0xD0));
    EXPECT_THAT(codes(2), ElementsAre(0x90, 0xE2, 0xC0, 0xD0));
    // Pattern: LED 2 cycle (10); pulse: LED 3's brightness, LED 3 not pulsing.
    EXPECT_EQ(WordsOfLine(bench, 1).at(1), QStringLiteral("C00A00A0"));
    EXPECT_EQ(WordsOfLine(bench, 1).at(2), QStringLiteral("D00A2800"));
    // The sensor word keeps the low eight bits of 300 (0x12C) under its code.
    EXPECT_EQ(WordsOfLine(bench, 2).at(1), QStringLiteral("E22C0011"));
}

TEST(BuildScriptLine32, EveryMotorStateComesBack)
{
    ProgramData data;
    for (MotorDirection state :
         {MotorDirection::Off, MotorDirection::Forward, MotorDirection::Reverse, MotorDirection::Brake}) {
        data.ScriptMotorDataArray[2].direction = state;
        Script32RecType rec;
        InitScript32Rec(rec);
        rec.ScriptInstruction = SCRIPT_CMD_MOTOR_LED;
        rec.ScriptTime = 0;
        std::uint16_t none = 0;
        const std::uint32_t word = BuildScriptLine32(rec, none, 4, 0, data).ScriptCommand[0];
        EXPECT_EQ(DecodeScriptWord32(word, data).ScriptMotorState[1], Ord(state)) << Ord(state);
    }
    // Brake: running bit clear, direction bit set; a board that does not know
    // it sees a stopped motor.
    data.ScriptMotorDataArray[2].direction = MotorDirection::Brake;
    Script32RecType rec;
    InitScript32Rec(rec);
    rec.ScriptInstruction = SCRIPT_CMD_MOTOR_LED;
    std::uint16_t none = 0;
    EXPECT_EQ(BuildScriptLine32(rec, none, 4, 0, data).ScriptCommand[0] & 0xFFu, 0x02u);
}

TEST(BuildScriptLine40, SensorWordOnlyWhenTheFlagsChange)
{
    ScriptBench bench("quarn3");
    const struct {
        bool sensor1;
        std::uint8_t action1;
        int words;
    } lines[] = {
        {false, 0, 1},  // flags as after clearing
        {true, 1, 2},   // motor 1's sensor switched on
        {true, 2, 1},   // only the action changed
        {false, 0, 2},  // switched off again
    };
    int tenths = 0;
    for (const auto& l : lines) {
        bench.controls.motors[0] = {MotorDirection::Forward, 200, l.sensor1, l.action1};
        bench.Insert(SCRIPT_CMD_MOTOR, tenths += 10);
    }
    const auto all = bench.doc->Lines();
    for (std::size_t i = 0; i < std::size(lines); ++i)
        EXPECT_EQ(all[i].words.size(), lines[i].words) << i;
    EXPECT_EQ(all[1].words.at(1), QStringLiteral("E201400011"));  // 2.0 s, motor 1 in use, action 1
}

TEST(ScriptDocumentEditing, RevisitingAMotorLineKeepsItsSensorWord)
{
    ScriptBench bench("quarn3");
    bench.controls.motors[0] = {MotorDirection::Forward, 200, true, 1};
    bench.Insert(SCRIPT_CMD_MOTOR, 10);
    bench.Insert(SCRIPT_CMD_MOTOR, 20);  // same flags: no sensor word
    bench.Previous();                    // to line 2
    bench.Previous();                    // stores line 2, shows line 1 with its sensors
    EXPECT_TRUE(bench.controls.motors[0].sensor);
    bench.Next();  // stores line 1 unchanged
    EXPECT_EQ(bench.doc->Lines().at(0).words.size(), 2);
    EXPECT_EQ(bench.doc->Lines().at(1).words.size(), 1);
}

TEST(ScriptDocumentEditing, ChangingAStyleOnAStoredLineRewritesTheField)
{
    ScriptBench bench("quarn3");
    bench.doc->SetLEDStyle(3, LedStyle::Steady, 255);
    bench.Insert(SCRIPT_CMD_LED, 0);
    bench.Previous();
    bench.doc->SetLEDStyle(3, LedStyle::Pulse1, 255);
    bench.Next();
    const QString word = bench.doc->Lines().at(0).words.at(0);
    EXPECT_EQ((word.toULongLong(nullptr, 16) >> 8) & 0xF, 4u);
}

namespace {

// What every line of the script leaves in effect and holds, counted afresh.
struct Recount {
    std::array<bool, 2> sensorFlags{};
    int words = 0;
};

Recount RecountLines(const ScriptBench& bench)
{
    Recount r;
    for (const ScriptLineInfo& line : bench.doc->Lines()) {
        r.words += static_cast<int>(line.words.size());
        if (line.instruction == SCRIPT_CMD_MOTOR && line.words.size() >= 2 && line.words.at(1).startsWith("E2")) {
            const std::uint64_t data = Hex64(line.words.at(1)) & 0xFFFFFFFFu;
            r.sensorFlags = {(data & 1u) != 0, (data & 2u) != 0};
        }
    }
    return r;
}

}  // namespace

// The sensor flags before a line and the word count follow every edit, not
// only lines added at the end.
TEST(ScriptDocumentEditing, SensorFlagsAndCountsFollowEditsInTheMiddle)
{
    ScriptBench bench("quarn3");
    const auto expectCounts = [&bench](const char* step) {
        const Recount r = RecountLines(bench);
        EXPECT_EQ(bench.data.ScriptState.CommandCount, r.words) << step;
        EXPECT_EQ(bench.data.ScriptState.SensorFlags, r.sensorFlags) << step;
    };
    bench.controls.motors[0] = {MotorDirection::Forward, 200, false, 0};
    for (int tenths : {10, 20, 30})
        bench.Insert(SCRIPT_CMD_MOTOR, tenths);
    expectCounts("three plain motor lines");

    // Line 1 takes motor 1's sensor: it gains the sensor word.
    bench.Previous();
    bench.Previous();
    bench.Previous();
    ASSERT_EQ(bench.doc->LineIndex(), 1);
    bench.controls.motors[0] = {MotorDirection::Forward, 200, true, 1};
    bench.Next();
    EXPECT_EQ(bench.doc->Lines().at(0).words.size(), 2);
    expectCounts("sensor on line 1");
    // Line 2 stored with the same sensor: in effect from line 1 already.
    bench.controls.motors[0] = {MotorDirection::Forward, 200, true, 1};
    bench.Next();
    EXPECT_EQ(bench.doc->Lines().at(1).words.size(), 1);
    expectCounts("line 2 stored");

    // Without line 1 no line before the new one carries a sensor word.
    bench.Previous();
    bench.Previous();
    ASSERT_TRUE(bench.Delete().done);
    expectCounts("line 1 deleted");
    bench.controls.motors[0] = {MotorDirection::Forward, 200, false, 0};
    bench.Next();
    ASSERT_EQ(bench.doc->LineIndex(), 2);
    bench.controls.motors[0] = {MotorDirection::Forward, 200, true, 1};
    bench.Insert(SCRIPT_CMD_MOTOR, 25);  // after line 2 of 3
    ASSERT_EQ(bench.doc->LineIndex(), 3);
    EXPECT_EQ(bench.doc->Lines().at(2).words.size(), 2);
    expectCounts("inserted in the middle");
    // Line 1 takes the sensor again; the lines after it keep their words.
    bench.Previous();
    bench.Previous();
    bench.Next();
    EXPECT_EQ(bench.doc->Lines().at(0).words.size(), 2);
    EXPECT_EQ(bench.doc->Lines().at(2).words.size(), 2);
    expectCounts("line 1 rewritten");
}
