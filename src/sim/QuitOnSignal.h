#pragma once

// Ends the event loop cleanly on SIGINT and SIGTERM, so zorvel-sim can
// unpublish its port and close its terminal. The signal handler only writes
// one byte into a pipe; the loop quits from a socket notifier.

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace qz {

class QuitOnSignal : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

    QuitOnSignal(const QuitOnSignal&) = delete;
    QuitOnSignal& operator=(const QuitOnSignal&) = delete;

    // Installs the handlers; false when the pipe cannot be made.
    bool Install();
    // The signal that arrived, 0 when none.
    int Received() const { return received_; }

signals:
    void signalled(int signal);

private:
    std::unique_ptr<QSocketNotifier> notifier_;
    int received_ = 0;
};

}  // namespace qz
