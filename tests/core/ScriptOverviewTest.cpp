// What the editors' line overview rests on: a line's summary, finding and
// choosing lines, edits of several lines, and undoing every edit.
#include "support/ScriptBench.h"

#include "core/scripts/ScriptLineSummary.h"

#include <gmock/gmock.h>

using namespace qz;
using qz::test::ScriptBench;
using ::testing::ElementsAre;

namespace {

// The five model names the parametrised edit tests run on; ScriptBench and ScriptProfileByName
// take the same names, so every word form these tests meet is covered.
const char* const kOverviewModels[] = {"quarn1", "quarn2", "quarn3", "glenk1", "glenk2"};

// The time of each line, in tenths (4095: the untouched working line).
std::vector<int> LineTimes(const ScriptBench& bench)
{
    std::vector<int> out;
    // The working line comes last here, so a script of n stored lines gives n + 1 times and the
    // expected lists below end in 4095.
    for (const ScriptLineInfo& line : bench.doc->Lines())
        out.push_back(line.timeTenths);
    return out;
}

// Lines of the model's first instruction at the given times.
void AddLines(ScriptBench& bench, std::initializer_list<int> tenths)
{
    // Taking the profile's first instruction lets one helper fill a script on any model without
    // naming a code; the profile must list at least one instruction.
    const std::uint8_t code = bench.doc->Profile().instructions.front().code;
    for (int t : tenths)
        ASSERT_TRUE(bench.Insert(code, t).done) << t;
}

// An edit's outcome shown, as the editor shows it; whether it was done.
bool Done(ScriptBench& bench, const ScriptEditOutcome& outcome)
{
    // Follow runs before done is read, so a refused edit still passes through the bench the way
    // the editor would show it.
    bench.Follow(outcome);
    return outcome.done;
}

ScriptLineInfo Line(std::uint8_t code, std::vector<ScriptLedInfo> leds = {}, std::vector<ScriptMotorInfo> motors = {},
                    int wait = 0)
{
    ScriptLineInfo line;
    line.instruction = code;
    line.leds = std::move(leds);
    line.motors = std::move(motors);
    line.waitEvent = wait;
    // A placeholder word only; the summaries expected below follow from the instruction, LED,
    // motor and wait fields set above.
    line.words << QStringLiteral("00");
    return line;
}

}  // namespace

// ---- summaries ---------------------------------------------------------------

struct SummaryCase {
    const char* model;
    ScriptLineInfo line;
    const char* text;
};

class LineSummary : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(LineSummary, SaysWhatTheLineDoesInTheModelsTerms)
{
    const SummaryCase& c = GetParam();
    // The result of ScriptProfileByName is dereferenced without a check, so every case must name a
    // known model.
    EXPECT_EQ(ScriptLineSummary(c.line, *ScriptProfileByName(QString::fromLatin1(c.model))), QString::fromUtf8(c.text));
}

// Brightness is on a 0-255 scale except on quarn1, where it is already a percent: 204 shows as 80
// % (204 / 255 = 0.8), 128 as 50 % and 255 as 100 %, while the quarn1 value 80 shows as 80 %; the
// same wait number names different inputs on different models.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineSummary,
    ::testing::Values(SummaryCase{"quarn3", Line(SCRIPT_CMD_LED, {{3, 4, 204, 0}}), "LED 3 Pulse1 80 %"},
                      SummaryCase{"glenk1", Line(SCRIPT_CMD_LED, {{1, 0, 0, 0}, {12, 1, 255, 2}}),
                                  "LED 1 OFF, LED 12 Steady 100 % (Repeat)"},
                      SummaryCase{"quarn3", Line(SCRIPT_CMD_MOTOR, {}, {{1, 1, 128, false, 0}, {2, 0, 255, false, 0}}),
                                  "Motor 1 forward 50 %, Motor 2 off"},
                      SummaryCase{"quarn3", Line(SCRIPT_CMD_MOTOR, {}, {{2, 2, 255, true, 2}}),
                                  "Motor 2 reverse 100 %, sensor reverses"},
                      // The Quarn Controller II editor's LED words carry no style.
                      SummaryCase{"quarn2", Line(SCRIPT_CMD_LED, {{5, 0, 204, 0}}), "LED 5 80 %"},
                      // The 32-bit form: one motor speed, a brightness on LED 3 only (percent).
                      SummaryCase{"quarn1",
                                  Line(SCRIPT_CMD_MOTOR_LED, {{2, 1, 100, 0}, {3, 4, 80, 0}}, {{1, 1, 255, true, 1}}),
                                  "Motor 1 forward, sensor reverses, LED 2 Steady, LED 3 Pulse 80 %"},
                      SummaryCase{"quarn3", Line(SCRIPT_CMD_WAIT, {}, {}, 2), "Wait sensor 2"},
                      SummaryCase{"quarn1", Line(SCRIPT_CMD_WAIT32, {}, {}, 1), "Wait blue LED"},
                      SummaryCase{"quarn1", Line(SCRIPT_CMD_WAIT32, {}, {}, 5), "Wait sensor 2"},
                      SummaryCase{"quarn2", Line(SCRIPT_CMD_WAIT, {}, {}, 0), "Wait sensor 4"},
                      SummaryCase{"glenk2", Line(SCRIPT_CMD_STOP), "Stop script"},
                      SummaryCase{"glenk2", Line(SCRIPT_CMD_RESTART), "Restart script"}));

TEST(LineSummary, TheUntouchedWorkingLineSaysSo)
{
    ScriptBench bench("quarn3");
    EXPECT_EQ(ScriptLineSummary(bench.doc->LineInfo(1), bench.doc->Profile()), QStringLiteral("(working line)"));
}

// ---- finding and choosing lines --------------------------------------------------

TEST(ScriptOverview, FindsTheFirstLineThatHasComeToATime)
{
    ScriptBench bench("quarn3");
    AddLines(bench, {10, 30, 20, 50});
    EXPECT_EQ(bench.doc->FindLineAtTime(0), 1);
    EXPECT_EQ(bench.doc->FindLineAtTime(25), 2);  // times need not rise
    EXPECT_EQ(bench.doc->FindLineAtTime(50), 4);
    EXPECT_EQ(bench.doc->FindLineAtTime(60), 5);  // none: the working line
}

TEST(ScriptOverview, ChoosingALineStoresTheCurrentOneFirst)
{
    ScriptBench bench("quarn3");
    AddLines(bench, {10, 20, 30});
    bench.Follow(bench.doc->GoToLine(bench.controls, 2));
    ASSERT_EQ(bench.doc->LineIndex(), 2);
    EXPECT_EQ(bench.controls.timeText, QStringLiteral(" 2.0"));
    bench.controls.timeText = QStringLiteral("2.5");
    bench.Follow(bench.doc->GoToLine(bench.controls, 4));
    EXPECT_EQ(bench.doc->LineIndex(), 4);
    EXPECT_THAT(LineTimes(bench), ElementsAre(10, 25, 30, 4095));
    // A time that is no time keeps the line where it is, as "Next" does.
    bench.controls.timeText = QStringLiteral("x");
    bench.Follow(bench.doc->GoToLine(bench.controls, 1));
    EXPECT_TRUE(bench.doc->GoToLine(bench.controls, 4).done);  // the untouched working line stores nothing
    bench.Follow(bench.doc->GoToLine(bench.controls, 1));
    bench.controls.timeText = QStringLiteral("x");
    EXPECT_FALSE(bench.doc->GoToLine(bench.controls, 3).done);
    EXPECT_EQ(bench.doc->LineIndex(), 1);
    EXPECT_FALSE(bench.doc->GoToLine(bench.controls, 9).done);
}

// ---- several lines, and undo, on every model --------------------------------------

class OverviewEdits : public ::testing::TestWithParam<const char*> {};

TEST_P(OverviewEdits, DeleteCopyPasteAndMoveKeepTheLinesWhole)
{
    ScriptBench bench(GetParam());
    AddLines(bench, {10, 20, 30, 40});  // lines 1-4, working line 5
    ASSERT_TRUE(Done(bench, bench.doc->DeleteLines({4, 2})));
    EXPECT_THAT(LineTimes(bench), ElementsAre(10, 30, 4095));
    EXPECT_EQ(bench.doc->LineIndex(), 2);

    // Copied lines go after the current line; the working line copies as nothing.
    const ScriptLinesClip clip = bench.doc->CopyLines({1, 3});
    ASSERT_EQ(clip.lines.size(), 1u);
    EXPECT_EQ(clip.lines.front().timeTenths, 10);
    ASSERT_TRUE(Done(bench, bench.doc->PasteLines(clip)));
    EXPECT_THAT(LineTimes(bench), ElementsAre(10, 30, 10, 4095));
    EXPECT_EQ(bench.doc->LineIndex(), 3);
    // On the untouched working line they go before it.
    bench.Follow(bench.doc->GoToLine(bench.controls, 4));
    ASSERT_TRUE(Done(bench, bench.doc->PasteLines(bench.doc->CopyLines({1, 2}))));
    EXPECT_THAT(LineTimes(bench), ElementsAre(10, 30, 10, 10, 30, 4095));

    // Moving lines 2-3 down once, then line 1 up: nothing moves above line 1
    // or below the working line.
    ASSERT_TRUE(Done(bench, bench.doc->MoveLines(2, 3, false)));
    EXPECT_THAT(LineTimes(bench), ElementsAre(10, 10, 30, 10, 30, 4095));
    EXPECT_FALSE(bench.doc->MoveLines(1, 1, true).done);
    EXPECT_FALSE(bench.doc->MoveLines(5, 5, false).done);
    EXPECT_FALSE(bench.doc->MoveLines(6, 6, true).done);

    // Removing every line leaves the working line alone.
    ASSERT_TRUE(Done(bench, bench.doc->DeleteLines({1, 2, 3, 4, 5, 6})));
    EXPECT_EQ(bench.doc->TotalLines(), 1);
    EXPECT_TRUE(bench.doc->WordRecords(WordPlace::File).isEmpty());
    // With only the working line left, deleting it is refused with the nothing-to-delete message.
    EXPECT_FALSE(bench.doc->DeleteLines({1}).done);
    EXPECT_TRUE(bench.messages.errors.contains(ScriptNothingToDeleteText()));
}

TEST_P(OverviewEdits, EveryEditUndoesAndRedoesToTheSameLines)
{
    ScriptBench bench(GetParam());
    AddLines(bench, {10, 20, 30});
    using Edit = std::function<void()>;
    const std::uint8_t code = bench.doc->Profile().instructions.front().code;
    // The edits run in order on one bench, each starting from the lines that the previous edit and
    // its redo left, so each must still change something there.
    const std::vector<std::pair<const char*, Edit>> edits = {
        {"insert in the middle",
         [&] {
             bench.Follow(bench.doc->GoToLine(bench.controls, 1));
             bench.Insert(code, 15);
         }},
        {"store a changed line",
         [&] {
             // TimeText(17) gives 17 tenths as time text, as the controls would hold it, so Next
             // stores the current line with that new time.
             bench.controls.timeText = bench.doc->TimeText(17);
             bench.Next();
         }},
        {"move", [&] { bench.Follow(bench.doc->MoveLines(1, 1, false)); }},
        {"delete", [&] { bench.Delete(); }},
        {"delete lines",
         [&] {
             bench.Follow(bench.doc->DeleteLines({1, 3}));
         }},
        {"paste",
         [&] {
             bench.Follow(bench.doc->PasteLines(bench.doc->CopyLines({1, 2})));
         }},
        {"clear", [&] { bench.Follow(bench.doc->ClearScript()); }},
    };
    for (const auto& [name, edit] : edits) {
        const std::vector<ScriptLineInfo> before = bench.doc->Lines();
        const int indexBefore = bench.doc->LineIndex();
        const auto snapshot = bench.doc->Snapshot();
        edit();
        const std::vector<ScriptLineInfo> after = bench.doc->Lines();
        // ChangeSince returns null when nothing changed since the snapshot, as the test after this
        // one shows; here every edit must yield a change.
        const auto change = bench.doc->ChangeSince(*snapshot);
        ASSERT_NE(change, nullptr) << name;
        ASSERT_NE(after, before) << name;
        const int wordsAfter = bench.data.ScriptState.CommandCount;
        // Undo must bring back both the lines and the current line; Redo must bring back the lines
        // and the word count in ScriptState.
        bench.Follow(bench.doc->Undo(*change));
        EXPECT_EQ(bench.doc->Lines(), before) << name;
        EXPECT_EQ(bench.doc->LineIndex(), indexBefore) << name;
        bench.Follow(bench.doc->Redo(*change));
        EXPECT_EQ(bench.doc->Lines(), after) << name;
        EXPECT_EQ(bench.data.ScriptState.CommandCount, wordsAfter) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Models, OverviewEdits, ::testing::ValuesIn(kOverviewModels));

TEST(ScriptOverview, MovingToALineWithoutChangingItIsNoEdit)
{
    ScriptBench bench("glenk1");
    AddLines(bench, {10, 20});
    const auto snapshot = bench.doc->Snapshot();
    bench.Previous();
    bench.Previous();
    bench.Next();
    EXPECT_EQ(bench.doc->ChangeSince(*snapshot), nullptr);
}

TEST(ScriptOverview, AnUndoStepKeepsOnlyTheLinesItChanged)
{
    // The second argument is the memory size in words, as the paste test below uses it, set here
    // so 2,000 wait lines fit.
    ScriptBench bench("quarn3", 4000);
    // Each inserted line waits for event 1, at times 0 to 1999 tenths.
    bench.controls.waitEvent = 1;
    for (int t = 0; t < 2000; ++t)
        bench.Insert(SCRIPT_CMD_WAIT, t);
    ASSERT_EQ(bench.doc->TotalLines(), 2001);
    bench.Follow(bench.doc->GoToLine(bench.controls, 1000));
    auto snapshot = bench.doc->Snapshot();
    bench.Insert(SCRIPT_CMD_WAIT, 5);
    const auto insert = bench.doc->ChangeSince(*snapshot);
    snapshot = bench.doc->Snapshot();
    bench.Follow(bench.doc->MoveLines(1001, 1001, true));
    const auto move = bench.doc->ChangeSince(*snapshot);
    snapshot = bench.doc->Snapshot();
    bench.Follow(bench.doc->ClearScript());
    const auto clear = bench.doc->ChangeSince(*snapshot);
    ASSERT_TRUE(insert && move && clear);
    // The clear holds the 2,001 lines it removed; one line added in the
    // middle holds one, two lines swapped two.
    EXPECT_GE(clear->Bytes(), 2000 * insert->Bytes());
    // Both sizes are measured against the one-line insert: the clear's step grows with the lines
    // it removed, while the move's stays a small multiple of it however long the script is.
    EXPECT_EQ(move->Bytes(), 4 * insert->Bytes());
}

TEST(ScriptOverview, PastingIsRefusedWhereTheWorkingLineWouldBe)
{
    // Memory: 3 words, two used.
    ScriptBench bench("quarn3", 3);
    bench.controls.waitEvent = 1;
    bench.Insert(SCRIPT_CMD_WAIT, 10);
    bench.Insert(SCRIPT_CMD_WAIT, 20);
    const auto lines = bench.doc->Lines();
    // Two more lines need words the memory lacks, so the paste is refused whole with the no-memory
    // message and the lines stay as they were.
    EXPECT_FALSE(bench.doc->PasteLines(bench.doc->CopyLines({1, 2})).done);
    EXPECT_EQ(bench.messages.errors.last(), ScriptNoMemoryText());
    EXPECT_EQ(bench.doc->Lines(), lines);

    // The Glenk Controller II shares the 40-bit form but has no motors.
    ScriptBench motors("quarn3");
    motors.controls.motors[0] = {MotorDirection::Forward, 200, false, 0};
    motors.Insert(SCRIPT_CMD_MOTOR, 10);
    ScriptBench leds("glenk2");
    // The refusal comes before any line is added, so the glenk2 script keeps only its working
    // line.
    EXPECT_FALSE(leds.doc->PasteLines(motors.doc->CopyLines({1})).done);
    EXPECT_THAT(leds.messages.errors.last().toStdString(), ::testing::HasSubstr("cannot be pasted here"));
    EXPECT_EQ(leds.doc->TotalLines(), 1);
    // Lines of another word form are refused whole.
    ScriptBench other("glenk1");
    // The glenk1 script takes 64-bit words, so the 40-bit line from quarn3 is refused and the
    // script keeps only its working line.
    EXPECT_FALSE(other.doc->PasteLines(motors.doc->CopyLines({1})).done);
    EXPECT_EQ(other.doc->TotalLines(), 1);
}
