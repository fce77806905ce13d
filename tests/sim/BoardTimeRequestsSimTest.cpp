// Setting and reading the board's clock against simulated boards: the wait
// for the next minute, the payload by model, the bound and cancelling.

#include "ScriptOpsSimFixture.h"
#include "SimTestSupport.h"

#include <QTimer>

namespace qz::test {
namespace {

using ::testing::Contains;

// A PC clock that reads 12:34:56 on Wednesday 18 June 2025 and moves on one
// second at every reading.
struct SteppingClock {
    // Starts at 12:34:56. With step 1 the fifth reading is 12:35:00, the minute that is sent.
    QDateTime now{QDate(2025, 6, 18), QTime(12, 34, 56)};
    int step = 1;
    QDateTime operator()()
    {
        const QDateTime t = now;
        now = now.addSecs(step);
        return t;
    }
};

// One model and the payload its Set Time request must carry.
struct ClockCase {
    const char* name;
    TFixtureType model;
    QByteArray payload;
};

void PrintTo(const ClockCase& c, std::ostream* os)
{
    *os << c.name;
}

class SetBoardTime : public ScriptOpsSim, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(SetBoardTime, WaitsForTheNextMinuteAndSendsItsModelsFields)
{
    const ClockCase& c = GetParam();
    Connect(c.model);
    // The clock is given a stepping reading and a 2 s bound, so the wait ends after a few readings
    // instead of after real seconds.
    BoardTimeRequests clock(Context());
    auto readings = std::make_shared<SteppingClock>();
    clock.SetClock([readings] { return (*readings)(); });
    clock.SetRolloverBound(std::chrono::milliseconds(2000));

    // SetBoardTime returns only after the wait has ended. The frame itself is still polled for in
    // the board's trace.
    EXPECT_EQ(clock.SetBoardTime(), SetTimeResult::Sent);

    ASSERT_TRUE(Waited([this] { return Frames(0xF8).size() == 1; }));
    EXPECT_EQ(Frames(0xF8).first(), Request(0xF8, c.payload));
    EXPECT_EQ(sink.console.first(), QStringLiteral("Waiting for minute rollover"));
}

const ClockCase CLOCK_CASES[] = {
    // seconds, minutes, hours, weekday (Wednesday 3), day, month, year - 2000
    {"GlenkControllerOneGetsTimeAndDate", TFixtureType::ftyGlenk1, Bytes({0, 35, 12, 3, 18, 6, 25})},
    {"QuarnControllerThreeGetsTheTimeOnly", TFixtureType::ftyQuarn3, Bytes({0, 35, 12})},
};

INSTANTIATE_TEST_SUITE_P(Cases, SetBoardTime, ::testing::ValuesIn(CLOCK_CASES),
                         [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

TEST(BoardTimePayload, SundayIsSevenAndTheYearIsCountedFrom2000)
{
    const QDateTime sunday(QDate(2031, 12, 28), QTime(23, 59, 0));
    // Sunday is 7 and 2031 gives 31. Quarn2 gets seven fields and Glenk2 three, so the payload
    // follows the model.
    EXPECT_EQ(BoardTimeRequests::TimePayload(TFixtureType::ftyQuarn2, sunday), Bytes({0, 59, 23, 7, 28, 12, 31}));
    EXPECT_EQ(BoardTimeRequests::TimePayload(TFixtureType::ftyGlenk2, sunday), Bytes({0, 59, 23}));
}

class BoardTimeBounds : public ScriptOpsSim {};

TEST_F(BoardTimeBounds, ClockThatNeverReachesTheMinuteEndsTheWaitAndSendsNothing)
{
    Connect(TFixtureType::ftyGlenk1);
    BoardTimeRequests clock(Context());
    auto readings = std::make_shared<SteppingClock>();
    readings->step = 0;  // stuck at 12:34:56
    clock.SetClock([readings] { return (*readings)(); });
    // The stuck clock never reaches the minute, so this 30 ms bound is what ends the call, with
    // TimedOut.
    clock.SetRolloverBound(std::chrono::milliseconds(30));

    EXPECT_EQ(clock.SetBoardTime(), SetTimeResult::TimedOut);

    // The console reports the early end exactly once.
    EXPECT_EQ(sink.console.filter(QStringLiteral("Set Time ended: the PC clock did not reach")).size(), 1);
    clock.GetBoardTime();  // answered in order: the clock request came first if it was sent at all
    ASSERT_TRUE(Waited([this] { return Frames(0xEA).size() == 1; }));
    EXPECT_TRUE(Frames(0xF8).isEmpty());
}

TEST_F(BoardTimeBounds, CancelledWaitSendsNothingAndASecondSetTimeIsRefusedMeanwhile)
{
    Connect(TFixtureType::ftyQuarn3);
    BoardTimeRequests clock(Context());
    auto readings = std::make_shared<SteppingClock>();
    readings->step = 0;
    clock.SetClock([readings] { return (*readings)(); });
    // Starts as Sent, so the Busy check below shows that the nested call really ran.
    SetTimeResult second = SetTimeResult::Sent;
    // SetBoardTime keeps the event loop running while it waits, so this timer fires inside the
    // outer call. The second call is refused, and then Cancel ends the outer wait.
    QTimer::singleShot(10, &clock, [&clock, &second] {
        second = clock.SetBoardTime();
        clock.Cancel();
    });

    EXPECT_EQ(clock.SetBoardTime(), SetTimeResult::Cancelled);

    EXPECT_EQ(second, SetTimeResult::Busy);
    EXPECT_THAT(sink.console, Contains(QStringLiteral("Set Time cancelled: the time was not sent")));
    // Not busy after a cancel, so a new Set Time may start.
    EXPECT_FALSE(clock.Busy());
}

TEST_F(BoardTimeBounds, PanelClosedDuringTheWaitEndsItWithoutSending)
{
    Connect(TFixtureType::ftyQuarn3);
    QPointer<BoardTimeRequests> clock = new BoardTimeRequests(Context());
    auto readings = std::make_shared<SteppingClock>();
    readings->step = 0;
    clock->SetClock([readings] { return (*readings)(); });
    QTimer::singleShot(20, clock, [clock] { clock->deleteLater(); });

    EXPECT_EQ(clock->SetBoardTime(), SetTimeResult::Cancelled);

    EXPECT_EQ(clock, nullptr);
    // A fresh object sends the Get Time request that serves as the ordering check.
    clock = new BoardTimeRequests(Context());
    clock->GetBoardTime();  // answered in order: a time sent before it would be traced first
    ASSERT_TRUE(Waited([this] { return Frames(0xEA).size() == 1; }));
    EXPECT_TRUE(Frames(0xF8).isEmpty());
    delete clock;
}

TEST_F(BoardTimeBounds, GetTimeAsksTheBoardAndItsAnswerIsShown)
{
    Connect(TFixtureType::ftyGlenk1);
    BoardTimeRequests clock(Context());

    // True means only that the request went out. Both the frame and the board's answer are waited
    // for below.
    EXPECT_TRUE(clock.GetBoardTime());

    ASSERT_TRUE(Waited([this] { return !Frames(0xEA).isEmpty(); }));
    EXPECT_EQ(Frames(0xEA), QList<QByteArray>{Request(0xEA)});
    EXPECT_THAT(sink.console, Contains(QStringLiteral("Get Time request")));
    // The board's answer shows on the console later than the request.
    ASSERT_TRUE(Waited([this] { return !sink.console.filter(QStringLiteral("Device Time-> ")).isEmpty(); }));
}

}  // namespace
}  // namespace qz::test
