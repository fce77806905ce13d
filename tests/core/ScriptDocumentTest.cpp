// The line list operations of a script document and the memory rule.
#include "support/ScriptBench.h"

#include <gmock/gmock.h>

using namespace qz;
using qz::test::ScriptBench;
using ::testing::ElementsAre;

namespace {

// The time of each line, in tenths.
QList<int> Times(const ScriptBench& bench)
{
    QList<int> out;
    for (const ScriptLineInfo& line : bench.doc->Lines())
        out << line.timeTenths;
    return out;
}

void InsertWaitLines(ScriptBench& bench, std::initializer_list<int> tenths)
{
    for (int t : tenths) {
        // The event is set before every insert so each line gets event 1 whatever the previous
        // insert left in the controls.
        bench.controls.waitEvent = 1;
        ASSERT_TRUE(bench.Insert(SCRIPT_CMD_WAIT, t).done) << t;
    }
}

}  // namespace

TEST(ScriptDocument, ANewEditorHasOneWorkingLine)
{
    // A fresh editor has only the working line: all 64 words free, no neighbour to move to and
    // nothing to delete.
    ScriptBench bench("quarn3");
    EXPECT_EQ(bench.doc->LineIndex(), 1);
    EXPECT_EQ(bench.doc->TotalLines(), 1);
    EXPECT_FALSE(bench.doc->PreviousEnabled());
    EXPECT_FALSE(bench.doc->NextEnabled());
    EXPECT_FALSE(bench.doc->DeleteEnabled());
    EXPECT_EQ(bench.doc->MemoryAvailable(), 64);
    EXPECT_EQ(bench.doc->Caption(), QStringLiteral("Script"));
    EXPECT_EQ(bench.controls.instruction, SCRIPT_CMD_STOP);
    EXPECT_TRUE(bench.messages.errors.isEmpty());
}

TEST(ScriptDocument, InsertAfterOnTheWorkingLineMovesOnAndAdvancesTheTime)
{
    ScriptBench bench("quarn3");
    bench.doc->SetLEDStyle(1, LedStyle::Steady, 255);
    const ScriptEditOutcome outcome = bench.Insert(SCRIPT_CMD_LED, QStringLiteral("1.0"));
    ASSERT_TRUE(outcome.done);
    // The next time is one tenth on and has a leading space: 1.0 gives " 1.1".
    EXPECT_EQ(outcome.timeText, QStringLiteral(" 1.1"));
    EXPECT_EQ(bench.doc->LineIndex(), 2);
    EXPECT_EQ(bench.doc->TotalLines(), 2);
    // The program data's LineIndex follows the document's own.
    EXPECT_EQ(bench.data.ScriptState.LineIndex, 2);
    EXPECT_EQ(bench.doc->MemoryAvailable(), 63);
}

TEST(ScriptDocument, AnEndLineStaysTheWorkingLine)
{
    ScriptBench bench("quarn3");
    // A stop takes the working line's place instead of adding one, so no next time is offered.
    const ScriptEditOutcome stop = bench.Insert(SCRIPT_CMD_STOP, 20);
    ASSERT_TRUE(stop.done);
    EXPECT_FALSE(stop.timeText);
    EXPECT_EQ(bench.doc->TotalLines(), 1);
    bench.Insert(SCRIPT_CMD_RESTART, 30);
    ASSERT_EQ(bench.doc->TotalLines(), 1);
    EXPECT_EQ(bench.doc->Lines().at(0).instruction, SCRIPT_CMD_RESTART);
    // The restart replaced the stop, so only one command is counted.
    EXPECT_EQ(bench.data.ScriptState.CommandCount, 1);
}

TEST(ScriptDocument, InsertAfterInTheMiddleGoesRightAfterTheCurrentLine)
{
    ScriptBench bench("quarn3");
    InsertWaitLines(bench, {10, 20, 30});  // lines 1-3 and the working line 4
    bench.Previous();
    bench.Previous();  // line 2
    ASSERT_EQ(bench.doc->LineIndex(), 2);
    bench.controls.waitEvent = 2;
    ASSERT_TRUE(bench.Insert(SCRIPT_CMD_WAIT, 25).done);
    EXPECT_EQ(bench.doc->TotalLines(), 5);
    EXPECT_EQ(bench.doc->LineIndex(), 3);
    EXPECT_THAT(Times(bench), ElementsAre(10, 20, 25, 30, 4095));
}

TEST(ScriptDocument, DeleteTheLastOfThreeLines)
{
    ScriptBench bench("quarn3");
    InsertWaitLines(bench, {10, 20});
    ASSERT_TRUE(bench.Delete().done);
    EXPECT_EQ(bench.doc->TotalLines(), 2);
    EXPECT_EQ(bench.doc->LineIndex(), 2);
    EXPECT_EQ(bench.controls.timeText, QStringLiteral(" 2.0"));  // line 2 is shown
    // Inserting after that line adds a line; it does not overwrite it.
    ASSERT_TRUE(bench.Insert(SCRIPT_CMD_WAIT, 30).done);
    EXPECT_THAT(Times(bench), ElementsAre(10, 20, 30, 4095));
}

TEST(ScriptDocument, LeavingAnEmptyWorkingLineAddsNoLine)
{
    ScriptBench bench("quarn3");
    InsertWaitLines(bench, {10});
    bench.Previous();
    // Moving off the empty working line and back must not turn it into a stored line.
    bench.Next();
    EXPECT_EQ(bench.doc->TotalLines(), 2);
    EXPECT_EQ(bench.data.ScriptState.CommandCount, 1);
    EXPECT_FALSE(bench.doc->NextEnabled());
}

TEST(ScriptDocument, AWaitLineShowsItsEventAgain)
{
    ScriptBench bench("quarn3");
    bench.controls.waitEvent = 3;
    bench.Insert(SCRIPT_CMD_WAIT, 10);
    bench.controls.waitEvent = 1;
    bench.Previous();
    // Going back to the wait line puts its event 3 back into the controls, over the 1 set
    // meanwhile.
    EXPECT_EQ(bench.controls.waitEvent, 3);
    EXPECT_EQ(bench.controls.instruction, SCRIPT_CMD_WAIT);
    bench.Next();
    // The word ends in the event, 03, after time 10 tenths.
    EXPECT_EQ(bench.doc->Lines().at(0).words.at(0), QStringLiteral("EC00A00003"));
}

TEST(ScriptDocument, ATimeThatIsNoNumberChangesNothing)
{
    ScriptBench bench("quarn3");
    InsertWaitLines(bench, {10, 20});
    bench.Previous();  // line 2
    const auto before = bench.doc->Lines();
    // Each text is refused both on insert and on moving back, so five texts give ten errors, two
    // per text.
    for (const char* text : {"abc", "", "-1.0", "409.6", "500"}) {
        bench.controls.timeText = QString::fromLatin1(text);
        EXPECT_FALSE(bench.doc->InsertAfter(bench.controls).done) << text;
        EXPECT_FALSE(bench.doc->Previous(bench.controls).done) << text;
        EXPECT_EQ(bench.doc->LineIndex(), 2) << text;
    }
    EXPECT_EQ(bench.doc->Lines(), before);
    ASSERT_EQ(bench.messages.errors.size(), 10);
    EXPECT_EQ(bench.messages.errors.at(0), QStringLiteral("'abc' is not a valid floating point value"));
    EXPECT_EQ(bench.messages.errors.at(2), QStringLiteral("'' is not a valid floating point value"));
    EXPECT_THAT(bench.messages.errors.at(4).toStdString(), ::testing::HasSubstr("not a valid time"));
    // Refused with the range, not cut to the largest time a word holds.
    EXPECT_EQ(bench.messages.errors.at(8),
              QStringLiteral("'500' is not a valid time: a script line's time is 0.0 to 409.5 seconds"));
}

TEST(ScriptDocument, EveryWordFormTakesTheLastTimeItsWordsHoldAndRefusesALaterOne)
{
    for (const char* model : {"quarn1", "quarn2", "quarn3", "glenk1", "glenk2"}) {
        SCOPED_TRACE(model);
        ScriptBench bench(model);
        // Each profile's first instruction is used so the same steps fit every word form.
        bench.controls.instruction = bench.doc->Profile().instructions.front().code;
        // 409.5 seconds is 4095 tenths, the last time accepted; 409.6 gives one error and no line.
        bench.controls.timeText = QStringLiteral("409.5");
        EXPECT_TRUE(bench.doc->InsertAfter(bench.controls).done);
        const int lines = bench.doc->TotalLines();
        bench.controls.timeText = QStringLiteral("409.6");
        EXPECT_FALSE(bench.doc->InsertAfter(bench.controls).done);
        EXPECT_EQ(bench.doc->TotalLines(), lines);
        ASSERT_EQ(bench.messages.errors.size(), 1);
        EXPECT_THAT(bench.messages.errors.at(0).toStdString(), ::testing::HasSubstr("0.0 to 409.5 seconds"));
    }
}

TEST(ScriptDocument, MemoryLeftCountsWordsAgainstTheBoardsMemory)
{
    ScriptBench bench("quarn3", 64);
    for (int i = 0; i < 64; ++i) {
        // Cycling 1 + i % 9 picks LEDs 1 to 9 in turn, and each LED line takes one word of the 64.
        bench.doc->SetLEDStyle(1 + i % 9, LedStyle::Steady, 255);
        ASSERT_TRUE(bench.Insert(SCRIPT_CMD_LED, i).done) << i;
    }
    EXPECT_EQ(bench.doc->MemoryAvailable(), 0);
    EXPECT_FALSE(bench.doc->InsertEnabled());
    // Reaching zero reports the no-memory text once, and the next insert fails without adding a
    // line.
    EXPECT_THAT(bench.messages.errors, ElementsAre(ScriptNoMemoryText()));
    EXPECT_FALSE(bench.Insert(SCRIPT_CMD_LED, 70).done);
    EXPECT_EQ(bench.doc->TotalLines(), 65);

    bench.Previous();
    // Deleting a line frees its word, so inserting is allowed again and the program data's
    // MemoryLeft follows.
    ASSERT_TRUE(bench.Delete().done);
    EXPECT_EQ(bench.doc->MemoryAvailable(), 1);
    EXPECT_TRUE(bench.doc->InsertEnabled());
    EXPECT_EQ(bench.data.ScriptState.MemoryLeft, 1);
}

TEST(ScriptDocument, FixedLineBudgetsOfTheFirstTwoQuarnEditors)
{
    for (const auto& [model, budget] : {std::pair{"quarn1", 60}, std::pair{"quarn2", 95}}) {
        ScriptBench bench(model, 0);  // their budget does not come from the board
        EXPECT_EQ(bench.doc->MemoryAvailable(), budget) << model;
        for (int i = 0; i < budget; ++i)
            ASSERT_TRUE(bench.Insert(model == std::string("quarn1") ? SCRIPT_CMD_WAIT32 : SCRIPT_CMD_WAIT, i).done);
        EXPECT_EQ(bench.doc->MemoryAvailable(), 0) << model;
        EXPECT_THAT(bench.messages.errors, ElementsAre(ScriptNoMemoryText())) << model;
        // Both keep their lines while hidden.
        bench.doc->ShowEditor(0);
        EXPECT_EQ(bench.doc->TotalLines(), budget + 1) << model;
    }
}

TEST(ScriptDocument, ClearScriptStartsAgain)
{
    ScriptBench bench("glenk2");
    bench.doc->SetLEDStyle(4, LedStyle::Steady, 255);
    bench.Insert(SCRIPT_CMD_LED, 10);
    bench.doc->SetLEDStyle(5, LedStyle::Steady, 255);
    // Clearing returns a view that resets every control, puts LED data back to InitLEDData's
    // values and frees all 64 words.
    const ScriptLineView view = bench.doc->ClearScript();
    EXPECT_TRUE(view.resetAll);
    EXPECT_EQ(view.ledsShown, 0x3F);
    EXPECT_EQ(bench.doc->TotalLines(), 1);
    EXPECT_EQ(bench.data.ScriptState.CommandCount, 0);
    EXPECT_EQ(bench.data.ScriptState.LEDChgBits, 0);
    EXPECT_EQ(bench.data.ScriptLEDDataArray[4], InitLEDData(4, 100));
    EXPECT_EQ(bench.doc->MemoryAvailable(), 64);
}
