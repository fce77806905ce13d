#include "cli/InterruptWatch.h"

#include <QSocketNotifier>

#include <csignal>

#include <unistd.h>

namespace qz::cli {

namespace {

int g_signalPipe[2] = {-1, -1};

void OnSignal(int number)
{
    const char c = static_cast<char>(number);
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &c, 1);
}

}  // namespace

InterruptWatch::InterruptWatch(std::function<void()> interrupted) : onInterrupt_(std::move(interrupted))
{
    if (g_signalPipe[0] >= 0 || ::pipe(g_signalPipe) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        char c = 0;
        [[maybe_unused]] const auto n = ::read(g_signalPipe[0], &c, 1);
        interrupted_ = true;
        signal_ = c;
        if (onInterrupt_)
            onInterrupt_();
    });
    std::signal(SIGINT, &OnSignal);
    std::signal(SIGTERM, &OnSignal);
}

InterruptWatch::~InterruptWatch()
{
    if (!notifier_)
        return;
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    notifier_.reset();
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
}

}  // namespace qz::cli
