/*
 * Fake HID layer: Open fails for any path listed in openErrors, and otherwise counts the open and
 * returns a device tied back to the backend. Devices read outputReportLength and writeResult from
 * the backend and log each write together with their path. Opened devices are tracked by QPointer,
 * so Device and OpenCount ignore any that have since been destroyed.
 */
#include "FakeHidBackend.h"

#include <algorithm>

namespace qz::test {

FakeHidDevice::FakeHidDevice(HidDeviceInfo info, FakeHidBackend& backend) : info_(std::move(info)), backend_(backend) {}

int FakeHidDevice::OutputReportLength() const
{
    return backend_.outputReportLength;
}

bool FakeHidDevice::WriteReport(const QByteArray& report)
{
    backend_.writes.append({info_.path, report});
    return backend_.writeResult;
}

std::unique_ptr<HidDevice> FakeHidBackend::Open(const HidDeviceInfo& info, HidOpenError* error, QString* message)
{
    // A configured failure returns before opens is counted; InUse gets a message that names a
    // holder process, and other errors get a plain one.
    if (openErrors.contains(info.path)) {
        *error = openErrors.value(info.path);
        *message = *error == HidOpenError::InUse
                       ? QStringLiteral("Cannot open HID device %1: in use by zorvel (process 4321)").arg(info.path)
                       : QStringLiteral("Cannot open HID device %1").arg(info.path);
        return nullptr;
    }
    ++opens;
    auto device = std::make_unique<FakeHidDevice>(info, *this);
    open_.append(device.get());
    return device;
}

void FakeHidBackend::Unplug(const QString& path)
{
    // This only hides the path from Enumerate; a device already opened there stays open and can
    // still be found through Device.
    devices.removeIf([&path](const HidDeviceInfo& d) { return d.path == path; });
}

FakeHidDevice* FakeHidBackend::Device(const QString& path) const
{
    for (const QPointer<FakeHidDevice>& device : open_) {
        if (!device.isNull() && device->Info().path == path)
            return device.data();
    }
    return nullptr;
}

int FakeHidBackend::OpenCount() const
{
    return static_cast<int>(
        std::count_if(open_.begin(), open_.end(), [](const QPointer<FakeHidDevice>& d) { return !d.isNull(); }));
}

}  // namespace qz::test
