#pragma once

// Test helper: spins a local event loop until a condition holds or a bound
// passes, so a test can wait for what the program does on its own event loop
// (a reply, a timer, a queued call). The program itself never waits this way:
// its long jobs are operations (common/Operation.h).

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

class QEventLoop;

namespace qz {

enum class WaitResult { Done, TimedOut, Cancelled };

class Waiter : public QObject {
    Q_OBJECT
public:
    explicit Waiter(QObject* parent = nullptr) : QObject(parent) {}

    // Runs until `done()` holds, `timeout` passes, or Cancel() is called.
    // `done` is tested at the start, whenever Wake() is called, whenever one
    // of the watched signals fires, and every few milliseconds as a safety net.
    WaitResult WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

    // Ends the running wait (if any) with WaitResult::Cancelled.
    void Cancel();
    // Re-tests the running wait's condition now.
    void Wake();

    // Re-test the condition whenever `sender` emits `signal`.
    template <typename Sender, typename Signal>
    void Watch(const Sender* sender, Signal signal)
    {
        connect(sender, signal, this, &Waiter::Wake);
    }

    bool IsWaiting() const { return loop_ != nullptr; }

private:
    QEventLoop* loop_ = nullptr;
    const std::function<bool()>* done_ = nullptr;
    bool cancelled_ = false;
};

// A one-off wait with its own Waiter.
WaitResult WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

}  // namespace qz
