#include "core/firmware/HidUpgradeLink.h"

#include "core/connection/Connection.h"
#include "core/firmware/Bootloader.h"
#include "core/link/BoardLink.h"
#include "core/link/CommandCodes.h"
#include "core/link/HidLink.h"

namespace qz {

void HidUpgradeLink::SelectSlot(int slot)
{
    selected_ = slot;
    occupiedAtSelection_.reset();
    for (int s = 1; s <= MAX_HID_SLOTS; ++s)
        occupiedAtSelection_[static_cast<std::size_t>(s)] = hid_.HidDevices(s) != nullptr;
}

int HidUpgradeLink::BoardSlot() const
{
    if (selected_ > 0)
        return hid_.HidDevices(selected_) != nullptr ? selected_ : 0;
    for (int slot = 1; slot <= MAX_HID_SLOTS; ++slot) {
        if (hid_.HidDevices(slot) == nullptr)
            continue;
        // A board that was there already is not the one coming back from
        // its bootloader.
        if (selected_ == BOOTLOADER_SLOT && occupiedAtSelection_[static_cast<std::size_t>(slot)])
            continue;
        return slot;
    }
    return 0;
}

bool HidUpgradeLink::WriteBootReport(const BootReport& report)
{
    return board_.SendBootReport(report);
}

bool HidUpgradeLink::BoardAttached() const
{
    return BoardSlot() != 0;
}

bool HidUpgradeLink::EnterBootloader()
{
    const int slot = BoardSlot();
    return slot != 0 && board_.SendToSlot(slot, CMD_ENTER_FIRMWARE_UPDATE, {0});
}

bool HidUpgradeLink::BootloaderAttached() const
{
    return hid_.BootDevice() != nullptr;
}

void HidUpgradeLink::SetBootloaderMode(Bootloader* boot)
{
    if (boot == nullptr) {
        hid_.SetBootloaderMode(false);
        connection_.SetBootPacketHandler({});
        return;
    }
    // The upgrade takes the bootloader into service now, so the hand-over's
    // status line appears here and not at some later poll.
    connection_.OnBootLoader();
    hid_.SetBootloaderMode(true);
    connection_.SetBootPacketHandler([boot](int) { boot->OnBootPacketRx(); });
}

}  // namespace qz
