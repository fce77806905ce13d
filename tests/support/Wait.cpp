/*
 * Runs a nested QEventLoop until a condition holds, a deadline passes or Cancel() is called,
 * re-testing the condition every 5 ms and on each Wake(). The running loop and condition are kept
 * in members that Cancel() and Wake() read; a nested wait saves and restores the outer wait's, so
 * waits can nest.
 */
#include "support/Wait.h"

#include <QEventLoop>
#include <QTimer>

namespace qz {

namespace {
// How often the condition is re-tested when nobody wakes the wait.
constexpr std::chrono::milliseconds kPollPeriod{5};
}  // namespace

WaitResult Waiter::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    if (done())
        return WaitResult::Done;
    if (timeout.count() <= 0)
        return WaitResult::TimedOut;

    QEventLoop loop;
    // Kept so that an inner wait, once finished, hands Cancel() and Wake() back to the outer wait.
    QEventLoop* outerLoop = loop_;
    const std::function<bool()>* outerDone = done_;
    loop_ = &loop;
    done_ = &done;
    cancelled_ = false;

    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&timedOut, &loop] {
        timedOut = true;
        loop.quit();
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, this, &Waiter::Wake);
    deadline.start(timeout);
    poll.start(kPollPeriod);

    loop.exec(QEventLoop::AllEvents);

    // Read before the reset, which readies the Waiter for the outer wait.
    const bool cancelled = cancelled_;
    loop_ = outerLoop;
    done_ = outerDone;
    cancelled_ = false;
    // The condition wins: met at the deadline or on Cancel, the result is still Done.
    if (done())
        return WaitResult::Done;
    if (cancelled)
        return WaitResult::Cancelled;
    // A loop that quit by neither the deadline nor Cancel(), with the condition false, reports
    // Cancelled.
    return timedOut ? WaitResult::TimedOut : WaitResult::Cancelled;
}

void Waiter::Cancel()
{
    if (loop_ != nullptr) {
        cancelled_ = true;
        loop_->quit();
    }
}

void Waiter::Wake()
{
    if (loop_ != nullptr && done_ != nullptr && (*done_)())
        loop_->quit();
}

WaitResult WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    Waiter waiter;
    return waiter.WaitUntil(done, timeout);
}

}  // namespace qz
