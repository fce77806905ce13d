/*
 * Runs one asynchronous job as a state machine, Idle to Running to Finished, driven only by
 * signals and timers. Start calls the subclass's OnStart; later steps chain through WaitFor,
 * After, Defer and RunChild, and each is guarded so that it runs only while the operation is
 * Running. The single pending wait lives in condition_, next_ and onTimeout_; Wake, the recheck
 * timer and the deadline timer test it, and EndWait clears it before any continuation runs. Finish
 * records the result once and announces it on a later turn. Cancel and Abort go through Stop,
 * which also stops a running child.
 */
#include "core/common/Operation.h"

namespace qz {

QString OutcomeName(OperationResult::Outcome outcome)
{
    switch (outcome) {
    case OperationResult::Outcome::Succeeded: return QStringLiteral("succeeded");
    case OperationResult::Outcome::Failed: return QStringLiteral("failed");
    case OperationResult::Outcome::Cancelled: return QStringLiteral("cancelled");
    }
    // Reached only for a value outside the enum, which gets an empty name.
    return QString();
}

Operation::Operation(QString name, QObject* parent) : QObject(parent), name_(std::move(name))
{
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        // If no wait is pending, the wait has already ended and there is nothing to do.
        if (!condition_)
            return;
        // The condition is tested once more at the deadline, so a condition that came true since
        // the last recheck still succeeds instead of timing out.
        if (condition_()) {
            Wake();
            return;
        }
        // The handler is moved out before EndWait clears it and called afterwards, so it may start
        // a new wait or finish the operation.
        const std::function<void()> onTimeout = std::move(onTimeout_);
        EndWait();
        if (onTimeout)
            onTimeout();
    });
    recheck_.setInterval(kRecheckPeriod);
    // The safety-net recheck runs every kRecheckPeriod (20 ms) while a wait is pending.
    connect(&recheck_, &QTimer::timeout, this, &Operation::Wake);
}

Operation::~Operation() = default;

bool Operation::Start()
{
    // A second Start, or a Start after finishing, is refused.
    if (state_ != State::Idle)
        return false;
    state_ = State::Running;
    emit started();
    OnStart();
    return true;
}

void Operation::Cancel()
{
    // The message names the phase when one is set, for example "Upgrade cancelled during Erase.".
    Stop(OperationResult::Outcome::Cancelled,
         phase_.isEmpty() ? tr("%1 cancelled.").arg(name_) : tr("%1 cancelled during %2.").arg(name_, phase_));
}

void Operation::Abort(const QString& reason)
{
    Stop(OperationResult::Outcome::Failed, reason);
}

void Operation::Stop(OperationResult::Outcome outcome, const QString& message)
{
    // Only a running operation can be stopped, so a second Cancel or Abort does nothing.
    if (state_ != State::Running)
        return;
    EndWait();
    // The child gets the same outcome and message before this operation's OnStop runs. If OnStop
    // itself decides a result, that result stands, because Finish only counts while the state is
    // Running.
    if (child_ != nullptr)
        child_->Stop(outcome, message);
    OnStop();
    Finish(outcome, message);
}

void Operation::SetPhase(const QString& phase)
{
    // Setting the phase to the one already set emits nothing.
    if (state_ != State::Running || phase == phase_)
        return;
    phase_ = phase;
    emit phaseChanged(phase_);
}

void Operation::ReportProgress(qint64 done, qint64 total)
{
    if (state_ == State::Running)
        emit progress(done, total);
}

void Operation::Succeed(const QString& message)
{
    Finish(OperationResult::Outcome::Succeeded, message);
}

void Operation::Fail(const QString& message)
{
    Finish(OperationResult::Outcome::Failed, message);
}

void Operation::Finish(OperationResult::Outcome outcome, const QString& message)
{
    if (state_ != State::Running)
        return;
    // The state changes first, so any later Succeed, Fail or Stop returns at once.
    state_ = State::Finished;
    EndWait();
    result_.outcome = outcome;
    result_.message = message;
    result_.phase = phase_;
    // Announced from the event loop, so no observer runs inside the step
    // that decided the result.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Announced() is already true when observers receive the signal.
            announced_ = true;
            emit finished(result_);
        },
        Qt::QueuedConnection);
}

void Operation::WaitFor(std::function<bool()> condition, std::chrono::milliseconds bound, std::function<void()> next,
                        std::function<void()> onTimeout)
{
    if (state_ != State::Running)
        return;
    // Any earlier wait is dropped first, so only one wait is ever pending.
    EndWait();
    condition_ = std::move(condition);
    next_ = std::move(next);
    onTimeout_ = std::move(onTimeout);
    // A negative bound is treated as zero.
    deadline_.start(std::max(bound, std::chrono::milliseconds{0}));
    recheck_.start();
    // Tested on the next turn rather than here: a condition that already
    // holds must not turn a loop of steps into a deep recursion.
    Defer([this] { Wake(); });
}

void Operation::WaitFor(std::function<bool()> condition, std::chrono::milliseconds bound, std::function<void()> next,
                        const QString& what)
{
    // The time-out message gives the bound in milliseconds, for example "Time-out: reply within
    // 500 ms.".
    WaitFor(std::move(condition), bound, std::move(next),
            [this, what, bound] { Fail(tr("Time-out: %1 within %2 ms.").arg(what).arg(bound.count())); });
}

void Operation::StopWaiting()
{
    EndWait();
}

void Operation::EndWait()
{
    condition_ = nullptr;
    next_ = nullptr;
    onTimeout_ = nullptr;
    deadline_.stop();
    recheck_.stop();
}

void Operation::Wake()
{
    if (state_ != State::Running || !condition_ || !condition_())
        return;
    // next is moved out and the wait is cleared before next runs, so next may call WaitFor again
    // without its own new wait being wiped.
    const std::function<void()> next = std::move(next_);
    EndWait();
    if (next)
        next();
}

void Operation::After(std::chrono::milliseconds delay, std::function<void()> step)
{
    // With this operation as context, the timer never fires after the operation is destroyed, and
    // the state check skips the step once the operation has ended.
    QTimer::singleShot(delay, this, [this, step = std::move(step)] {
        if (state_ == State::Running)
            step();
    });
}

void Operation::Defer(std::function<void()> step)
{
    QMetaObject::invokeMethod(
        this,
        [this, step = std::move(step)] {
            if (state_ == State::Running)
                step();
        },
        Qt::QueuedConnection);
}

void Operation::RunChild(Operation* child, std::function<void(const OperationResult&)> next)
{
    // The child becomes a QObject child of this operation, so it is destroyed with this operation
    // if it is still around then.
    child->setParent(this);
    child_ = child;
    connect(child, &Operation::progress, this, &Operation::ReportProgress);
    connect(child, &Operation::finished, this, [this, child, next = std::move(next)](const OperationResult& result) {
        // child_ is cleared only if it still points at this child, since a later RunChild may have
        // replaced it.
        if (child_ == child)
            child_ = nullptr;
        // The finished child is always deleted later, even when this operation has already stopped
        // and next is skipped.
        child->deleteLater();
        if (state_ == State::Running)
            next(result);
    });
    // A child handed to an operation that is no longer running is kept but never started.
    if (state_ == State::Running)
        child->Start();
}

}  // namespace qz
