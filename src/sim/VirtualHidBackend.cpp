/*
 * Holds the simulated boards and the other HID devices, lists the attached ones and opens handles
 * by matching a device's current path. A path is built from the board's object name and its
 * Generation(), so a path taken from an earlier appearance no longer matches. Each change is
 * announced through a queued devicesChanged, which runs on the event loop after the changing call
 * returns.
 */
#include "sim/VirtualHidBackend.h"

#include "sim/VirtualHidDevice.h"

namespace qz {

VirtualHidBackend::VirtualHidBackend(QObject* parent) : HidBackend(parent) {}

SimBoard* VirtualHidBackend::AddBoard(const SimConfig& config)
{
    auto* board = new SimBoard(config, this);
    // The object name is the board's name plus its 1-based position among all added boards, e.g.
    // "<name>-2" for the second, so two boards of one model still get distinct paths.
    board->setObjectName(QStringLiteral("%1-%2").arg(board->Name()).arg(boards_.size() + 1));
    board->SetOnUsb(true);
    boards_.append(board);
    connect(board, &SimBoard::attached, this, &HidBackend::devicesChanged);
    connect(board, &SimBoard::detached, this, &HidBackend::devicesChanged);
    // Queued, so listeners enumerate only after AddBoard has returned and the caller has the board
    // in hand.
    QMetaObject::invokeMethod(this, &HidBackend::devicesChanged, Qt::QueuedConnection);
    return board;
}

void VirtualHidBackend::DenyAccess(SimBoard* board, bool deny)
{
    if (deny)
        denied_.insert(board);
    else
        denied_.remove(board);
}

QString VirtualHidBackend::PlugOtherDevice(std::uint16_t vendorId, std::uint16_t productId, const QString& product)
{
    // The counter only grows, so a path such as "sim-hid/other-1" is never handed out again after
    // an unplug.
    const QString path = QStringLiteral("sim-hid/other-%1").arg(nextOther_++);
    others_.append({path, vendorId, productId, product});
    QMetaObject::invokeMethod(this, &HidBackend::devicesChanged, Qt::QueuedConnection);
    return path;
}

void VirtualHidBackend::UnplugOtherDevice(const QString& path)
{
    // An unknown path removes nothing, but a change is still announced.
    others_.removeIf([&path](const HidDeviceInfo& info) { return info.path == path; });
    QMetaObject::invokeMethod(this, &HidBackend::devicesChanged, Qt::QueuedConnection);
}

QString VirtualHidBackend::PathOf(const SimBoard& board)
{
    return QStringLiteral("sim-hid/%1/%2").arg(board.objectName()).arg(board.Generation());
}

HidDeviceInfo VirtualHidBackend::InfoOf(const SimBoard& board) const
{
    const UsbIds ids = board.CurrentUsbIds();
    // In the bootloader both the product text and the IDs from CurrentUsbIds differ from the
    // normal ones, so the same board can be listed under two identities.
    const QString product = board.InBootloader() ? QStringLiteral("Simulated PIC USB HID bootloader")
                                                 : SimModelDescription(board.Config().model);
    return {PathOf(board), ids.vendorId, ids.productId, product};
}

QList<HidDeviceInfo> VirtualHidBackend::Enumerate()
{
    // The other devices first: a board's place in the list must not matter.
    QList<HidDeviceInfo> infos = others_;
    for (const SimBoard* board : std::as_const(boards_)) {
        if (board->IsAttached())
            infos.append(InfoOf(*board));
    }
    return infos;
}

std::unique_ptr<HidDevice> VirtualHidBackend::Open(const HidDeviceInfo& info, HidOpenError* error, QString* message)
{
    // Fills whichever of the optional outputs were given and yields an empty handle.
    const auto fail = [&error, &message, &info](HidOpenError why, const QString& text) {
        if (error != nullptr)
            *error = why;
        if (message != nullptr)
            *message = QStringLiteral("%1: %2").arg(info.path, text);
        return std::unique_ptr<HidDevice>();
    };
    for (SimBoard* board : std::as_const(boards_)) {
        // Only an attached board whose current path equals the requested one matches; a stale path
        // falls through to NotFound.
        if (!board->IsAttached() || PathOf(*board) != info.path)
            continue;
        // Denial is checked after the match, so a denied open is not counted in opens_.
        if (denied_.contains(board))
            return fail(HidOpenError::AccessDenied, QStringLiteral("access denied"));
        if (error != nullptr)
            *error = HidOpenError::None;
        // Counts successful opens per path.
        ++opens_[info.path];
        return std::make_unique<VirtualHidDevice>(board, InfoOf(*board));
    }
    return fail(HidOpenError::NotFound, QStringLiteral("no such device"));
}

}  // namespace qz
