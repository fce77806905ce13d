/*
 * Opens a pseudo-terminal, keeps its terminal side open and sets it raw, then watches the
 * nonblocking master with two socket notifiers. Each read activation drains all available bytes
 * into one bytesReceived signal. Write appends to pending_, and WritePending pushes it out,
 * enabling the write notifier only while bytes remain.
 */
#include "sim/PtyPort.h"

// zorvel-sim serves its boards on pseudo-terminals and ends on POSIX
// signals; it is built on Unix only, and this file compiles to nothing
// elsewhere.
#if defined(Q_OS_UNIX)

#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace qz {

namespace {

QString SystemError(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace

PtyPort::PtyPort(QObject* parent) : QObject(parent) {}

PtyPort::~PtyPort()
{
    Close();
}

bool PtyPort::Open(QString* error)
{
    // Reopening starts fresh: any earlier terminal, its notifiers and its queued bytes are
    // released first.
    Close();
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) {
        *error = SystemError("posix_openpt");
        return false;
    }
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
        *error = SystemError("grantpt/unlockpt");
        // Close resets master_ to -1, so a failed Open leaves IsOpen false.
        Close();
        return false;
    }
    const char* name = ptsname(master_);
    if (name == nullptr) {
        *error = SystemError("ptsname");
        Close();
        return false;
    }
    path_ = QString::fromLocal8Bit(name);
    keepAlive_ = ::open(name, O_RDWR | O_NOCTTY);
    if (keepAlive_ < 0) {
        *error = SystemError("open terminal");
        Close();
        return false;
    }
    // Raw mode is set through the simulator's own descriptor, so it is already in place when a PC
    // opens the path.
    termios tio{};
    if (tcgetattr(keepAlive_, &tio) != 0) {
        *error = SystemError("tcgetattr");
        Close();
        return false;
    }
    cfmakeraw(&tio);
    if (tcsetattr(keepAlive_, TCSANOW, &tio) != 0) {
        *error = SystemError("tcsetattr");
        Close();
        return false;
    }
    // Nonblocking I/O lets the loops below stop on EAGAIN instead of blocking the event loop.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &PtyPort::ReadAvailable);
    writable_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Write);
    // Starts disabled, because a writable terminal would otherwise fire it over and over with
    // nothing to send.
    writable_->setEnabled(false);
    connect(writable_.get(), &QSocketNotifier::activated, this, &PtyPort::WritePending);
    return true;
}

void PtyPort::Close()
{
    // The notifiers go before the descriptor they watch is closed.
    notifier_.reset();
    writable_.reset();
    pending_.clear();
    if (keepAlive_ >= 0)
        ::close(keepAlive_);
    if (master_ >= 0)
        ::close(master_);
    keepAlive_ = -1;
    master_ = -1;
    path_.clear();
}

void PtyPort::ReadAvailable()
{
    char buffer[256];
    QByteArray bytes;
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;  // EAGAIN: all read; anything else: nothing more to take now
    }
    if (!bytes.isEmpty())
        emit bytesReceived(bytes);
}

bool PtyPort::Write(const QByteArray& bytes)
{
    if (master_ < 0)
        return false;
    // Bytes already waiting count toward the limit, so with 4 MiB pending even a one-byte write is
    // refused.
    if (pending_.size() + bytes.size() > PENDING_LIMIT)
        return false;
    pending_ += bytes;
    WritePending();
    return true;
}

void PtyPort::WritePending()
{
    qsizetype done = 0;
    while (master_ >= 0 && done < pending_.size()) {
        const ssize_t n =
            ::write(master_, pending_.constData() + done, static_cast<std::size_t>(pending_.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;  // EAGAIN: the terminal's buffer is full until the PC reads
    }
    // Only the accepted bytes are removed. The rest stay in order for the next Write or
    // write-notifier activation.
    pending_.remove(0, done);
    if (writable_ != nullptr)
        writable_->setEnabled(!pending_.isEmpty());
}

}  // namespace qz

#endif  // Q_OS_UNIX
