#include "firmware/HidUpgradeLink.h"

#include "connection/Connection.h"
#include "firmware/Bootloader.h"
#include "link/BoardLink.h"
#include "link/CommandCodes.h"
#include "link/HidLink.h"

namespace qz {

int HidUpgradeLink::BoardSlot() const
{
    for (int slot = 1; slot <= MAX_HID_SLOTS; ++slot) {
        if (hid_.HidDevices(slot) != nullptr)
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
    hid_.SetBootloaderMode(boot != nullptr);
    if (boot == nullptr) {
        connection_.SetBootPacketHandler({});
        return;
    }
    connection_.SetBootPacketHandler([boot](int) { boot->OnBootPacketRx(); });
}

}  // namespace qz
