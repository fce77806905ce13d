// The Quarn Controller II editor's own word layout and line handling.
#include "support/ScriptBench.h"

#include "core/scripts/ScriptWord64.h"
#include "core/scripts/ScriptWordQZ2.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using namespace qz;
using qz::test::ScriptBench;
using ::testing::ElementsAre;

TEST(ScriptWordQZ2, MotorValuesTravelInTheWord)
{
    Script64RecType rec;
    InitScript64Rec(rec);
    rec.ScriptInstruction = SCRIPT_CMD_MOTOR;
    rec.ScriptTime = 25;
    rec.ScriptMotorPWM = {0x11, 0x22, 0x33, 0x44};
    rec.ScriptMotorState = {1, 2, 3, 0};
    const Script64RecType built = BuildScriptLineQZ2(rec, 0);
    // The four PWM bytes 0x11 to 0x44 sit in the low 32 bits with 0x11 lowest, and the whole line
    // fits one word.
    EXPECT_EQ(built.ScriptCommand[0], 0xEB01903944332211ull);
    EXPECT_EQ(built.ScriptCMDCount, 1);

    // Decoding the built word gives back the PWM values, the states and time 25, so the layout
    // round-trips.
    const Script64RecType back = DecodeScriptWordQZ2(built.ScriptCommand[0]);
    EXPECT_EQ(back.ScriptMotorPWM, rec.ScriptMotorPWM);
    EXPECT_EQ(back.ScriptMotorState, rec.ScriptMotorState);
    EXPECT_EQ(back.ScriptTime, 25);
    // Motors 1 and 2 sit where the 64-bit decoder reads them.
    ProgramData data;
    const Script64RecType as64 = DecodeScriptWord64(built.ScriptCommand[0], data);
    EXPECT_EQ(as64.ScriptMotorState[1], 2);
    EXPECT_EQ(as64.ScriptMotorPWM[1], 0x22);
}

TEST(ScriptWordQZ2, LedWordsNameTheirGroup)
{
    // A word without a group number reads as LEDs 1 to 4.
    const Script64RecType first = DecodeScriptWordQZ2(0xE100000004030201ull);
    EXPECT_THAT(std::vector<int>(first.ScriptLEDPWM.begin() + 1, first.ScriptLEDPWM.begin() + 5),
                ElementsAre(1, 2, 3, 4));
    EXPECT_FALSE(first.ScriptLED_Valid[5]);
    // This word marks LEDs 9 and 10 valid and LED 11 not, and its byte 0x0A is LED 10's
    // brightness.
    const Script64RecType last = DecodeScriptWordQZ2(0xE100000900000A09ull);
    EXPECT_TRUE(last.ScriptLED_Valid[9]);
    EXPECT_TRUE(last.ScriptLED_Valid[10]);
    EXPECT_FALSE(last.ScriptLED_Valid[11]);
    EXPECT_EQ(last.ScriptLEDPWM[10], 0x0A);
}

TEST(ScriptDocumentQZ2, EachChangedLedGroupMakesALine)
{
    ScriptBench bench("quarn2");
    EXPECT_EQ(bench.controls.timeText, QStringLiteral("0"));
    // LED 6 falls in the group starting at LED 5 and LED 2 in the one starting at LED 1, so one
    // insert writes two lines.
    bench.doc->SetLEDBrightness(6, 0x60);
    bench.doc->SetLEDBrightness(2, 0x20);
    const ScriptEditOutcome outcome = bench.Insert(SCRIPT_CMD_LED, QStringLiteral("2.5"));
    ASSERT_TRUE(outcome.done);
    // The next line's time is one tenth later: 2.5 becomes 2.6.
    EXPECT_EQ(outcome.timeText, QStringLiteral("2.6"));
    const auto lines = bench.doc->Lines();
    ASSERT_EQ(lines.size(), 3u);  // two LED lines and the working line
    EXPECT_THAT(lines[0].words, ElementsAre("E1019001FFFF20FF"));
    EXPECT_THAT(lines[1].words, ElementsAre("E1019005FFFF60FF"));
    EXPECT_EQ(lines[1].leds.size(), 4u);
    EXPECT_EQ(lines[1].leds[0].led, 5);
    // The fixed budget of 95 words less the two words written leaves 93.
    EXPECT_EQ(bench.doc->MemoryAvailable(), 93);
}

TEST(ScriptDocumentQZ2, SavingSkipsTheEmptyWorkingLineAndLoadingGivesTheLinesBack)
{
    QTemporaryDir dir;
    ScriptBench bench("quarn2");
    bench.controls.motors[2] = {MotorDirection::Reverse, 0x80, false, 0};
    bench.Insert(SCRIPT_CMD_MOTOR, 10);
    bench.controls.waitEvent = 5;
    bench.Insert(SCRIPT_CMD_WAIT, 20);
    const QString path = dir.filePath(QStringLiteral("qz2.spt"));
    ASSERT_TRUE(bench.doc->SaveFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.size(), 16);  // two words: no word for the working line

    ScriptBench loaded("quarn2");
    const ScriptEditOutcome outcome = loaded.doc->LoadFile(path);
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(loaded.doc->Lines(), bench.doc->Lines());
    EXPECT_EQ(loaded.doc->LineIndex(), 1);
    EXPECT_THAT(loaded.console.Texts(), ::testing::Contains(QStringLiteral("EC01400000000005 2")));
    ASSERT_TRUE(outcome.shown);
    EXPECT_EQ(outcome.shown->motors[2].state, MotorDirection::Reverse);
    EXPECT_EQ(outcome.shown->motors[2].speed, 0x80);
}
