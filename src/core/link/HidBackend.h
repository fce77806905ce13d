#pragma once

// Our own small view of a HID layer. HidapiBackend implements it for real
// devices (hidapi, hidraw on Linux); the simulator implements it for
// simulated boards. The USB link (HidLink) is written against this only.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

namespace qz {

struct HidDeviceInfo {
    QString path;  // identifies one attached device while it stays attached
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    QString product;  // product string; may be empty

    bool operator==(const HidDeviceInfo&) const = default;
};

enum class HidOpenError {
    None,
    AccessDenied,
    NotFound,
    InUse,  // another of our programs has it (see DeviceHold)
    Other,
};

// An opened ("checked out") device. Closing it (destroying the object)
// hands it back. Input reports are delivered on the thread that owns the
// object, the user-interface thread.
class HidDevice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual HidDeviceInfo Info() const = 0;
    // Output report length in bytes, the report-id byte included (65 on the
    // boards and their bootloader).
    virtual int OutputReportLength() const = 0;
    // Writes one output report; byte 0 is the report id. False when the
    // device is gone or the write failed.
    virtual bool WriteReport(const QByteArray& report) = 0;

signals:
    // One input report, without its report-id byte (64 bytes on these boards).
    void inputReport(const QByteArray& data);
    void readError(const QString& message);
};

class HidBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QList<HidDeviceInfo> Enumerate() = 0;
    // True when devicesChanged comes for every device that appears or goes,
    // so nobody needs to poll.
    virtual bool AnnouncesChanges() const { return false; }
    // Opens a device. On failure returns null and says why.
    virtual std::unique_ptr<HidDevice> Open(const HidDeviceInfo& info, HidOpenError* error, QString* message) = 0;

signals:
    // The set of attached devices changed. A backend that cannot tell is
    // polled by comparing enumerations.
    void devicesChanged();
};

}  // namespace qz
