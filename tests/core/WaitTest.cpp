/*
 * Checks WaitUntil and Waiter, which wait for a condition to hold while the Qt event loop keeps
 * running timers. Each test arms a QTimer that sets a flag or cancels the wait, then checks
 * whether the wait ended as Done, TimedOut or Cancelled. The nested case runs one Waiter inside a
 * timer callback of another.
 */
#include "support/Wait.h"

#include <gmock/gmock.h>

#include <QTimer>

using namespace qz;
using namespace std::chrono_literals;

TEST(Wait, EndsWhenTheConditionHoldsWhileEventsKeepRunning)
{
    bool flag = false;
    // The 1 ms timer can only fire if WaitUntil keeps processing events while it waits, so Done
    // here shows that events run.
    QTimer::singleShot(1, [&flag] { flag = true; });
    EXPECT_EQ(WaitUntil([&flag] { return flag; }, 2000ms), WaitResult::Done);
}

TEST(Wait, EndsByTimeOutWhenNothingHappens)
{
    EXPECT_EQ(WaitUntil([] { return false; }, 10ms), WaitResult::TimedOut);
}

TEST(Wait, ConditionAlreadyTrueReturnsAtOnce)
{
    // The condition is checked before any time runs out, so a true condition gives Done even with
    // a 0 ms limit.
    EXPECT_EQ(WaitUntil([] { return true; }, 0ms), WaitResult::Done);
}

TEST(Wait, CancelEndsTheRunningWait)
{
    Waiter waiter;
    // The waiter is the timer's context object, and its Cancel runs while WaitUntil is still
    // inside its loop.
    QTimer::singleShot(1, &waiter, [&waiter] { waiter.Cancel(); });
    EXPECT_EQ(waiter.WaitUntil([] { return false; }, 5000ms), WaitResult::Cancelled);
    EXPECT_FALSE(waiter.IsWaiting());
}

TEST(Wait, NestedWaitsEachEndOnTheirOwnCondition)
{
    Waiter outer;
    Waiter inner;
    bool outerFlag = false;
    bool innerFlag = false;
    WaitResult innerResult = WaitResult::Cancelled;
    // The inner wait runs inside a callback of the outer wait's loop. outerFlag is set only after
    // the inner wait returns, so the outer result shows that each wait ended on its own condition.
    QTimer::singleShot(1, [&] {
        QTimer::singleShot(1, [&innerFlag] { innerFlag = true; });
        innerResult = inner.WaitUntil([&innerFlag] { return innerFlag; }, 2000ms);
        outerFlag = true;
    });
    EXPECT_EQ(outer.WaitUntil([&outerFlag] { return outerFlag; }, 2000ms), WaitResult::Done);
    EXPECT_EQ(innerResult, WaitResult::Done);
}
