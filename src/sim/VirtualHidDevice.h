#pragma once

// An opened simulated USB board. Output reports go to the board (report id
// 0, then the frame or bootloader request); the board's replies come back as
// 64-byte input reports on the event loop. The handle belongs to one
// appearance of the board on the bus: once the board leaves (unplugged,
// restarting in its bootloader), writes fail and no reports arrive.

#include "core/link/HidBackend.h"
#include "sim/SimBoard.h"

#include <QPointer>

namespace qz {

inline constexpr int SIM_HID_OUTPUT_REPORT_LENGTH = 65;

class VirtualHidDevice : public HidDevice {
    Q_OBJECT
public:
    VirtualHidDevice(SimBoard* board, const HidDeviceInfo& info, QObject* parent = nullptr);

    HidDeviceInfo Info() const override { return info_; }
    int OutputReportLength() const override { return SIM_HID_OUTPUT_REPORT_LENGTH; }
    bool WriteReport(const QByteArray& report) override;

    // The board is still on the bus as the device this handle opened.
    bool IsAlive() const;

private:
    void OnOutput(const SimOutput& out);
    void OnDetached();

    QPointer<SimBoard> board_;
    HidDeviceInfo info_;
    int generation_;
    bool errorReported_ = false;
};

}  // namespace qz
