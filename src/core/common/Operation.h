#pragma once

// The one shape of every job that waits on a board or on the clock: a
// handshake, a script store, Set Time, a bootloader command, a whole firmware
// upgrade. An operation is started, moves through named phases, reports
// progress, can be cancelled, bounds every wait and ends with exactly one
// result. It advances on signals and timers only: it never runs an event loop
// of its own, so nothing can happen "underneath" one of its steps.
//
// Rules that keep lifetimes safe:
// - `finished` is emitted on the event loop's next turn after the result is
//   decided, never from inside one of the operation's own steps, so an
//   observer may react to it freely (even deleteLater() the operation).
// - Steps scheduled with WaitFor/After/Defer belong to the operation: they
//   never run after it finished or was destroyed.
// - Destroying a running operation ends it silently (no `finished`); an
//   owner that wants a result calls Cancel() first.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace qz {

struct OperationResult {
    enum class Outcome { Succeeded, Failed, Cancelled };
    Outcome outcome = Outcome::Failed;
    // One sentence for the user: what was done, or what went wrong and why.
    QString message;
    // The phase the operation was in when it ended.
    QString phase;

    bool Succeeded() const { return outcome == Outcome::Succeeded; }
    bool Failed() const { return outcome == Outcome::Failed; }
    bool Cancelled() const { return outcome == Outcome::Cancelled; }
};

class Operation : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Running, Finished };

    explicit Operation(QString name, QObject* parent = nullptr);
    ~Operation() override;

    // Idle → Running; the first step runs at once (OnStart). Starting twice
    // is refused (returns false).
    bool Start();
    // Ends a running operation with a Cancelled result, after OnCancel has
    // stopped what it sent. Does nothing once finished.
    void Cancel();
    // Ends a running operation with a Failed result and this reason (the
    // board went away, the window that started it closed).
    void Abort(const QString& reason);

    const QString& Name() const { return name_; }
    State CurrentState() const { return state_; }
    bool IsRunning() const { return state_ == State::Running; }
    bool IsFinished() const { return state_ == State::Finished; }
    const QString& Phase() const { return phase_; }
    // Valid once finished.
    const OperationResult& Result() const { return result_; }
    // `finished` has been emitted.
    bool Announced() const { return announced_; }

    // The safety net for conditions nobody wakes: how often a pending
    // WaitFor re-tests its condition (tests may shorten it).
    static constexpr std::chrono::milliseconds kRecheckPeriod{20};

signals:
    void started();
    void phaseChanged(const QString& phase);
    // Units done of units to do in the running phase (bytes, words, ms…).
    void progress(qint64 done, qint64 total);
    void finished(const qz::OperationResult& result);

protected:
    // The first step. Called from Start().
    virtual void OnStart() = 0;
    // Stop sending, release what the operation holds on the board side.
    // Called once, before a Cancel() or Abort() result is decided.
    virtual void OnStop() {}

    void SetPhase(const QString& phase);
    void ReportProgress(qint64 done, qint64 total);

    // Decide the result. Only the first call counts; pending waits and
    // timers are dropped at once. Return right after calling these.
    void Succeed(const QString& message = QString());
    void Fail(const QString& message);
    void Finish(OperationResult::Outcome outcome, const QString& message);

    // The one bounded wait: `next` runs when `condition` holds, `onTimeout`
    // when `bound` passes first. The condition is tested at once, whenever
    // Wake() is called or a signal given to WakeOn fires, and every
    // kRecheckPeriod as a safety net. One wait is pending at a time; a new
    // WaitFor replaces the pending one.
    void WaitFor(std::function<bool()> condition, std::chrono::milliseconds bound, std::function<void()> next,
                 std::function<void()> onTimeout);
    // WaitFor whose time-out fails the operation with "Time-out: <what>
    // within N ms."
    void WaitFor(std::function<bool()> condition, std::chrono::milliseconds bound, std::function<void()> next,
                 const QString& what);
    bool Waiting() const { return static_cast<bool>(condition_); }
    // Drops the pending wait without running either continuation.
    void StopWaiting();
    // Runs `step` after `delay` (a pause, a retry period).
    void After(std::chrono::milliseconds delay, std::function<void()> step);
    // Runs `step` on the event loop's next turn (lets the window repaint,
    // keeps a long loop from starving everything else).
    void Defer(std::function<void()> step);

    // Re-tests the pending wait's condition whenever `sender` emits `signal`.
    template <typename Sender, typename Signal>
    void WakeOn(const Sender* sender, Signal signal)
    {
        connect(sender, signal, this, &Operation::Wake);
    }

    // Runs `child` as one step of this operation: it is started at once,
    // cancelled with this one, and `next` gets its result. This operation
    // owns the child from here on.
    void RunChild(Operation* child, std::function<void(const OperationResult&)> next);

public slots:
    // Re-tests the pending wait's condition now.
    void Wake();

private:
    void EndWait();
    void Stop(OperationResult::Outcome outcome, const QString& message);

    QString name_;
    State state_ = State::Idle;
    QString phase_;
    OperationResult result_;
    bool announced_ = false;

    std::function<bool()> condition_;
    std::function<void()> next_;
    std::function<void()> onTimeout_;
    QTimer deadline_;
    QTimer recheck_;
    // Bumped whenever pending steps must be forgotten (a new wait, the end).
    quint64 generation_ = 0;
    QPointer<Operation> child_;
};

QString OutcomeName(OperationResult::Outcome outcome);

}  // namespace qz

Q_DECLARE_METATYPE(qz::OperationResult)
