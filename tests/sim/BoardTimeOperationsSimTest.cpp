// Setting and reading the board's clock against simulated boards: the wait
// for the next minute, the payload by model, the bound, cancelling, a board
// that goes away, and the board's answer to "Get Time".

#include "ScriptOpsSimFixture.h"
#include "SimTestSupport.h"
#include "core/scripts/GetTimeOperation.h"
#include "core/scripts/SetTimeOperation.h"

#include <QSignalSpy>
#include <QTimer>

namespace qz::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// A PC clock that reads 12:34:56 on Wednesday 18 June 2025 and moves on one
// second at every reading.
struct SteppingClock {
    // With step 1 the readings run 12:34:56, :57, :58, :59 and then 12:35:00. The first reading
    // leaves four seconds to the minute, which is what the progress checks below expect, and the
    // fifth reading is the time that gets sent.
    QDateTime now{QDate(2025, 6, 18), QTime(12, 34, 56)};
    // A step of 0 holds the clock at 12:34:56, so the minute is never reached and the wait can end
    // only by its bound or by an outside event.
    int step = 1;
    // Returns the current reading before moving on, so the first call gives the start time itself.
    QDateTime operator()()
    {
        const QDateTime t = now;
        now = now.addSecs(step);
        return t;
    }
};

class BoardClockOps : public ScriptOpsSim {
protected:
    std::unique_ptr<SetTimeOperation> SetTime(int step)
    {
        auto op = std::make_unique<SetTimeOperation>(Context());
        // Held by shared_ptr because std::function needs a copyable callable, and every copy of
        // the lambda must share and advance the same clock.
        auto readings = std::make_shared<SteppingClock>();
        readings->step = step;
        // Replaces the PC clock, so the wait runs on these readings instead of real time.
        op->SetClock([readings] { return (*readings)(); });
        return op;
    }
};

// One model and the exact payload the test expects that model's Set Time request to carry.
struct ClockCase {
    const char* name;
    FixtureType model;
    QByteArray payload;
};

// Lets gtest print the case name instead of the raw bytes of the case.
void PrintTo(const ClockCase& c, std::ostream* os)
{
    *os << c.name;
}

class SetBoardTime : public BoardClockOps, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(SetBoardTime, WaitsForTheNextMinuteAndSendsItsModelsFields)
{
    const ClockCase& c = GetParam();
    Connect(c.model);
    auto op = SetTime(1);
    // The stepping clock reaches the minute within a few readings, so this bound only ends a run
    // that never gets there.
    op->SetRolloverBound(std::chrono::milliseconds(2000));
    QSignalSpy progress(op.get(), &Operation::progress);

    const auto result = RunToEnd(*op);

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Succeeded()) << result->message.toStdString();
    EXPECT_EQ(result->message, QStringLiteral("Board time set to 12:35:00"));
    // The frame is polled for, since the board's trace may record it only after the result is in.
    ASSERT_TRUE(Waited([this] { return Frames(0xF8).size() == 1; }));
    EXPECT_EQ(Frames(0xF8).first(), Request(0xF8, c.payload));
    EXPECT_EQ(sink.console.first(), QStringLiteral("Waiting for minute rollover"));
    EXPECT_THAT(sink.status, Contains(QStringLiteral("-1|Board time set to 12:35:00")));
    // Seconds waited of the four to go, ending with all of them.
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first(), (QList<QVariant>{0, 4}));
    EXPECT_EQ(progress.last(), (QList<QVariant>{4, 4}));
}

const ClockCase CLOCK_CASES[] = {
    // seconds, minutes, hours, weekday (Wednesday 3), day, month, year - 2000
    {"GlenkControllerOneGetsTimeAndDate", FixtureType::Glenk1, Bytes({0, 35, 12, 3, 18, 6, 25})},
    {"QuarnControllerThreeGetsTheTimeOnly", FixtureType::Quarn3, Bytes({0, 35, 12})},
};

// Names each instance after its case, as in
// Cases/SetBoardTime.QuarnControllerThreeGetsTheTimeOnly.
INSTANTIATE_TEST_SUITE_P(Cases, SetBoardTime, ::testing::ValuesIn(CLOCK_CASES),
                         [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

TEST(BoardTimePayload, SundayIsSevenAndTheYearIsCountedFrom2000)
{
    // 28 December 2031 is a Sunday and is encoded as 7, as Qt's dayOfWeek gives it. 2031 gives 31.
    // Quarn2 gets seven bytes and Glenk2 only three, so the field count follows the model, not the
    // brand.
    const QDateTime sunday(QDate(2031, 12, 28), QTime(23, 59, 0));
    EXPECT_EQ(SetTimeOperation::TimePayload(FixtureType::Quarn2, sunday), Bytes({0, 59, 23, 7, 28, 12, 31}));
    EXPECT_EQ(SetTimeOperation::TimePayload(FixtureType::Glenk2, sunday), Bytes({0, 59, 23}));
}

// How a "Set Time" wait ends without sending: its bound, Cancel, the window
// closing (the board still there), the board going away.
struct EndCase {
    const char* name;
    FixtureType model;
    // Run by a timer 20 ms after the start. A null value leaves the bound as the only way out.
    std::function<void(ScriptOpsSim&, SetTimeOperation&, SimBoard&)> during;  // 20 ms into the wait
    OperationResult::Outcome outcome;
    const char* message;
};

void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

class SetBoardTimeEnds : public BoardClockOps, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SetBoardTimeEnds, WithoutSendingAndSaysWhy)
{
    const EndCase& c = GetParam();
    SimBoard* sim = Connect(c.model);
    auto op = SetTime(0);  // stuck at 12:34:56
    // When there is an event, the 5 s bound is far longer than the 20 ms delay, so the event ends
    // the wait first. Without one, the 30 ms bound ends it and shows as "0.03 s" in the message.
    op->SetRolloverBound(std::chrono::milliseconds(c.during ? 5000 : 30));
    if (c.during)
        QTimer::singleShot(20, op.get(), [this, &c, &op, sim] { c.during(*this, *op, *sim); });

    const auto result = RunToEnd(*op);

    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->outcome, c.outcome);
    EXPECT_THAT(result->message.toStdString(), HasSubstr(c.message));
    if (sim->IsAttached()) {
        // Answered in order: a time sent before this request would be traced first.
        board.SendToBoard(CMD_GET_TIME, {0});
        ASSERT_TRUE(Waited([this] { return Frames(0xEA).size() == 1; }));
    } else {
        // A detached board cannot answer a request, so a short pause gives any stray frame time to
        // appear in the trace.
        QTest::qWait(20);
    }
    // Every case must end with no Set Time frame at all.
    EXPECT_TRUE(Frames(0xF8).isEmpty());
}

// The serial case's message names the port and the unplug reason. The USB case only says the board
// was unplugged.
const EndCase END_CASES[] = {
    {"ClockNeverReachesTheMinute", FixtureType::Glenk1, nullptr, OperationResult::Outcome::Failed,
     "Set Time failed: the PC clock did not reach the next minute within 0.03 s; the time was not sent."},
    {"Cancelled", FixtureType::Quarn3, [](ScriptOpsSim&, SetTimeOperation& op, SimBoard&) { op.Cancel(); },
     OperationResult::Outcome::Cancelled, "Set Time cancelled during waiting for the next minute."},
    {"PanelClosed", FixtureType::Quarn3,
     [](ScriptOpsSim&, SetTimeOperation& op, SimBoard&) { op.EndForClosedWindow(); },
     OperationResult::Outcome::Cancelled, "Set Time cancelled"},
    {"SerialPortLost", FixtureType::Quarn3, [](ScriptOpsSim&, SetTimeOperation&, SimBoard& sim) { sim.Unplug(); },
     OperationResult::Outcome::Failed,
     "Set Time failed: the serial port was lost (SIM:quarn3: the device was unplugged)."},
    {"UsbUnplugged", FixtureType::Quarn2, [](ScriptOpsSim&, SetTimeOperation&, SimBoard& sim) { sim.Unplug(); },
     OperationResult::Outcome::Failed, "Set Time failed: the board was unplugged."},
};

INSTANTIATE_TEST_SUITE_P(Cases, SetBoardTimeEnds, ::testing::ValuesIn(END_CASES),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(BoardClockOps, GetTimeNamesTheBoardsTimeAndDate)
{
    // The simulated board's clock is fixed, so the time in the reply is known. The date part is
    // checked only by its label.
    Connect(FixtureType::Glenk1,
            [](SimConfig& c) { c.clock = [] { return QDateTime(QDate(2025, 6, 18), QTime(7, 5, 9)); }; });
    GetTimeOperation op(Context());

    const auto result = RunToEnd(op);

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Succeeded()) << result->message.toStdString();
    EXPECT_THAT(result->message.toStdString(), HasSubstr("Board time: 07:05:09, date: "));
    // Exactly one Get Time request, with no payload.
    EXPECT_EQ(Frames(0xEA), QList<QByteArray>{Request(0xEA)});
    EXPECT_THAT(sink.console, Contains(QStringLiteral("Get Time request")));
    EXPECT_FALSE(sink.console.filter(QStringLiteral("Device Time-> ")).isEmpty());
    EXPECT_THAT(sink.status, Contains(QStringLiteral("-1|") + result->message));
}

TEST_F(BoardClockOps, GetTimeWithoutAnAnswerFailsAtItsBoundAndALateAnswerChangesNothing)
{
    Connect(FixtureType::Quarn3, [](SimConfig& c) {
        // Delaying the reply by 80 ms, well past the 30 ms reply bound, makes the operation fail
        // before the answer comes.
        c.faults.delayReply = 6;  // after the five of the handshake
        c.faults.delayReplyMs = 80;
    });
    GetTimeOperation op(Context());
    op.SetReplyBound(std::chrono::milliseconds(30));

    const auto result = RunToEnd(op);

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Failed());
    EXPECT_EQ(result->message, QStringLiteral("Get Time failed: the board did not send its time within 0.03 s."));
    // Waits until the late reply has been counted, then checks that it left the failed result as
    // it was.
    ASSERT_TRUE(Waited([this] { return flags.TimeReplyCount == 1; }));
    EXPECT_EQ(op.Result().outcome, OperationResult::Outcome::Failed);
}

}  // namespace
}  // namespace qz::test
