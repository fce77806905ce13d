#pragma once

// Ctrl-C and SIGTERM for a command that runs until interrupted: the signal
// only writes to a pipe (Unix) or posts to the event loop (Windows: Ctrl-C,
// Ctrl-Break, the console closing), and `interrupted` runs on the event
// loop. One watch at a time; a second one watches nothing.

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace qz::cli {

class InterruptWatch {
public:
    explicit InterruptWatch(std::function<void()> interrupted);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    bool Interrupted() const { return interrupted_; }
    // What a shell expects of a program ended by the signal: 128 + its
    // number (130 for Ctrl-C, 143 for SIGTERM).
    int ExitCode() const { return 128 + signal_; }

    // Called on the event loop when a signal arrived.
    void Deliver(int signal);

private:
    std::function<void()> onInterrupt_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool watching_ = false;
    bool interrupted_ = false;
    int signal_ = 0;
};

}  // namespace qz::cli
