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

    // Writes all bytes; false when the terminal is closed or its buffer is
    // full (nobody reads the other side).
    bool Write(const QByteArray& bytes);

signals:
    void bytesReceived(const QByteArray& bytes);

private:
    void ReadAvailable();

    int master_ = -1;
    int keepAlive_ = -1;  // our own descriptor of the terminal side
    QString path_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace qz
