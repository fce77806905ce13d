#include "cli/InterruptWatch.h"

#include <QSocketNotifier>

#include <csignal>

#if defined(Q_OS_WIN)
#include <QCoreApplication>
#include <QMetaObject>

#include <windows.h>
#else
#include <unistd.h>
#endif

namespace qz::cli {

namespace {

// The watch that signals are delivered to; set and read on the event
// loop's thread only.
InterruptWatch* g_watch = nullptr;

#if defined(Q_OS_WIN)

// Windows calls this on a thread of its own for Ctrl-C, Ctrl-Break and the
// console closing; the watch hears of it on the event loop. Ctrl-C counts
// as SIGINT, the others as SIGTERM (exit codes 130 and 143, as on Unix).
BOOL WINAPI OnConsoleEvent(DWORD event)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return FALSE;
    const int number = event == CTRL_C_EVENT ? SIGINT : SIGTERM;
    QMetaObject::invokeMethod(
        app,
        [number] {
            if (g_watch != nullptr)
                g_watch->Deliver(number);
        },
        Qt::QueuedConnection);
    return TRUE;
}

#else

int g_signalPipe[2] = {-1, -1};

void OnSignal(int number)
{
    const char c = static_cast<char>(number);
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &c, 1);
}

#endif

}  // namespace

InterruptWatch::InterruptWatch(std::function<void()> interrupted) : onInterrupt_(std::move(interrupted))
{
    if (g_watch != nullptr)
        return;
#if defined(Q_OS_WIN)
    if (!SetConsoleCtrlHandler(&OnConsoleEvent, TRUE))
        return;
    watching_ = true;
#else
    if (::pipe(g_signalPipe) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        char c = 0;
        [[maybe_unused]] const auto n = ::read(g_signalPipe[0], &c, 1);
        Deliver(c);
    });
    std::signal(SIGINT, &OnSignal);
    std::signal(SIGTERM, &OnSignal);
    watching_ = true;
#endif
    g_watch = this;
}

InterruptWatch::~InterruptWatch()
{
    if (!watching_)
        return;
    g_watch = nullptr;
#if defined(Q_OS_WIN)
    SetConsoleCtrlHandler(&OnConsoleEvent, FALSE);
#else
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    notifier_.reset();
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
#endif
}

void InterruptWatch::Deliver(int signal)
{
    interrupted_ = true;
    signal_ = signal;
    if (onInterrupt_)
        onInterrupt_();
}

}  // namespace qz::cli
