#pragma once

// Where bootloader requests go: one 64-byte report to the bootloader device,
// sent as an output report with report id 0 (the USB link pads it to the
// device's report length). Backed by the USB link, the simulator or a fake.

#include "core/firmware/BootReports.h"

namespace qz {

class BootTransport {
public:
    virtual ~BootTransport() = default;
    // False when the bootloader device is gone or the write failed.
    virtual bool WriteBootReport(const BootReport& report) = 0;
    // The bootloader device (vendor 0x04D8, product 0x003C) is attached. A
    // failed write with the device still there is a fault of the moment; a
    // failed write with the device gone ends what was running.
    virtual bool BootloaderAttached() const = 0;
};

}  // namespace qz
