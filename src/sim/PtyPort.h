#pragma once

// A pseudo-terminal that zorvel-sim serves a board on: the PC opens the
// terminal's path like any serial port. The terminal is raw (no echo, no
// line editing, 8 bits). The simulator keeps the terminal's own side open as
// well, so a PC closing and reopening the port never hangs the terminal up.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

namespace qz {

class PtyPort : public QObject {
    Q_OBJECT
public:
    explicit PtyPort(QObject* parent = nullptr);
    ~PtyPort() override;

    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    // Creates the terminal. False with a reason when the system refuses.
    bool Open(QString* error);
    void Close();
    bool IsOpen() const { return master_ >= 0; }
    // The path a PC opens, e.g. /dev/pts/7.
    QString Path() const { return path_; }

    // Queues the bytes for the terminal: what its buffer cannot take now is
    // written as the PC reads, in order, as a board's line goes on sending.
    // False when the terminal is closed, or more than PENDING_LIMIT bytes
    // wait (nobody reads the other side); those bytes are dropped.
    bool Write(const QByteArray& bytes);
    static constexpr qsizetype PENDING_LIMIT = 4 * 1024 * 1024;

signals:
    void bytesReceived(const QByteArray& bytes);

private:
    void ReadAvailable();
    void WritePending();

    int master_ = -1;
    int keepAlive_ = -1;  // our own descriptor of the terminal side
    QString path_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QSocketNotifier> writable_;
    QByteArray pending_;
};

}  // namespace qz
