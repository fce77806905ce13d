#pragma once

#include "core/link/HidBackend.h"

#include <QHash>
#include <QList>
#include <QPointer>

namespace qz::test {

class FakeHidBackend;

// An opened fake device: records what is written to it, and lets a test
// deliver input reports and read errors.
class FakeHidDevice : public HidDevice {
    Q_OBJECT
public:
    FakeHidDevice(HidDeviceInfo info, FakeHidBackend& backend);

    HidDeviceInfo Info() const override { return info_; }
    int OutputReportLength() const override;
    bool WriteReport(const QByteArray& report) override;

    void Deliver(const QByteArray& data) { emit inputReport(data); }
    void FailRead(const QString& message) { emit readError(message); }

private:
    HidDeviceInfo info_;
    FakeHidBackend& backend_;
};

// A HID layer whose attached devices a test sets directly.
class FakeHidBackend : public HidBackend {
    Q_OBJECT
public:
    struct Write {
        QString path;
        QByteArray report;
    };

    QList<HidDeviceInfo> Enumerate() override
    {
        ++enumerations;
        return devices;
    }
    std::unique_ptr<HidDevice> Open(const HidDeviceInfo& info, HidOpenError* error, QString* message) override;

    void Plug(const HidDeviceInfo& info) { devices.append(info); }
    void Unplug(const QString& path);
    // The open device for a path, or null.
    FakeHidDevice* Device(const QString& path) const;
    int OpenCount() const;

    QList<HidDeviceInfo> devices;
    QHash<QString, HidOpenError> openErrors;  // path -> why Open fails
    int outputReportLength = 65;
    bool writeResult = true;
    QList<Write> writes;
    int opens = 0;
    int enumerations = 0;

private:
    QList<QPointer<FakeHidDevice>> open_;
};

inline HidDeviceInfo HidInfo(const QString& path, std::uint16_t vid, std::uint16_t pid,
                             const QString& product = QString())
{
    return {path, vid, pid, product};
}

}  // namespace qz::test
