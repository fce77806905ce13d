/*
 * Binds a handle to the board generation current at opening. IsAlive compares against that
 * generation, and it gates writes, the forwarding of the board's output as input reports and the
 * single readError sent when the board leaves.
 */
#include "sim/VirtualHidDevice.h"

namespace qz {

VirtualHidDevice::VirtualHidDevice(SimBoard* board, const HidDeviceInfo& info, QObject* parent)
    : HidDevice(parent), board_(board), info_(info), generation_(board->Generation())
{
    connect(board, &SimBoard::output, this, &VirtualHidDevice::OnOutput);
    connect(board, &SimBoard::detached, this, &VirtualHidDevice::OnDetached);
}

bool VirtualHidDevice::IsAlive() const
{
    // QPointer becomes null if the board object is destroyed, so this also covers a deleted board.
    return board_ && board_->IsAttached() && board_->Generation() == generation_;
}

bool VirtualHidDevice::WriteReport(const QByteArray& report)
{
    // The boards know only report id 0 and 64 data bytes.
    if (!IsAlive() || report.isEmpty() || report.size() > SIM_HID_OUTPUT_REPORT_LENGTH || report.at(0) != 0)
        return false;
    // The board receives the frame without the leading report id byte.
    return board_->Receive(report.mid(1));
}

void VirtualHidDevice::OnOutput(const SimOutput& out)
{
    if (!IsAlive())
        return;
    // The board's own split fault decides how its output is cut into reports.
    for (const QByteArray& report : HidReportsFor(out, board_->Config().faults.splitAt))
        emit inputReport(report);
}

void VirtualHidDevice::OnDetached()
{
    // errorReported_ keeps the error to one per handle, and a detach signal is ignored while the
    // board is still alive as the opened generation.
    if (errorReported_ || IsAlive())
        return;
    errorReported_ = true;
    emit readError(QStringLiteral("%1 left the bus").arg(info_.path));
}

}  // namespace qz
