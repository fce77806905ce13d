#pragma once

// HidBackend on hidapi (the hidraw flavour on Linux). hidapi is initialised
// while any backend or device lives and shut down after the last one.

#include "core/link/HidBackend.h"
#include "core/link/UdevHidMonitor.h"

#include <memory>

namespace qz {

class HidapiBackend : public HidBackend {
    Q_OBJECT
public:
    // hidapi cannot read the output report length on hidraw; the boards and
    // their bootloader use 64-byte reports plus the report-id byte.
    static constexpr int DEFAULT_OUTPUT_REPORT_LENGTH = 65;

    explicit HidapiBackend(QObject* parent = nullptr);
    ~HidapiBackend() override;

    // The version of the hidapi library in use ("0.13.1").
    static QString LibraryVersion();

    // False when hidapi could not be initialised; nothing is then listed.
    bool IsAvailable() const { return available_; }
    void SetOutputReportLength(int bytes) { outputReportLength_ = bytes; }

    // Every HID device once (one entry per device path).
    QList<HidDeviceInfo> Enumerate() override;
    // On Linux with udev, hidraw devices that come or go are announced.
    bool AnnouncesChanges() const override;
    std::unique_ptr<HidDevice> Open(const HidDeviceInfo& info, HidOpenError* error, QString* message) override;

private:
    std::shared_ptr<void> library_;
    bool available_ = false;
    UdevHidMonitor* monitor_ = nullptr;
    int outputReportLength_ = DEFAULT_OUTPUT_REPORT_LENGTH;
};

}  // namespace qz
