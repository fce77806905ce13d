// The timeline of a script: which lane does what from when to when, for the
// lines as each model's editor makes them.
#include "support/ScriptBench.h"
#include "support/ScriptLineValues.h"

#include "core/scripts/ScriptTimeline.h"

#include <gmock/gmock.h>

using namespace qz;
using qz::test::ScriptBench;
using qz::test::WordLine;
using ::testing::ElementsAre;
using ::testing::FieldsAre;

namespace {

// Copies the document's lines and builds the timeline with the document's own profile, as the
// editor would.
ScriptTimeline TimelineOf(const ScriptBench& bench)
{
    const std::vector<ScriptLineInfo> lines = bench.doc->Lines();
    return ScriptTimeline::Build(lines, bench.doc->Profile());
}

// Linear search by LED number. For a missing LED it records a failure and returns a static empty
// lane, so callers can still read `.spans` (empty) without crashing.
const TimelineLedLane& LedLane(const ScriptTimeline& t, int led)
{
    for (const TimelineLedLane& lane : t.LedLanes()) {
        if (lane.led == led)
            return lane;
    }
    static const TimelineLedLane none;
    ADD_FAILURE() << "no lane for LED " << led;
    return none;
}

// Keeps the order Build gives the lanes, so ElementsAre also checks that order.
QList<int> LedNumbers(const ScriptTimeline& t)
{
    QList<int> out;
    for (const TimelineLedLane& lane : t.LedLanes())
        out << lane.led;
    return out;
}

}  // namespace

// Quarn Controller III, 40-bit: LEDs one word each, two motors, sensor
// waits, "Restart Script".
TEST(ScriptTimeline, FortyBitLinesMakeLedAndMotorSpansWaitsAndARestart)
{
    ScriptBench bench("quarn3");
    bench.doc->SetLEDStyle(1, LedStyle::Steady, 255);
    ASSERT_TRUE(bench.Insert(SCRIPT_CMD_LED, 0).done);  // line 1
    bench.controls.motors[0] = {MotorDirection::Forward, 127, true, 2};
    bench.controls.motors[1] = {MotorDirection::Reverse, 255, false, 0};
    ASSERT_TRUE(bench.Insert(SCRIPT_CMD_MOTOR, 10).done);  // line 2
    bench.controls.waitEvent = 2;
    ASSERT_TRUE(bench.Insert(SCRIPT_CMD_WAIT, 20).done);  // line 3
    bench.doc->SetLEDStyle(1, LedStyle::Pulse1, 127);
    std::array<bool, 4> features{true, false, false, false};
    bench.doc->ApplyFeatures(2, features, 0);
    bench.doc->SetLEDStyle(2, LedStyle::Burst2, 51);
    ASSERT_TRUE(bench.Insert(SCRIPT_CMD_LED, 30).done);  // line 4: LEDs 1 and 2
    ASSERT_TRUE(bench.Insert(SCRIPT_CMD_RESTART, 50).done);

    const ScriptTimeline t = TimelineOf(bench);
    // There is one lane per LED of the board, 1 to 10, even though only LEDs 1 and 2 are ever set.
    EXPECT_THAT(LedNumbers(t), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
    ASSERT_EQ(t.MotorLanes().size(), 2u);
    EXPECT_THAT(LedLane(t, 1).spans, ElementsAre(FieldsAre(0, 30, 1, 1, 255, 0), FieldsAre(30, 50, 4, 4, 127, 0)));
    EXPECT_THAT(LedLane(t, 2).spans, ElementsAre(FieldsAre(30, 50, 4, 5, 51, 1)));
    EXPECT_TRUE(LedLane(t, 3).spans.empty());
    EXPECT_THAT(t.MotorLanes()[0].spans, ElementsAre(FieldsAre(10, 50, 2, 1, 127, true, 2)));
    EXPECT_THAT(t.MotorLanes()[1].spans, ElementsAre(FieldsAre(10, 50, 2, 2, 255, false, 0)));
    ASSERT_EQ(t.Waits().size(), 1u);
    EXPECT_THAT(t.Waits()[0], FieldsAre(TimelineMarkKind::Wait, 20, 3, 2));
    ASSERT_TRUE(t.End());
    EXPECT_THAT(*t.End(), FieldsAre(TimelineMarkKind::Restart, 50, 5, 0));
    EXPECT_EQ(t.Duration(), 50);
    EXPECT_FALSE(t.OpenEnd());
    EXPECT_EQ(WaitEventName(2, t.Form()), QStringLiteral("Sensor #2"));
}

// Glenk Controller I, 64-bit: two LEDs a word, no motors, the locked LED 10
// has no lane, "Stop Script".
TEST(ScriptTimeline, SixtyFourBitLinesPackLedsButEachLedHasItsLane)
{
    ScriptBench bench("glenk1");
    bench.doc->SetLEDStyle(2, LedStyle::Cycle1, 200);
    bench.doc->SetLEDStyle(5, LedStyle::Rgbw, 0);
    bench.doc->SetLEDStyle(11, LedStyle::Steady, 10);
    ASSERT_TRUE(bench.Insert(SCRIPT_CMD_LED, 12).done);
    bench.controls.waitEvent = 4;
    ASSERT_TRUE(bench.Insert(SCRIPT_CMD_WAIT, 15).done);
    bench.doc->SetLEDStyle(5, LedStyle::Off, 0);
    ASSERT_TRUE(bench.Insert(SCRIPT_CMD_LED, 20).done);
    ASSERT_TRUE(bench.Insert(SCRIPT_CMD_STOP, 40).done);

    const ScriptTimeline t = TimelineOf(bench);
    // There are lanes 1 to 9 and 11 to 15, so the locked LED 10 is the only number missing.
    EXPECT_THAT(LedNumbers(t), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15));
    EXPECT_TRUE(t.MotorLanes().empty());
    EXPECT_THAT(LedLane(t, 2).spans, ElementsAre(FieldsAre(12, 40, 1, 3, 200, 0)));
    EXPECT_THAT(LedLane(t, 5).spans, ElementsAre(FieldsAre(12, 20, 1, 8, 0, 0), FieldsAre(20, 40, 3, 0, 0, 0)));
    EXPECT_THAT(LedLane(t, 11).spans, ElementsAre(FieldsAre(12, 40, 1, 1, 10, 0)));
    ASSERT_EQ(t.Waits().size(), 1u);
    EXPECT_EQ(WaitEventName(t.Waits()[0].waitEvent, t.Form()), QStringLiteral("Sensor #4"));
    ASSERT_TRUE(t.End());
    EXPECT_EQ(t.End()->kind, TimelineMarkKind::Stop);
    EXPECT_EQ(t.Duration(), 40);
    // Style number 8 is the one the timeline classes as an RGBW LED.
    EXPECT_EQ(LedKindOf(8), LedKind::Rgbw);
}

// Quarn Controller I, 32-bit: one motor/LED line sets all four motors and
// LEDs; its wait list starts with the lights.
TEST(ScriptTimeline, ThirtyTwoBitMotorLedLinesSetEveryMotorAndLed)
{
    ScriptBench bench("quarn1");
    bench.doc->SetLEDStyle(2, LedStyle::Cycle1, 100);
    bench.controls.motors[0] = {MotorDirection::Reverse, 255, false, 0};
    // A single MOTOR_LED line sets all four LEDs and all four motors at once, so each lane gets
    // exactly one span from 10 to the stop at 30.
    ASSERT_TRUE(bench.Insert(SCRIPT_CMD_MOTOR_LED, 10).done);
    bench.controls.waitEvent = 5;
    ASSERT_TRUE(bench.Insert(SCRIPT_CMD_WAIT32, 25).done);
    ASSERT_TRUE(bench.Insert(SCRIPT_CMD_STOP, 30).done);

    const ScriptTimeline t = TimelineOf(bench);
    EXPECT_THAT(LedNumbers(t), ElementsAre(1, 2, 3, 4));
    ASSERT_EQ(t.MotorLanes().size(), 4u);
    for (const TimelineLedLane& lane : t.LedLanes())
        EXPECT_EQ(lane.spans.size(), 1u) << lane.led;
    EXPECT_EQ(LedLane(t, 2).spans[0].style, 3);
    // LED 1 was never styled, so its span carries style 0. Motor 4's state is likewise 0.
    EXPECT_EQ(LedLane(t, 1).spans[0].style, 0);
    EXPECT_THAT(t.MotorLanes()[0].spans, ElementsAre(FieldsAre(10, 30, 1, 2, 255, false, 0)));
    EXPECT_EQ(t.MotorLanes()[3].spans[0].state, 0);
    EXPECT_EQ(LedStyleName(3, t.Form()), QStringLiteral("Cycle"));
    ASSERT_EQ(t.Waits().size(), 1u);
    // Wait event 5 is named "Sensor #2" here, because in this form the event list begins with the
    // lights. Event 1 is the blue LED.
    EXPECT_EQ(WaitEventName(t.Waits()[0].waitEvent, t.Form()), QStringLiteral("Sensor #2"));
    EXPECT_EQ(WaitEventName(1, t.Form()), QStringLiteral("Blue LED"));
}

// Quarn Controller II: its words carry brightness only, and four motors.
TEST(ScriptTimeline, QuarnControllerTwoLedsShowALevelNotAStyle)
{
    ScriptBench bench("quarn2");
    bench.doc->SetLEDBrightness(6, 0x60);
    ASSERT_TRUE(bench.Insert(SCRIPT_CMD_LED, 5).done);
    bench.controls.motors[2] = {MotorDirection::Forward, 0x80, false, 0};
    ASSERT_TRUE(bench.Insert(SCRIPT_CMD_MOTOR, 10).done);

    const ScriptTimeline t = TimelineOf(bench);
    // Quarn Controller II words carry no style, so StylesKnown is false. LedKindOf then classes
    // every span as a level, whatever its style field holds.
    EXPECT_FALSE(t.StylesKnown());
    EXPECT_EQ(t.MotorLanes().size(), 4u);
    ASSERT_EQ(LedLane(t, 6).spans.size(), 1u);
    EXPECT_EQ(LedLane(t, 6).spans[0].brightness, 0x60);
    EXPECT_EQ(LedKindOf(LedLane(t, 6).spans[0].style, t.StylesKnown()), LedKind::Level);
    // With no end line, the last span ends at the last running line's time, so it runs from 10 to
    // 10.
    EXPECT_THAT(t.MotorLanes()[2].spans, ElementsAre(FieldsAre(10, 10, 2, 1, 0x80, false, 0)));
    // No end line: the last settings stay, and the untouched working line
    // (no word) is not part of the script.
    EXPECT_TRUE(t.OpenEnd());
    EXPECT_EQ(t.Duration(), 10);
    EXPECT_FALSE(t.Line(t.LineCount()).Runs());
}

TEST(ScriptTimeline, ALineWhoseTimeHasPassedRunsAtOnce)
{
    const std::vector<ScriptLineInfo> lines = {
        WordLine(SCRIPT_CMD_LED, 50, {{1, 1, 255, 0}}),
        WordLine(SCRIPT_CMD_LED, 20, {{1, 4, 100, 0}}),  // stamped earlier than line 1
        WordLine(SCRIPT_CMD_WAIT, 30, {}, {}, 1),        // also passed: runs at 5.0 s
        WordLine(SCRIPT_CMD_STOP, 80),
    };
    // Lines run in order. A line stamped earlier than the one before it runs at that earlier
    // line's time and is marked Late, keeping its stamped time.
    const ScriptTimeline t = ScriptTimeline::Build(lines, *ScriptProfileByName(QStringLiteral("quarn3")));
    EXPECT_FALSE(t.Line(1).Late());
    EXPECT_TRUE(t.Line(2).Late());
    EXPECT_EQ(t.Line(2).time, 50);
    EXPECT_EQ(t.Line(2).stamped, 20);
    EXPECT_EQ(t.Waits()[0].time, 50);
    // Two lines at one moment: the first's span lasts no time, the second's
    // holds; the span found there is the second's.
    const std::vector<TimelineLedSpan>& spans = LedLane(t, 1).spans;
    EXPECT_THAT(spans, ElementsAre(FieldsAre(50, 50, 1, 1, 255, 0), FieldsAre(50, 80, 2, 4, 100, 0)));
    // At time 50 both spans match. At returns index 1, the span that holds, not the zero-length
    // one before it.
    EXPECT_EQ(ScriptTimeline::At(spans, 50), 1u);
}

TEST(ScriptTimeline, NothingAfterTheFirstEndLineAndNoWordlessLineRuns)
{
    ScriptLineInfo wordless = WordLine(SCRIPT_CMD_LED, 10, {{2, 1, 255, 0}});
    wordless.words.clear();
    const std::vector<ScriptLineInfo> lines = {
        WordLine(SCRIPT_CMD_LED, 0, {{1, 1, 255, 0}}),
        wordless,
        WordLine(SCRIPT_CMD_EMPTY, 30),  // an end code as a stop does
        WordLine(SCRIPT_CMD_LED, 40, {{1, 0, 0, 0}}),
        WordLine(SCRIPT_CMD_RESTART, 60),
    };
    const ScriptTimeline t = ScriptTimeline::Build(lines, *ScriptProfileByName(QStringLiteral("glenk2")));
    // The glenk2 profile gives six LED lanes.
    EXPECT_EQ(t.LedLanes().size(), 6u);
    EXPECT_THAT(LedLane(t, 1).spans, ElementsAre(FieldsAre(0, 30, 1, 1, 255, 0)));
    EXPECT_TRUE(LedLane(t, 2).spans.empty());
    ASSERT_TRUE(t.End());
    EXPECT_THAT(*t.End(), FieldsAre(TimelineMarkKind::Stop, 30, 3, 0));
    EXPECT_EQ(t.Duration(), 30);
    EXPECT_THAT(
        (std::vector<bool>{t.Line(1).Runs(), t.Line(2).Runs(), t.Line(3).Runs(), t.Line(4).Runs(), t.Line(5).Runs()}),
        ElementsAre(true, false, true, false, false));
    // LEDs and motors the board does not have are passed over.
    const std::vector<ScriptLineInfo> strange = {WordLine(SCRIPT_CMD_LED, 0, {{0, 1, 1, 0}, {16, 1, 1, 0}}),
                                                 WordLine(SCRIPT_CMD_MOTOR, 0, {}, {{3, 1, 1, false, 0}})};
    const ScriptTimeline odd = ScriptTimeline::Build(strange, *ScriptProfileByName(QStringLiteral("quarn3")));
    for (const TimelineLedLane& lane : odd.LedLanes())
        EXPECT_TRUE(lane.spans.empty()) << lane.led;
    for (const TimelineMotorLane& lane : odd.MotorLanes())
        EXPECT_TRUE(lane.spans.empty()) << lane.motor;
}

TEST(ScriptTimeline, VisibleSpansAndTheSpanAtATimeAreFoundBySearch)
{
    // Spans 0-10, 10-10 (no time), 10-25, 25-40.
    const std::vector<TimelineLedSpan> spans = {{0, 10, 1}, {10, 10, 2}, {10, 25, 3}, {25, 40, 4}};
    // Visible returns a half-open index range [first, last) of the spans that touch the window,
    // counting both ends of each span.
    const struct {
        int from, to;
        std::size_t first, last;
    } windows[] = {
        {0, 40, 0, 4}, {11, 24, 2, 3}, {10, 10, 0, 3}, {26, 30, 3, 4}, {41, 50, 4, 4}, {-5, -1, 0, 0},
    };
    for (const auto& w : windows) {
        const auto [first, last] = ScriptTimeline::Visible(spans, w.from, w.to);
        EXPECT_EQ(first, w.first) << w.from << "-" << w.to;
        EXPECT_EQ(last, w.last) << w.from << "-" << w.to;
    }
    // At returns the index of the span holding a time, or the span count (4 here) when none does.
    // At 10 it gives 2, skipping the zero-length span 1. At 40 it still gives 3, because a span's
    // end counts. At 41 and at -1 it gives 4.
    const struct {
        int time;
        std::size_t at;
    } points[] = {{-1, 4}, {0, 0}, {9, 0}, {10, 2}, {24, 2}, {25, 3}, {40, 3}, {41, 4}};
    for (const auto& p : points)
        EXPECT_EQ(ScriptTimeline::At(spans, p.time), p.at) << p.time;
    // An empty list gives 0, which is its size.
    EXPECT_EQ(ScriptTimeline::At(std::vector<TimelineLedSpan>{}, 0), 0u);
}
