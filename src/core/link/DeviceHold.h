#pragma once

// Which program has a board's device open. The desktop program and zorvel
// take a hold (a lock file per device in the user's runtime folder) before
// they open a real board, so two programs never talk to one board at once;
// the second is told which program has it. Simulated boards live inside
// their program and take none. A hold whose program no longer has the
// device open (a terminal number given to a new terminal while a program
// still keeps its hold on the old one) does not keep anyone from it.

#include <QCoreApplication>
#include <QLockFile>
#include <QString>

namespace qz {

class DeviceHold {
public:
    // `device`: the device's path ("/dev/hidraw3", "/dev/ttyUSB0").
    explicit DeviceHold(const QString& device, const QString& folder = DefaultFolder());
    DeviceHold(const DeviceHold&) = delete;
    DeviceHold& operator=(const DeviceHold&) = delete;

    // True when this program may use the device (also when no hold can be
    // made there: a folder that cannot be written stops nobody). False when
    // another program holds it.
    bool Take();
    // After Take failed: "QuarnZorvel (process 1234)".
    QString Holder() const;
    // "in use by QuarnZorvel (process 1234)".
    QString InUseText() const { return QCoreApplication::translate("qz::DeviceHold", "in use by ") + Holder(); }

    static QString DefaultFolder();

private:
    // The holder still has the device open (as far as this system can tell).
    bool HolderHasItOpen() const;

    QString device_;
    QLockFile lock_;
    QString folder_;
};

}  // namespace qz
