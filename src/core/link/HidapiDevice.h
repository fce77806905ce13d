#pragma once

// One opened hidapi device. A reader thread of its own waits for input
// reports and hands each one to the user-interface thread; writes happen on
// the user-interface thread. Destroying the object stops the reader and
// closes the device.

#include "core/link/DeviceHold.h"
#include "core/link/HidBackend.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

struct hid_device_;

namespace qz {

class HidapiDevice : public HidDevice {
    Q_OBJECT
public:
    // How long one read waits before the reader looks at its stop flag; it
    // bounds how long closing a device can take.
    static constexpr std::chrono::milliseconds READ_SLICE{50};

    // Takes ownership of `handle`. `library` keeps hidapi initialised for as
    // long as the device lives.
    HidapiDevice(hid_device_* handle, HidDeviceInfo info, int outputReportLength, std::shared_ptr<void> library);
    ~HidapiDevice() override;

    HidDeviceInfo Info() const override { return info_; }
    int OutputReportLength() const override { return outputReportLength_; }
    bool WriteReport(const QByteArray& report) override;
    // Kept while the device is open, so no other program of ours opens it.
    void Keep(std::unique_ptr<DeviceHold> hold) { hold_ = std::move(hold); }

private:
    struct Closer {
        void operator()(hid_device_* handle) const;
    };

    void ReadLoop();

    std::shared_ptr<void> library_;  // first member: released last
    std::unique_ptr<hid_device_, Closer> handle_;
    HidDeviceInfo info_;
    std::unique_ptr<DeviceHold> hold_;
    int outputReportLength_;
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

}  // namespace qz
