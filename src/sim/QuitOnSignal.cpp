#include "sim/QuitOnSignal.h"

// zorvel-sim serves its boards on pseudo-terminals and ends on POSIX
// signals; it is built on Unix only, and this file compiles to nothing
// elsewhere.
#if defined(Q_OS_UNIX)

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace qz {

namespace {

// One pair for the process: a signal handler can reach nothing else.
int gPipe[2] = {-1, -1};

void OnSignal(int signal)
{
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(gPipe[0], &byte, 1);
}

}  // namespace

QuitOnSignal::QuitOnSignal(QObject* parent) : QObject(parent) {}

QuitOnSignal::~QuitOnSignal()
{
    if (notifier_) {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        notifier_.reset();
        ::close(gPipe[0]);
        ::close(gPipe[1]);
        gPipe[0] = gPipe[1] = -1;
    }
}

bool QuitOnSignal::Install()
{
    if (notifier_)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gPipe) != 0)
        return false;
    notifier_ = std::make_unique<QSocketNotifier>(gPipe[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        if (::read(gPipe[1], &byte, 1) == 1)
            received_ = byte;
        emit signalled(received_);
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    return true;
}

}  // namespace qz

#endif  // Q_OS_UNIX
