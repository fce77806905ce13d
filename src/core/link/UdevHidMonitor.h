#pragma once

// udev's hidraw "add" and "remove" events on Linux, read on the event loop
// through a QSocketNotifier on the monitor's socket: the USB link hears at
// once that a device came or went, instead of finding out by polling. The
// events come after udev's rules ran, so a new device's permissions are
// already set when it is opened.

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace qz {

class UdevHidMonitor : public QObject {
    Q_OBJECT
public:
    explicit UdevHidMonitor(QObject* parent = nullptr);
    ~UdevHidMonitor() override;

    // False where udev cannot be watched (another platform, no udev daemon
    // running): then enumerations are compared on a timer instead.
    bool IsActive() const { return notifier_ != nullptr; }

signals:
    // A hidraw device was added or removed.
    void hidrawChanged();

private:
    void ReadEvents();

    struct Udev;
    std::unique_ptr<Udev> udev_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace qz
