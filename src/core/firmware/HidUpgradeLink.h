#pragma once

// The upgrade's view of the USB link: the running board in its model slot,
// the bootloader device, BoardLink for every write and the connection's
// bootloader hand-over and reply hook ($040D) for the replies.

#include "core/firmware/UpgradeLink.h"

#include <bitset>

namespace qz {

class BoardLink;
class Connection;
class HidLink;

class HidUpgradeLink : public UpgradeLink {
public:
    // What SelectSlot takes for "the board already in its bootloader".
    static constexpr int BOOTLOADER_SLOT = 0;

    HidUpgradeLink(HidLink& hid, BoardLink& board, Connection& connection)
        : hid_(hid), board_(board), connection_(connection)
    {
    }

    // The board to upgrade: a model slot (1 to 3), or BOOTLOADER_SLOT for a
    // board that already runs its bootloader (it comes back in a slot that
    // is empty now). Without a selection the first occupied slot is used.
    void SelectSlot(int slot);

    bool WriteBootReport(const BootReport& report) override;
    bool BoardAttached() const override;
    bool EnterBootloader() override;
    bool BootloaderAttached() const override;
    void SetBootloaderMode(Bootloader* boot) override;

private:
    // The slot of the board to upgrade, holding a device, or 0.
    int BoardSlot() const;

    HidLink& hid_;
    BoardLink& board_;
    Connection& connection_;
    int selected_ = -1;
    std::bitset<4> occupiedAtSelection_;
};

}  // namespace qz
