#pragma once

// The one way this tool waits for a board: a local event loop that ends when
// the awaited condition holds or when the bound passes. Timers, received
// reports and queued calls keep running inside the wait, so the window stays
// responsive. Every wait has a bound; the caller says on the console when a
// wait ended by time-out.
//
// Anything that may vanish during a wait (a window, a device) must be held
// through QPointer and checked after the wait returns.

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
