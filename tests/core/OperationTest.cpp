/*
 * Tests the Operation base class through StepOperation, whose OnStart runs a step supplied by the
 * test and which makes the protected step helpers public. A result is decided inside a step but
 * only announced by the finished signal on a later event-loop turn, and RunToEnd drives the loop
 * until that result arrives. The tests cover single results, bounded waits, Cancel and Abort,
 * deletion at any point, and child operations whose result and progress pass to the parent.
 */
#include "core/common/Operation.h"
#include "support/RunOperation.h"

#include <gmock/gmock.h>

#include <QSignalSpy>

using namespace qz;
using namespace qz::test;
using namespace std::chrono_literals;

namespace {

// A scripted operation: each test gives the first step.
class StepOperation : public Operation {
public:
    // The name given here appears in the cancellation message, as in "Job cancelled during erase."
    explicit StepOperation(std::function<void(StepOperation&)> first, QObject* parent = nullptr)
        : Operation(QStringLiteral("Job"), parent), first_(std::move(first))
    {
    }
    std::function<void()> onStop;
    // Counts OnStop calls, letting tests check that stopping happens exactly once.
    int stops = 0;

    using Operation::After;
    using Operation::Defer;
    using Operation::Fail;
    using Operation::ReportProgress;
    using Operation::RunChild;
    using Operation::SetPhase;
    using Operation::Succeed;
    using Operation::WaitFor;

protected:
    void OnStart() override { first_(*this); }
    void OnStop() override
    {
        ++stops;
        if (onStop)
            onStop();
    }

private:
    std::function<void(StepOperation&)> first_;
};

}  // namespace

TEST(Operation, AnnouncesExactlyOneResultFromTheEventLoop)
{
    StepOperation op([](StepOperation& self) {
        // Only the first decision counts, so the later Fail is ignored and the message stays
        // "done".
        self.Succeed(QStringLiteral("done"));
        self.Fail(QStringLiteral("too late"));
    });
    QSignalSpy finished(&op, &Operation::finished);
    ASSERT_TRUE(op.Start());
    // Decided inside the step, announced only on the next turn.
    EXPECT_TRUE(op.IsFinished());
    EXPECT_EQ(finished.count(), 0);
    const auto result = RunToEnd(op);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Succeeded());
    EXPECT_EQ(result->message, QStringLiteral("done"));
    EXPECT_EQ(finished.count(), 1);
    // A finished operation cannot be started again.
    EXPECT_FALSE(op.Start());
}

TEST(Operation, WaitEndsWhenWokenOrByItsBoundWithTheReason)
{
    bool flag = false;
    StepOperation woken([&flag](StepOperation& self) {
        self.SetPhase(QStringLiteral("answer"));
        // The flag turns true after about 1 ms, well inside the 5000 ms bound, so the continuation
        // succeeds and the result keeps the phase set just before.
        self.WaitFor([&flag] { return flag; }, 5000ms, [&self] { self.Succeed(); }, QStringLiteral("no answer"));
    });
    QTimer::singleShot(1, &woken, [&flag] { flag = true; });
    const auto ok = RunToEnd(woken);
    ASSERT_TRUE(ok.has_value());
    EXPECT_TRUE(ok->Succeeded());
    EXPECT_EQ(ok->phase, QStringLiteral("answer"));

    StepOperation silent([](StepOperation& self) {
        // The predicate never holds, so after 5 ms the failure message is built from the reason as
        // "Time-out: the board did not answer within 5 ms."
        self.WaitFor([] { return false; }, 5ms, [&self] { self.Succeed(); },
                     QStringLiteral("the board did not answer"));
    });
    const auto timedOut = RunToEnd(silent);
    ASSERT_TRUE(timedOut.has_value());
    EXPECT_TRUE(timedOut->Failed());
    EXPECT_EQ(timedOut->message, QStringLiteral("Time-out: the board did not answer within 5 ms."));
}

TEST(Operation, CancelStopsPendingStepsAndSaysWhere)
{
    int laterSteps = 0;
    StepOperation op([&laterSteps](StepOperation& self) {
        self.SetPhase(QStringLiteral("erase"));
        // One step of each kind is queued: timed, deferred and waiting. Even the wait whose
        // predicate already holds has not run its continuation when Cancel comes, so all three
        // must be dropped.
        self.After(1ms, [&laterSteps] { ++laterSteps; });
        self.Defer([&laterSteps] { ++laterSteps; });
        self.WaitFor([] { return true; }, 1000ms, [&laterSteps] { ++laterSteps; }, QStringLiteral("x"));
    });
    op.Start();
    op.Cancel();
    // A second Cancel changes nothing, which is why OnStop is counted only once.
    op.Cancel();
    const auto result = RunToEnd(op);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Cancelled());
    EXPECT_EQ(result->message, QStringLiteral("Job cancelled during erase."));
    EXPECT_EQ(op.stops, 1);
    QTest::qWait(5);
    EXPECT_EQ(laterSteps, 0);
}

TEST(Operation, AbortEndsWithTheReasonAsAFailure)
{
    StepOperation op(
        [](StepOperation& self) { self.WaitFor([] { return false; }, 5000ms, [] {}, QStringLiteral("x")); });
    op.Start();
    // Abort ends the operation as a failure whose message is exactly the text given.
    op.Abort(QStringLiteral("The board was unplugged."));
    const auto result = RunToEnd(op);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Failed());
    EXPECT_EQ(result->message, QStringLiteral("The board was unplugged."));
}

TEST(Operation, DestroyedWhileRunningNeverRunsAStepOrAnnouncesAResult)
{
    int steps = 0;
    bool announced = false;
    auto* op = new StepOperation([&steps](StepOperation& self) {
        self.After(1ms, [&steps] { ++steps; });
        self.WaitFor([] { return true; }, 1000ms, [&steps] { ++steps; }, QStringLiteral("x"));
    });
    QObject::connect(op, &Operation::finished, [&announced] { announced = true; });
    op->Start();
    // Deleting the operation with steps still pending must drop them and the announcement alike.
    delete op;
    QTest::qWait(10);
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(announced);

    // Finished but not yet announced: the announcement is dropped too.
    auto* done = new StepOperation([](StepOperation& self) { self.Succeed(); });
    QObject::connect(done, &Operation::finished, [&announced] { announced = true; });
    done->Start();
    delete done;
    QTest::qWait(1);
    EXPECT_FALSE(announced);
}

TEST(Operation, ObserverMayDeleteTheOperationWhenItFinishes)
{
    auto* op = new StepOperation([](StepOperation& self) { self.Succeed(); });
    bool seen = false;
    QObject::connect(op, &Operation::finished, [op, &seen] {
        seen = true;
        delete op;  // allowed: the announcement runs on the event loop
    });
    op->Start();
    // Waits up to 1000 ms for the queued announcement, during which the handler deletes the
    // operation.
    EXPECT_TRUE(QTest::qWaitFor([&seen] { return seen; }, 1000));
    EXPECT_TRUE(seen);
}

TEST(Operation, ChildStepsPassTheirResultAndProgressAndAreCancelledWithTheParent)
{
    QList<qint64> progress;
    StepOperation parent([](StepOperation& self) {
        auto* child = new StepOperation([](StepOperation& c) {
            c.ReportProgress(1, 2);
            c.Fail(QStringLiteral("child failed"));
        });
        // The parent's continuation gets the child's result, and the child's progress report
        // reaches the parent's progress signal.
        self.RunChild(child, [&self](const OperationResult& r) { self.Fail(QStringLiteral("parent: ") + r.message); });
    });
    QObject::connect(&parent, &Operation::progress, [&progress](qint64 done, qint64) { progress << done; });
    const auto result = RunToEnd(parent);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->message, QStringLiteral("parent: child failed"));
    EXPECT_EQ(progress, QList<qint64>{1});

    StepOperation* child = nullptr;
    bool parentContinued = false;
    StepOperation cancelled([&child, &parentContinued](StepOperation& self) {
        child = new StepOperation(
            [](StepOperation& c) { c.WaitFor([] { return false; }, 5000ms, [] {}, QStringLiteral("x")); });
        self.RunChild(child, [&parentContinued](const OperationResult&) { parentContinued = true; });
    });
    cancelled.Start();
    ASSERT_NE(child, nullptr);
    // Cancelling the parent stops the running child at once, before any event-loop turn, and the
    // parent's continuation never runs.
    cancelled.Cancel();
    EXPECT_TRUE(child->IsFinished());
    EXPECT_EQ(child->stops, 1);
    const auto end = RunToEnd(cancelled);
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(end->Cancelled());
    QTest::qWait(1);
    EXPECT_FALSE(parentContinued);
}
